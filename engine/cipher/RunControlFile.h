#pragma once
// The batch run of file-cipher mode: read the control file, run the cipher or not, and say
// how it went through the exit status. No window and no message box.

#include <string>

#include "engine/cipher/CipherSwitches.h"

namespace vantorell::engine {

// Exit statuses of a batch run.
enum class BatchStatus : int {
    Ran = 0,           // the cipher ran and wrote the output
    NotRun = 1,        // the switches or the control file do not ask for a complete run
    Refused = 2,       // the control file is malformed
    CipherFailed = 3,  // the cipher refused, failed or was told to end; it wrote nothing
    Damaged = 4,       // the output was deciphered and written, but its check value differs
};

struct BatchResult {
    BatchStatus status = BatchStatus::NotRun;
    std::string message;  // empty when it ran
};

BatchResult RunControlFile(const CipherSwitches& switches);

}  // namespace vantorell::engine
