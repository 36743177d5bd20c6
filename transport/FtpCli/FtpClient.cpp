/*
 * Wraps each asynchronous request of the client in a blocking call: Synchronize starts the
 * request, and WaitUntilReady runs the event loop until the state is ready again or no progress is
 * made within the time-out. Progress pushes the deadline forward each time data moves, so a long
 * transfer only times out when it stalls. The blocking methods return true only when the request
 * ended with a zero result; a time-out aborts the request and leaves a 426 status and message.
 */
#include "transport/FtpCli/FtpClient.h"

#include "platform/eventloop/EventLoop.h"
#include "transport/WSocket/LongestWait.h"

namespace vantorell::transport {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TFtpClient::TFtpClient() {
    // Seconds without progress before a blocking request gives up; zero or less means the longest
    // wait.
    FTimeout = 15;
}

std::chrono::milliseconds TFtpClient::NoProgressLimit() const {
    // With FTimeout at 15, the limit is 15000 ms.
    return FTimeout > 0 ? std::chrono::milliseconds(std::chrono::seconds(FTimeout))
                        : std::chrono::milliseconds(kLongestWait);
}

bool TFtpClient::Progress() {
    const bool goOn = TCustomFtpCli::Progress();
    // Data moved: the time without progress starts again.
    FDeadline = Clock::now() + NoProgressLimit();
    // goOn is the base class's answer; only the deadline is changed here.
    return goOn;
}

bool TFtpClient::Synchronize(void (TCustomFtpCli::*Proc)()) {
    // Misuse reports before the call; a change shows that HandleError ran during it.
    const int misuse = FErrorCount;
    try {
        (this->*Proc)();
        // A misuse that OnError took started nothing (a misuse of a nested request, made
        // by a handler while this one runs, leaves this one running).
        if (FErrorCount != misuse && FRequestDoneFlag) {
            return false;
        }
        return WaitUntilReady();
    } catch (...) {
        // An FtpException from misuse without OnError, or anything else the call raises, ends as a
        // plain failure.
        return false;
    }
}

bool TFtpClient::WaitUntilReady() {
    FDeadline = Clock::now() + NoProgressLimit();
    // Blocks in the event loop; progress moves the deadline while it waits. A quit request
    // of the application ends the wait as a time-out does.
    const WaitEnd end = waitForMessagesUntil(
        [this] { return FState == ftpReady || FState == ftpInternalReady; }, FDeadline);
    // Done means the state reached ready; the request's own result then decides success.
    if (end == WaitEnd::Done) {
        return FRequestResult == 0;
    }
    // On a time-out or an application quit, the request is aborted and the status fields are set
    // to a 426 time-out.
    AbortAsync();
    FErrorMessage = "426 Timeout";
    // Only a real deadline gets plain words naming the awaited place and the limit; an application
    // quit leaves FailureText empty.
    FFailureText = end == WaitEnd::Deadline ? TimeoutFailureWords(WaitedPlace(), NoProgressLimit())
                                            : std::string();
    FStatusCode = 426;
    return false;
}

bool TFtpClient::Open() {
    // Each method below blocks on the matching asynchronous request and returns its success as
    // Synchronize reports it.
    return Synchronize(&TCustomFtpCli::OpenAsync);
}
bool TFtpClient::User() {
    return Synchronize(&TCustomFtpCli::UserAsync);
}
bool TFtpClient::Pass() {
    return Synchronize(&TCustomFtpCli::PassAsync);
}
bool TFtpClient::Connect() {
    return Synchronize(&TCustomFtpCli::ConnectAsync);
}
bool TFtpClient::Cwd() {
    return Synchronize(&TCustomFtpCli::CwdAsync);
}
bool TFtpClient::Pwd() {
    return Synchronize(&TCustomFtpCli::PwdAsync);
}
bool TFtpClient::CDup() {
    return Synchronize(&TCustomFtpCli::CDupAsync);
}
bool TFtpClient::TypeSet() {
    return Synchronize(&TCustomFtpCli::TypeSetAsync);
}
bool TFtpClient::TypeBinary() {
    // Changes Binary first, then runs the same request as TypeSet.
    SetBinary(true);
    return Synchronize(&TCustomFtpCli::TypeSetAsync);
}
bool TFtpClient::TypeAscii() {
    SetBinary(false);
    return Synchronize(&TCustomFtpCli::TypeSetAsync);
}
bool TFtpClient::Get() {
    return Synchronize(&TCustomFtpCli::GetAsync);
}
bool TFtpClient::Put() {
    return Synchronize(&TCustomFtpCli::PutAsync);
}
bool TFtpClient::RestPut() {
    return Synchronize(&TCustomFtpCli::RestPutAsync);
}
bool TFtpClient::RestartPut() {
    return Synchronize(&TCustomFtpCli::RestartPutAsync);
}
bool TFtpClient::Append() {
    return Synchronize(&TCustomFtpCli::AppendAsync);
}
bool TFtpClient::Quit() {
    return Synchronize(&TCustomFtpCli::QuitAsync);
}
bool TFtpClient::Abort() {
    return Synchronize(&TCustomFtpCli::AbortAsync);
}
bool TFtpClient::Receive() {
    return Synchronize(&TCustomFtpCli::ReceiveAsync);
}
bool TFtpClient::Transmit() {
    return Synchronize(&TCustomFtpCli::TransmitAsync);
}
bool TFtpClient::AppendFile() {
    return Synchronize(&TCustomFtpCli::AppendFileAsync);
}
bool TFtpClient::Dir() {
    return Synchronize(&TCustomFtpCli::DirAsync);
}
bool TFtpClient::Directory() {
    return Synchronize(&TCustomFtpCli::DirectoryAsync);
}
bool TFtpClient::Ls() {
    return Synchronize(&TCustomFtpCli::LsAsync);
}
bool TFtpClient::List() {
    return Synchronize(&TCustomFtpCli::ListAsync);
}
bool TFtpClient::Mkd() {
    return Synchronize(&TCustomFtpCli::MkdAsync);
}
bool TFtpClient::Mkdir() {
    return Synchronize(&TCustomFtpCli::MkdirAsync);
}
bool TFtpClient::Ren() {
    return Synchronize(&TCustomFtpCli::RenAsync);
}
bool TFtpClient::Rename() {
    return Synchronize(&TCustomFtpCli::RenameAsync);
}
bool TFtpClient::Dele() {
    return Synchronize(&TCustomFtpCli::DeleAsync);
}
bool TFtpClient::Delete() {
    return Synchronize(&TCustomFtpCli::DeleteAsync);
}
bool TFtpClient::Rmd() {
    return Synchronize(&TCustomFtpCli::RmdAsync);
}
bool TFtpClient::Rmdir() {
    return Synchronize(&TCustomFtpCli::RmdirAsync);
}
bool TFtpClient::Syst() {
    return Synchronize(&TCustomFtpCli::SystAsync);
}
bool TFtpClient::System() {
    return Synchronize(&TCustomFtpCli::SystemAsync);
}
bool TFtpClient::Size() {
    return Synchronize(&TCustomFtpCli::SizeAsync);
}
bool TFtpClient::FileSize() {
    return Synchronize(&TCustomFtpCli::FileSizeAsync);
}
bool TFtpClient::AbortXfer() {
    return Synchronize(&TCustomFtpCli::AbortXferAsync);
}
bool TFtpClient::Quote() {
    return Synchronize(&TCustomFtpCli::QuoteAsync);
}
bool TFtpClient::DoQuote() {
    return Synchronize(&TCustomFtpCli::DoQuoteAsync);
}
bool TFtpClient::RestGet() {
    return Synchronize(&TCustomFtpCli::RestGetAsync);
}
bool TFtpClient::RestartGet() {
    return Synchronize(&TCustomFtpCli::RestartGetAsync);
}

}  // namespace vantorell::transport
