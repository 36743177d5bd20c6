// The Send Model transfer: each model prepared as a protected copy and uploaded.
#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>

#include "designer/cubeserver/SendModelSession.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "platform/FileSystem.h"

namespace vantorell {

// Returns the size in bytes of the file the path resolves to. realpath allocates the resolved
// path, and the unique_ptr hands it back to std::free. The result is -1 when the path does not
// resolve or stat fails.
std::int64_t intFileSizeGet(const std::string& fileName) {
    std::unique_ptr<char, decltype(&std::free)> full(::realpath(fileName.c_str(), nullptr),
                                                     &std::free);
    struct stat status {};
    if (!full || ::stat(full.get(), &status) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

// The whole text must be one decimal integer, or the result is 0. For example "250" gives 250,
// while "250 ", " 250", "+250", "" and a value past the int range all give 0.
int intRequestedPointsRead(const std::string& text) {
    int points = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, points);
    return ec == std::errc() && ptr == end ? points : 0;
}

// Has three steps, and the first that fails ends the chain: read the source whole, write the
// password-protected copy to the target, then write the source again with the same model and
// requested points. Whichever step fails, or any exception, leaves a reason. That reason is
// reported under the bare file name, and the result is false.
bool SendModelSession::flgModelEncrypt(const std::string& source, const std::string& target,
                                       int requested) {
    const int debug = context.intReaderWriterDebugFlags;
    std::string reason;
    try {
        ModelArrays model;
        std::int32_t points = 0;
        std::string digest;
        // The copy comes first: the analyst's file is rewritten only for a model that goes,
        // and a model that did not read whole is never written back over it.
        if (!flgReadFile(context.strProgramFolder, source, "", "", debug, false, points, model)) {
            reason = "The file " + source + " does not hold a whole model.";
        } else if (!flgWriteFile(context.strProgramFolder, target, metPassword.text, "", debug,
                                 digest, false, true, true, model, requested, &reason)) {
            // The writer may have set its own reason, and the default text is used only when it
            // did not.
            if (reason.empty()) {
                reason = "The engine program made no protected copy " + target + ".";
            }
        } else if (std::string why;
                   !flgWriteFile(context.strProgramFolder, source, "", "", debug, digest, false,
                                 true, false, model, requested, &why)) {
            reason = "The file " + source + " could not be written with the requested points" +
                     (why.empty() ? "." : ": " + why);
        }
    } catch (const std::exception& e) {
        // The writer's or the reader's reason names the text or the record at fault.
        reason = e.what();
    }
    // A non-empty reason is the only sign of failure, whether it came from a step or from a caught
    // exception.
    if (!reason.empty()) {
        nulPrepareFailureReport(extractFileName(source), reason);
        return false;
    }
    return true;
}

// Uploads each selected file in turn, one data row of the selection grid at a time. A file that
// cannot be prepared or uploaded is added to notSent, and the loop goes on. Any exception ends the
// whole transfer through flgTransferFail instead of flgTransferFinish.
bool SendModelSession::flgTransfer(const std::string& host, int port) {
    nulConnectionStart("! Transferring...", true, host, port);
    std::vector<std::string> notSent;
    try {
        nulConnectInto("Connected... Transferring...", "input");

        const StringGrid& grid = sgdSelectionFiles;
        // Fixed rows come before the data rows. For example, with 1 fixed row and 3 data rows,
        // rows is 4 and the loop visits rows 1 to 3.
        const int rows = grid.fixedRows() + grid.dataRowCount();
        for (int row = grid.fixedRows(); row < rows; ++row) {
            nulEndingCheck();
            const std::string path = grid.cell(kSendColFile, row);
            const std::string fileName = extractFileName(path);
            const std::string remoteName = strRemoteName("${filename}", fileName);
            nulStageMessageSet("Preparing " + fileName + "... ", false);
            // A cell that is not a whole number asks for 0 points.
            const int requested = intRequestedPointsRead(grid.cell(kSendColRequested, row));
            // The work copy keeps the source's file name inside the work folder.
            const std::string workCopy = context.strWorkFolder + fileName;
            if (!flgModelEncrypt(path, workCopy, requested)) {
                nulStageMessageSet("Error Preparing " + remoteName + " file skipped.", true);
                notSent.push_back(fileName);
                continue;
            }
            nulStageMessageSet("Transfering " + remoteName + "... ", false);
            ftpClient.SetLocalFileName(workCopy);
            ftpClient.SetHostFileName(remoteName);
            // The size is taken before the upload; it is -1 when the copy cannot be stat'ed.
            intLastUploadSize = intFileSizeGet(workCopy);
            if (!ftpClient.Put()) {
                nulStageMessageSet(strReplyMessage("Transfer of " + remoteName + " failed, ",
                                                   ftpClient.ErrorMessage()),
                                   true);
                notSent.push_back(fileName);
            }
        }
        return flgTransferFinish(notSent, "not sent");
    } catch (const std::exception&) {
        return flgTransferFail();
    }
}

}  // namespace vantorell
