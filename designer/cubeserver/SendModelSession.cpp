// The Send Model session: account decision, acceptance, the selection grid, and the
// preparation and upload of each model.
#include "designer/cubeserver/SendModelSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "common/AsciiCase.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "designer/model/ModelWriter.h"
#include "designer/model/SuggestedPoints.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "platform/MessageService.h"

namespace vantorell {

namespace {

// In column order, matching kSendColFile to kSendColRequested (0 to 3); nulFormShowFields writes
// them into the fixed row 0.
const std::vector<std::string> kHeadings = {"File", "Minimum Points", "Suggested Points",
                                            "Requested Points"};
// Description and pattern alternate between bars: two choices, models first, then templates.
constexpr const char* kModelFilter =
    "Vantorell Model (*.vtm)|*.vtm|Vantorell Template (*.vtt)|*.vtt";

}  // namespace

// Two rows with one fixed: the heading row plus one data row from the start. The cell-select hook
// decides, cell by cell, whether editing is allowed.
SendModelSession::SendModelSession(CubeSessionContext sessionContext)
    : CubeSession(CubeDialogKind::SendModel, kSendModelCaption, kSendModelLogName,
                  std::move(sessionContext)) {
    StringGrid& grid = sgdSelectionFiles;
    grid.setColCount(4);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setDefaultRowHeight(17);
    const int widths[] = {211, 64, 64, 64};
    for (int col = 0; col < 4; ++col) {
        grid.setColWidth(col, widths[col]);
    }
    grid.setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                    goColSizing);
    grid.onSelectCell = [this](int col, int row) { return sgdSelectionFilesSelectCell(col, row); };
}

// Refusals are cleared with the grid, since they are looked up by the paths in its rows.
void SendModelSession::nulFormShowFields() {
    nulGridClear(sgdSelectionFiles);
    strRowRefusals.clear();
    nulGridRowSet(sgdSelectionFiles, 0, 0, kHeadings);
    nulGridColumnsWidthSet(sgdSelectionFiles, 1, 3, 0);
}

// Close is switched on with the acceptance buttons but never off here.
void SendModelSession::nulStage2Controls(bool enabled) {
    btnAcceptanceYes.enabled = enabled;
    btnAcceptanceNo.enabled = enabled;
    if (enabled) {
        btnClose.enabled = true;
    }
}

void SendModelSession::nulSelectionControls(bool enabled) {
    sgdSelectionFilesEnabled = enabled;
    bbnSelectionFileAdd.enabled = enabled;
    bbnSelectionFileDel.enabled = enabled;
    if (!enabled) {
        btnSelection.enabled = false;
    }
}

// Any listed row enables sending; no folder is checked on this side.
void SendModelSession::nulSelectionButtonStateAndTotalSet() {
    btnSelection.enabled = !flgGridIsEmpty(sgdSelectionFiles);
    changed();
}

// Accepting moves to the selection stage and starts from a fresh grid; the main window's current
// model, when the hook is set and gives a file, becomes the first row.
void SendModelSession::btnAcceptanceYesClick() {
    nulStageAdvance();
    nulGridClear(sgdSelectionFiles);
    strRowRefusals.clear();
    const std::string current = fneCurrentModel ? fneCurrentModel() : std::string();
    if (!current.empty()) {
        nulModelRowAdd(current);
    }
    // With no current model the grid is still empty, so the file chooser opens at once.
    if (flgGridIsEmpty(sgdSelectionFiles)) {
        bbnSelectionFileAddClick();
    }
    nulSelectionButtonStateAndTotalSet();
}

void SendModelSession::btnAcceptanceNoClick() {
    // The server's account file keeps the busy mark of the login.
    nulStageFailed("Responded \"No\" to acceptance.");
}

bool SendModelSession::flgModelGetSuggestedPoints(const std::string& file,
                                                  std::int32_t& minimumPoints,
                                                  std::int32_t& requestedPoints,
                                                  std::int64_t& suggestedPoints,
                                                  std::string& refusal) {
    // Outputs are reset first: a reader that throws before writing them leaves zero counts, and
    // the refusal is then the exception's text.
    minimumPoints = 0;
    requestedPoints = 0;
    suggestedPoints = 0;
    refusal.clear();
    ModelArrays model;
    bool read = false;
    try {
        read = flgReadFile(context.strProgramFolder, file, "", "",
                           context.intReaderWriterDebugFlags, false, requestedPoints, model);
        // Suggested points are computed from whatever the reader left in model, even when it did
        // not read whole.
        flgGetSuggestedPoints(model, minimumPoints, suggestedPoints,
                              context.intReaderWriterDebugFlags);
    } catch (const std::exception& e) {
        // The row still goes in, with the reason; preparing the file reports it again.
        refusal = e.what();
        return false;
    }
    // A true return only says the file read whole: refusal may still hold
    // strProtectedCopyRefusal's reason, and nulModelRowAdd goes by refusal, not by the result.
    refusal = read ? strProtectedCopyRefusal(model)
                   : "The file " + file + " does not hold a whole model.";
    return read;
}

