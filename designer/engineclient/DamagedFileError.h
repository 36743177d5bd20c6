#pragma once
// The engine deciphered a file whose check value does not match its body: the output was
// written, but its content cannot be trusted.

#include <stdexcept>
#include <string>

namespace vantorell {

class DamagedFileError : public std::runtime_error {
public:
    // The message names the enciphered file.
    explicit DamagedFileError(const std::string& inputFile)
        : std::runtime_error("The file " + inputFile +
                             " is damaged: its content cannot be trusted.") {}
};

}  // namespace vantorell
