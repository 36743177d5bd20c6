// The stages, their messages and the showing and hiding of a cube server session;
// identification, the lookup of the cube server, the login and the account file.
#include "designer/cubeserver/CubeSession.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "designer/cubeserver/AccountFile.h"
#include "designer/cubeserver/ServerLookup.h"
#include "designer/cubeserver/ServerTokens.h"
#include "designer/model/rtnFiles.h"
#include "platform/FileSystem.h"
#include "platform/MessageService.h"
#include "platform/eventloop/TerminationRequest.h"
#include "transport/FtpCli/FtpTypes.h"
#include "transport/WSocket/FailureWords.h"

namespace vantorell {

// Joins names with ", ": {"a","b"} gives "a, b", and an empty list gives the empty text.
std::string strNamesList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// Adds a final stop unless the reply already ends in one. ("Transfer failed, ", "timed out") gives
// "Transfer failed, timed out."; an empty reply gives the head followed by ".".
std::string strReplyMessage(const std::string& head, const std::string& reply) {
    return head + reply + (!reply.empty() && reply.back() == '.' ? "" : ".");
}

namespace {

// A log line holds one message: the plain words that a message shows after an empty line
// follow it on the same line, in parentheses.
std::string strLogLine(const std::string& message) {
    // Only the first empty line splits the message: "Failed\n\nNo route" becomes "Failed (No
    // route)".
    const std::size_t gap = message.find("\n\n");
    if (gap == std::string::npos) {
        return message;
    }
    return message.substr(0, gap) + " (" + message.substr(gap + 2) + ")";
}

}  // namespace

// The log path is the settings folder and logName joined with no separator added here, so any
// separator has to come from the folder text.
CubeSession::CubeSession(CubeDialogKind kind, std::string caption, const std::string& logName,
                         CubeSessionContext sessionContext)
    : context(std::move(sessionContext)),
      strLogFileName(context.strSettingsFolder + logName),
      kind_(kind),
      caption_(std::move(caption)) {
    nulFtpClientPrepare(ftpClient);
}

// Every state change ends by calling this. With no onChanged set, changes are only kept in the
// fields.
void CubeSession::changed() const {
    if (onChanged) {
        onChanged();
    }
}

void CubeSession::nulLog(const std::string& line) const {
    nulFileAppendLine(strLogFileName, line);
}

void CubeSession::FormCreate() {
    nulFileCreate(strLogFileName);
}

// The last user ID is restored but the password always starts empty, so Identification stays
// disabled until a password is typed.
void CubeSession::FormShow() {
    edtUserID.text = context.settings->readString(strSettingsSection(), "LastUserID", "");
    metPassword.text.clear();
    nulFormShowFields();
    nulStageReset();
    intStage = kStageIdentification;
    nulIdentificationStateSet(true, kStatusUnknownOn);
    nulTimerStart();
    changed();
}

// Any server connection is quit before the user ID is stored, so hiding the form never leaves a
// session open.
void CubeSession::FormHide() {
    nulQuitIfConnected();
    context.settings->writeString(strSettingsSection(), "LastUserID", edtUserID.text);
    nulFormHideFields();
    nulTimerStop();
    changed();
}

void CubeSession::edtUserIDChange(const std::string& text) {
    edtUserID.text = text;
    nulIdentificationButtonStateSet();
}

void CubeSession::metPasswordChange(const std::string& text) {
    metPassword.text = text;
    nulIdentificationButtonStateSet();
}

// Needs both fields non-empty. It runs after each edit and whenever identification is enabled.
void CubeSession::nulIdentificationButtonStateSet() {
    btnIdentification.enabled = !edtUserID.text.empty() && !metPassword.text.empty();
    changed();
}

// Does nothing while Close is disabled, which the authentication and transfer stages do when they
// are enabled.
void CubeSession::btnCloseClick() {
    if (btnClose.enabled && onClose) {
        onClose();
    }
}

// Blinks only the current stage; when intStage lies outside identification to transfer, nothing
// changes.
void CubeSession::tmrStageImageBlinker() {
    if (intStage >= kStageIdentification && intStage <= kStageTransfer) {
        nulStageImageAlternate(imgStage[static_cast<std::size_t>(intStage)]);
        changed();
    }
}

// stage indexes imgStage without a check, so callers pass one of the stage constants.
void CubeSession::nulStageImageState(int stage, bool enabled, int state) {
    StageImage& image = imgStage[static_cast<std::size_t>(stage)];
    image.enabled = enabled;
    image.tag = state;
    nulStageImageSet(image);
}

// Disabling identification also disables its button. Enabling it recomputes the button from the
// fields and turns Close back on.
void CubeSession::nulIdentificationStateSet(bool enabled, int state) {
    nulStageImageState(kStageIdentification, enabled, state);
    edtUserID.enabled = enabled;
    metPassword.enabled = enabled;
    if (enabled) {
        nulIdentificationButtonStateSet();
        btnClose.enabled = true;
    } else {
        btnIdentification.enabled = false;
    }
    changed();
}

// The waiting text is written only while another stage is current, so a message shown during
// authentication is not replaced.
void CubeSession::nulAuthenticationStateSet(bool enabled, int state) {
    nulStageImageState(kStageAuthentication, enabled, state);
    if (intStage != kStageAuthentication) {
        lblProgress[kStageAuthentication] = "Waiting for identification.";
    }
    if (enabled) {
        btnClose.enabled = false;
    }
    changed();
}

void CubeSession::nulStage2StateSet(bool enabled, int state) {
    nulStageImageState(kStageAcceptance, enabled, state);
    if (intStage != kStageAcceptance) {
        lblProgress[kStageAcceptance] = "Waiting for authentication.";
    }
    nulStage2Controls(enabled);
    changed();
}

void CubeSession::nulSelectionStateSet(bool enabled, int state) {
    nulStageImageState(kStageSelection, enabled, state);
    nulSelectionControls(enabled);
    if (enabled) {
        nulSelectionButtonRule();
        btnClose.enabled = true;
    }
    changed();
}

void CubeSession::nulTransferStateSet(bool enabled, int state) {
    nulStageImageState(kStageTransfer, enabled, state);
    if (intStage != kStageTransfer) {
        lblProgress[kStageTransfer] = "Waiting for selection.";
    }
    if (enabled) {
        btnClose.enabled = false;
    }
    changed();
}

void CubeSession::nulSetCloseState(bool enabled) {
    if (enabled) {
        btnClose.enabled = true;
        changed();
    }
}

// Stage numbers outside identification to transfer change nothing.
void CubeSession::nulStageStateSet(int stage, bool enabled, int state) {
    switch (stage) {
        case kStageIdentification:
            nulIdentificationStateSet(enabled, state);
            break;
        case kStageAuthentication:
            nulAuthenticationStateSet(enabled, state);
            break;
        case kStageAcceptance:
            nulStage2StateSet(enabled, state);
            break;
        case kStageSelection:
            nulSelectionStateSet(enabled, state);
            break;
        case kStageTransfer:
            nulTransferStateSet(enabled, state);
            break;
        default:
            break;
    }
}

// Marks the current stage as succeeded and disabled, then enables the next one with unknown
// status. Example: leaving identification makes authentication current, which disables Close.
void CubeSession::nulStageAdvance() {
    nulTimerStop();
    nulStageStateSet(intStage, false, kStatusSuccessOn);
    ++intStage;
    nulStageStateSet(intStage, true, kStatusUnknownOn);
    nulTimerStart();
}

// intStage is set before the setters run, so every later stage is non-current and shows its
// waiting text.
void CubeSession::nulStageReset() {
    intStage = kStageIdentification;
    nulIdentificationStateSet(true, kStatusUnknownOn);
    nulAuthenticationStateSet(false, kStatusUnknownOn);
    nulStage2StateSet(false, kStatusUnknownOn);
    nulSelectionStateSet(false, kStatusUnknownOn);
    nulTransferStateSet(false, kStatusUnknownOn);
}

// Each message is logged first. Identification's picture is set to success even for a failure
// message and it gets no label; selection changes only its picture.
void CubeSession::nulStageMessageSet(const std::string& message, bool failure) {
    nulLog("! - " + strLogLine(message));
    const int lit = failure ? kStatusFailureOn : kStatusSuccessOn;
    switch (intStage) {
        case kStageIdentification:
            imgStage[kStageIdentification].picture = kStatusSuccessOn;
            break;
        case kStageAuthentication:
        case kStageAcceptance:
        case kStageTransfer:
            lblProgress[static_cast<std::size_t>(intStage)] = message;
            imgStage[static_cast<std::size_t>(intStage)].picture = lit;
            break;
        case kStageSelection:
            imgStage[kStageSelection].picture = lit;
            break;
        default:
            break;
    }
    changed();
}

// Unlike nulStageRecover, this leaves the later stages' pictures alone, so the failed stage keeps
// its failure mark.
void CubeSession::nulBackToIdentification() {
    intStage = kStageIdentification;
    nulIdentificationStateSet(true, kStatusUnknownOn);
    nulTimerStart();
    nulQuitIfConnected();
    changed();
}

// The failed stage is marked and given the message while intStage still names it; only after that
// does the session go back to identification.
void CubeSession::nulStageFailed(const std::string& message) {
    nulTimerStop();
    nulStageStateSet(intStage, false, kStatusFailureOn);
    nulStageMessageSet(message, true);
    nulBackToIdentification();
}

void CubeSession::nulStageRecover() {
    nulStageReset();
    nulTimerStart();
    nulQuitIfConnected();
    changed();
}

std::string CubeSession::strUser() const {
    return strReplaceTokens(edtUserID.text, edtUserID.text, "", metPassword.text);
}

std::string CubeSession::strPassword() const {
    return strReplaceTokens(metPassword.text, edtUserID.text, "", metPassword.text);
}

// Uses the same token replacement as the user and password, with a file name added, to form remote
// folder and file names.
std::string CubeSession::strRemoteName(const std::string& text, const std::string& fileName) const {
    return strReplaceTokens(text, edtUserID.text, fileName, metPassword.text);
}

// Configures the client with the replaced user and password, then logs the head and the client's
// settings. A blank log line always follows, and blankFirst adds one before as well.
void CubeSession::nulConnectionStart(const std::string& head, bool blankFirst,
                                     const std::string& host, int port) {
    nulFtpClientConfigure(ftpClient, *context.transfer, host, strPassword(), strUser(), port,
                          pauseUnit);
    if (blankFirst) {
        nulLog(" ");
    }
    nulLog(head);
    for (const std::string& line : strFtpClientSettingsLines(ftpClient)) {
        nulLog(line);
    }
    nulLog(" ");
}

// Throws on a false result or on any error text, and the client's error text takes precedence over
// the generic words. Example: prefix "authentication file, " and error "550 denied" become
// "authentication file, 550 denied" passed through strFtpFailure.
void CubeSession::nulRequestCheck(bool succeeded, const std::string& prefix) const {
    if (!succeeded || !ftpClient.ErrorMessage().empty()) {
        const std::string reply =
            ftpClient.ErrorMessage().empty() ? "the request failed" : ftpClient.ErrorMessage();
        throw transport::FtpException(strFtpFailure(prefix + reply));
    }
}

// A std::exception, so flgAuthenticate's catch ends the stage the same way it does for a transfer
// failure.
void CubeSession::nulEndingCheck() {
    if (terminationRequested()) {
        throw std::runtime_error("the program is ending");
    }
}

// The ending check comes before the blocking connect, so no connection starts once termination has
// been requested.
void CubeSession::nulConnect() {
    nulEndingCheck();
    nulStageMessageSet("Connecting... ", false);
    nulRequestCheck(ftpClient.Connect());
}

// Switches to binary mode and changes into the replaced folder; a failed change throws through
// nulRequestCheck.
void CubeSession::nulConnectInto(const std::string& connectedMessage, const std::string& folder) {
    nulConnect();
    nulStageMessageSet(connectedMessage, false);
    ftpClient.TypeBinary();
    ftpClient.SetHostDirName(strRemoteName(folder));
    nulRequestCheck(ftpClient.Cwd());
}

// Quits the account connection before advancing. The second message lands on the label of the
// stage that has just become current.
void CubeSession::nulAuthenticated(const std::string& message) {
    nulStageMessageSet("Authenticated.", false);
    nulQuitIfConnected();
    nulStageAdvance();
    nulStageMessageSet(message, false);
}

// Advances, drops any connection and looks the server up again. An empty host fails the stage
// through ftpServerInvalidHost and is still returned, so the caller sees the empty text.
std::string CubeSession::strTransferStageEnter() {
    nulStageAdvance();
    nulQuitIfConnected();
    const std::string host = strLookup();
    nulServerFound(host);
    if (host.empty()) {
        ftpServerInvalidHost();
    }
    return host;
}

void CubeSession::nulQuitIfConnected() {
    if (ftpClient.Connected()) {
        ftpClient.Quit();
    }
}

// The ending check throws before any state changes, so a broken-off transfer is never shown as
// completed. The result is true only when nothing was skipped. Example: skippedText "not sent"
// with {"a","b"} shows "Transfer completed; not sent: a, b." and returns false.
bool CubeSession::flgTransferFinish(const std::vector<std::string>& skipped,
                                    const std::string& skippedText) {
    // A transfer the ending program broke off is no completed one.
    nulEndingCheck();
    nulTimerStop();
    if (skipped.empty()) {
        nulTransferStateSet(false, kStatusSuccessOn);
        nulStageMessageSet("Transfer completed.", false);
    } else {
        nulTransferStateSet(false, kStatusFailureOn);
        nulStageMessageSet(
            "Transfer completed; " + skippedText + ": " + strNamesList(skipped) + ".", true);
    }
    nulQuitIfConnected();
    intStage = kStageFinished;
    nulSetCloseState(true);
    nulTimerStart();
    changed();
    return skipped.empty();
}

// "\r\r" sets the reason apart as its own paragraph; an empty reason adds nothing.
void CubeSession::nulPrepareFailureReport(const std::string& fileName, const std::string& reason) {
    showMessage("Prepare File",
                "Fatal error encountered while attempting to prepare file " + fileName +
                    " for transmission." + (reason.empty() ? "" : "\r\r" + reason),
                MessageIcon::Error);
}

namespace {

// Removes a single final stop only, so "bad.." becomes "bad.".
std::string withoutFinalStop(std::string reason) {
    if (!reason.empty() && reason.back() == '.') {
        reason.pop_back();
    }
    return reason;
}

}  // namespace

// ("a.cube skipped", "no space.") gives "a.cube skipped: no space.", and an empty reason gives
// "a.cube skipped.".
std::string CubeSession::strSkippedLine(const std::string& skipped, std::string reason) {
    reason = withoutFinalStop(std::move(reason));
    return reason.empty() ? skipped + "." : skipped + ": " + reason + ".";
}

// ("a.cube", "no space.") gives "a.cube (no space)", and an empty reason gives just the file name.
std::string CubeSession::strSkippedName(const std::string& fileName, std::string reason) {
    reason = withoutFinalStop(std::move(reason));
    return reason.empty() ? fileName : fileName + " (" + reason + ")";
}

// Returns false in every case. While the program is ending, the termination text replaces the
// client's error.
bool CubeSession::flgTransferFail() {
    nulStageFailed(
        terminationRequested()
            ? std::string("Transfer cancelled: the program is ending.")
            : strFtpFailure(strReplyMessage("Transfer failed, ", ftpClient.ErrorMessage())));
    return false;
}

// strLookupFailure is passed for strFTPServerUrlGet to fill, and ftpServerInvalidHost adds it to
// its message.
std::string CubeSession::strLookup() {
    return strFTPServerUrlGet(*context.transfer, context.address.strLookupUrl, lookupDeadline,
                              &strLookupFailure);
}

std::string CubeSession::strFtpFailure(const std::string& message) const {
    return transport::WithFailureWords(message, ftpClient.FailureText());
}

void CubeSession::nulServerFound(const std::string& host) {
    strServerHost = host;
    ftpClient.SetHostName(host);
}

// intStage is set to identification first, so the advance always lands on authentication whatever
// stage was current before.
void CubeSession::btnIdentificationClick() {
    intStage = kStageIdentification;
    nulStageAdvance();

    nulLog("! Started...");
    nulStageMessageSet("Looking for Server...", true);
    nulLog(" ");
    nulQuitIfConnected();

    const std::string host = strLookup();
    if (host.empty()) {
        ftpServerInvalidHost();
        return;
    }
    nulServerFound(host);
    // The result is not used here; flgAuthenticate shows success or failure itself.
    flgAuthenticate(host, context.address.intServerPort);
}

void CubeSession::ftpServerInvalidHost() {
    nulStageFailed(transport::WithFailureWords(
        "Host not found, check your internet connection and try again.", strLookupFailure));
}

// Uses ASCII mode for the account file. The local copy under the replaced remote name is deleted
// before the get, after it is read, and on any exception, so no copy outlives the call.
bool CubeSession::flgAuthenticate(const std::string& host, int port) {
    nulConnectionStart("! Authenticating...", false, host, port);
    // The account file's copy lives in the settings folder only while it is read.
    const std::string remoteFolder = strRemoteName(".");
    const std::string remoteName = strRemoteName(kAccountFileName);
    const std::string localFile = context.strSettingsFolder + remoteName;
    try {
        nulConnect();
        nulStageMessageSet("Connected... Authenticating...", false);
        ftpClient.TypeAscii();

        nulLog("! - Retrieving authentication file");
        deleteFile(localFile);
        ftpClient.SetLocalFileName(localFile);
        ftpClient.SetHostDirName(remoteFolder);
        ftpClient.SetHostFileName(remoteName);
        ftpClient.TypeAscii();
        nulRequestCheck(ftpClient.Get(), "authentication file, ");

        const AccountFileValues account = accountFileRead(localFile);
        strAccountStatus = account.strAccountStatus;
        intCubesAvailable = account.intCubesAvailable;
        strServerStatus = account.strServerStatus;
        if (kind_ == CubeDialogKind::SendModel) {
            // Every login that gets this far marks the server busy, whatever the checks
            // below decide; clearing the mark is the server's part.
            nulAccountFileMarkBusy(localFile);
            nulLog("! - Updating authentication file");
            nulRequestCheck(ftpClient.Put(), "authentication file, ");
        }
        deleteFile(localFile);

        // The status is compared lower-cased, so "Enabled" in the file passes; any other text, the
        // empty one included, fails.
        if (strAccountStatus != "enabled") {
            nulStageFailed("Account expired, contact sales.");
            return false;
        }
        if (kind_ == CubeDialogKind::SendModel) {
            nulSendModelAccountDecide();
        } else {
            nulRetrieveCubeAccountDecide(host);
        }
        return true;
    } catch (const std::exception& e) {
        deleteFile(localFile);
        nulStageFailed(std::string("Authentication failed: ") + e.what());
        return false;
    }
}

// Example: status "idle" with 5 cubes allows up to 5, and status "busy" with 5 cubes shows the
// busy message. A count of 0 or -2 shows the no-cubes message whatever the status.
void CubeSession::nulSendModelAccountDecide() {
    // A count of 0 or less leaves no cube to order, whatever sign the account file gives it.
    if (strServerStatus != "busy" && intCubesAvailable > 0) {
        nulAuthenticated("You are allowed to generate up to " + std::to_string(intCubesAvailable) +
                         " cubes.");
        return;
    }
    // The cube count is reported before the busy server.
    nulStageFailed(intCubesAvailable <= 0 ? "No more cubes available, if desired, purchase more."
                                          : "Server busy, please try again later.");
}

// Availability is checked against the first lookup's host and the port from the settings; the
// second lookup only updates strServerHost and the client.
void CubeSession::nulRetrieveCubeAccountDecide(const std::string& host) {
    nulAuthenticated("Retrieving available cubes...");
    const std::string found = strLookup();
    nulServerFound(found);
    if (found.empty()) {
        ftpServerInvalidHost();
        return;
    }
    flgAvailability(host, context.address.intServerPort);
}

}  // namespace vantorell