std::string SendModelSession::strRowRefusal(int row) const {
    // Looked up by the exact path in the row's file cell; a row without an entry gives an empty
    // string.
    const auto found = strRowRefusals.find(sgdSelectionFiles.cell(kSendColFile, row));
    return found == strRowRefusals.end() ? std::string() : found->second;
}

int SendModelSession::intRowWithSameNameFind(const std::string& path) const {
    const StringGrid& grid = sgdSelectionFiles;
    if (flgGridIsEmpty(grid)) {
        return -1;
    }
    const std::string name = extractFileName(path);
    // Data rows run from fixedRows to fixedRows + dataRowCount - 1; with one fixed row and two
    // data rows, rows 1 and 2 are compared.
    const int rows = grid.fixedRows() + grid.dataRowCount();
    for (int row = grid.fixedRows(); row < rows; ++row) {
        // Names compare without regard to ASCII letter case, so "Plan.vtm" clashes with "plan.VTM"
        // in another folder.
        if (sameAsciiText(extractFileName(grid.cell(kSendColFile, row)), name)) {
            return row;
        }
    }
    return -1;
}

void SendModelSession::nulModelRowAdd(const std::string& path) {
    std::int32_t minimum = 0;
    std::int32_t requested = 0;
    std::int64_t suggested = 0;
    std::string refusal;
    // The result is not used: the row goes in whether or not the file read, and the refusal alone
    // decides the map entry.
    flgModelGetSuggestedPoints(path, minimum, requested, suggested, refusal);
    // Erasing on an empty refusal keeps an earlier reason from sticking to a path that is added
    // again.
    if (refusal.empty()) {
        strRowRefusals.erase(path);
    } else {
        strRowRefusals[path] = refusal;
    }
    nulGridRowAdd(sgdSelectionFiles,
                  {path, std::to_string(minimum),
                   std::to_string(intSuggestedPointsShown(suggested)), std::to_string(requested)});
    nulGridColumnsWidthSet(sgdSelectionFiles, 0, 3, 0);
    changed();
}

void SendModelSession::bbnSelectionFileAddClick() {
    StringGrid& grid = sgdSelectionFiles;
    // The cap counts data rows: with intCubesAvailable 2, a heading and two rows give 3 - 1 = 2,
    // and the warning shows. An empty grid always passes this check.
    if (grid.rowCount() - grid.fixedRows() >= intCubesAvailable && !flgGridIsEmpty(grid)) {
        showMessage(dialogCaption(MessageIcon::Warning),
                    "Sorry, you have reached you maximum number of allowed cubes.",
                    MessageIcon::Warning);
        return;
    }
    FileDialogRequest request;
    request.title = "Open";
    request.filter = kModelFilter;
    request.filterIndex = 1;
    request.initialFolder = context.strProgramFolder;
    request.fileMustExist = true;
    const std::optional<std::vector<std::string>> chosen = fileDialogService().openFiles(request);
    if (chosen) {
        for (const std::string& path : *chosen) {
            // A path already listed is skipped without a message.
            if (intGridRowFind(grid, kSendColFile, path) >= 0) {
                continue;
            }
            // Uploads go by the file's name: a second model of the name would replace the
            // first on the server.
            const int clash = intRowWithSameNameFind(path);
            if (clash >= 0) {
                showMessage(dialogCaption(MessageIcon::Warning),
                            "Sorry, " + path +
                                " cannot be added: " + grid.cell(kSendColFile, clash) +
                                " is listed already, and the server keeps only one model of "
                                "the name " +
                                extractFileName(path) + ".",
                            MessageIcon::Warning);
                continue;
            }
            nulModelRowAdd(path);
        }
    }
    nulSelectionButtonStateAndTotalSet();
}

void SendModelSession::bbnSelectionFileDelClick() {
    StringGrid& grid = sgdSelectionFiles;
    const GridRect selected = grid.selection();
    // Deleting from the bottom up keeps the rows still to go at their numbers: for rows 2 to 4 the
    // order is 4, 3, 2.
    for (int row = selected.bottom; row >= selected.top; --row) {
        nulGridRowDelete(grid, row);
    }
    nulSelectionButtonStateAndTotalSet();
}

bool SendModelSession::sgdSelectionFilesSelectCell(int col, int /*row*/) {
    StringGrid& grid = sgdSelectionFiles;
    // Editing is turned on only for the requested-points column of a non-empty grid; returning
    // true lets every cell be selected.
    if (flgGridIsEmpty(grid) || col != kSendColRequested) {
        grid.excludeOption(goEditing);
    } else {
        grid.includeOption(goEditing);
    }
    return true;
}

void SendModelSession::sgdSelectionFilesKeyPress(char32_t& key) {
    const bool digit = key >= U'0' && key <= U'9';
    // The file column takes any key; editing there is already off through
    // sgdSelectionFilesSelectCell.
    if (sgdSelectionFiles.col() >= kSendColMinimum && !digit && key != 8 && key != 13) {
        key = 0;
    }
}

void SendModelSession::btnSelectionClick() {
    const std::string host = strTransferStageEnter();
    if (!host.empty()) {
        flgTransfer(host, context.address.intServerPort);
    }
}

std::int64_t intFileSizeGet(const std::string& fileName) {
    // realpath with a null buffer allocates the resolved path with malloc, hence free as the
    // deleter; a path that cannot be resolved, such as a missing file, gives -1 before stat runs.
    std::unique_ptr<char, decltype(&std::free)> full(::realpath(fileName.c_str(), nullptr),
                                                     &std::free);
    struct stat status {};
    if (!full || ::stat(full.get(), &status) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

int intRequestedPointsRead(const std::string& text) {
    int points = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, points);
    // The whole text must be a number: "250" gives 250 and "-5" gives -5, while "25x", " 25", ""
    // and a value beyond int all give 0.
    return ec == std::errc() && ptr == end ? points : 0;
}

// Success is an empty reason: every failing step fills it, and the three steps run in order, each
// only after the one before succeeded.
bool SendModelSession::flgModelEncrypt(const std::string& source, const std::string& target,
                                       int requested, std::string* why) {
    const int debug = context.intReaderWriterDebugFlags;
    std::string reason;
    try {
        ModelArrays model;
        std::int32_t points = 0;
        // The same digest string is handed to both writes, the protected copy's first and then the
        // source's.
        std::string digest;
        // The copy comes first: the analyst's file is rewritten only for a model that goes,
        // and a model that did not read whole is never written back over it.
        if (!flgReadFile(context.strProgramFolder, source, "", "", debug, false, points, model)) {
            reason = "The file " + source + " does not hold a whole model.";
        } else if (!flgWriteFile(context.strProgramFolder, target, metPassword.text, "", debug,
                                 digest, false, true, true, model, requested, &reason)) {
            if (reason.empty()) {  // a failure is never taken for a prepared model
                reason = "The engine program made no protected copy " + target + ".";
            }
        } else if (std::string rewriteReason;
                   !flgWriteFile(context.strProgramFolder, source, "", "", debug, digest, false,
                                 true, false, model, requested, &rewriteReason)) {
            // rewriteReason exists only in this branch; its text is appended only when the writer
            // gave one.
            reason = "The file " + source + " could not be written with the requested points" +
                     (rewriteReason.empty() ? "." : ": " + rewriteReason);
        }
    } catch (const std::exception& e) {
        // The writer's or the reader's reason names the text or the record at fault.
        reason = e.what();
    }
    if (!reason.empty()) {
        nulPrepareFailureReport(extractFileName(source), reason);
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    }
    return true;
}

// Rows are prepared and uploaded one at a time; a row that fails either step is recorded in
// notSent and the loop goes on, while a thrown error ends the transfer through flgTransferFail.
bool SendModelSession::flgTransfer(const std::string& host, int port) {
    nulConnectionStart("! Transferring...", true, host, port);
    std::vector<std::string> notSent;
    try {
        nulConnectInto("Connected... Transferring...", "input");

        const StringGrid& grid = sgdSelectionFiles;
        const int rows = grid.fixedRows() + grid.dataRowCount();
        for (int row = grid.fixedRows(); row < rows; ++row) {
            nulEndingCheck();
            const std::string path = grid.cell(kSendColFile, row);
            const std::string fileName = extractFileName(path);
            const std::string remoteName = strRemoteName("${filename}", fileName);
            nulStageMessageSet("Preparing " + fileName + "... ", false);
            // A cell that is not a whole number goes to the writer as 0 requested points.
            const int requested = intRequestedPointsRead(grid.cell(kSendColRequested, row));
            // The work copy is named after the file alone, so two rows of one name would share it;
            // intRowWithSameNameFind keeps such rows out when files are added.
            const std::string workCopy = context.strWorkFolder + fileName;
            std::string reason;
            if (!flgModelEncrypt(path, workCopy, requested, &reason)) {
                // The log and the final text keep the reason: the message box is gone by
                // then, and the row's tip shows only to whoever points at it.
                nulStageMessageSet(
                    strSkippedLine("Error Preparing " + remoteName + " file skipped", reason),
                    true);
                notSent.push_back(strSkippedName(fileName, reason));
                continue;
            }
            nulStageMessageSet("Transfering " + remoteName + "... ", false);
            ftpClient.SetLocalFileName(workCopy);
            ftpClient.SetHostFileName(remoteName);
            // The size is recorded before the upload, and is -1 when the work copy is missing.
            intLastUploadSize = intFileSizeGet(workCopy);
            if (!ftpClient.Put()) {
                nulStageMessageSet(
                    strFtpFailure(strReplyMessage("Transfer of " + remoteName + " failed, ",
                                                  ftpClient.ErrorMessage())),
                    true);
                // A failed upload records the bare name, without the reason a preparation failure
                // keeps.
                notSent.push_back(fileName);
            }
        }
        return flgTransferFinish(notSent, "not sent");
    } catch (const std::exception&) {
        return flgTransferFail();
    }
}

}  // namespace vantorell
