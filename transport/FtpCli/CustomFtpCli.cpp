// The FTP client: its object, window and events; commands and their replies; the control
// connection; the requests and the sequences of them; and the transfers over the data
// connection.

#include "transport/FtpCli/CustomFtpCli.h"

#include <strings.h>

#include <QCoreApplication>

#include "transport/FtpCli/FtpCommandText.h"
#include "transport/FtpCli/FtpErrorTexts.h"
#include "transport/FtpCli/FtpTransferStats.h"
#include "transport/WSocket/WinsockApi.h"

namespace vantorell::transport {
namespace {

constexpr int kChunksPerNotice = 4;

}  // namespace

TCustomFtpCli::TCustomFtpCli() {
    FtpCliAllocateHWnd();
    FControlSocket = std::make_unique<TWSocket>();
    FDataSocket = std::make_unique<TWSocket>();
    FDataConnection = std::make_unique<FtpDataConnection>(*FControlSocket, *FDataSocket);
    TWSocket& control = *FControlSocket;
    control.OnSessionConnected = [this](TObject*, TWord Error) {
        Guarded([&] { ControlSocketSessionConnected(Error); });
    };
    control.OnDataAvailable = [this](TObject*, TWord Error) {
        Guarded([&] { ControlSocketDataAvailable(Error); });
    };
    control.OnSessionClosed = [this](TObject*, TWord Error) {
        Guarded([&] { ControlSocketSessionClosed(Error); });
    };
    control.OnDnsLookupDone = [this](TObject*, TWord Error) {
        Guarded([&] { ControlSocketDnsLookupDone(Error); });
    };
    // A SOCKS server's refusal is reported in its own words.
    for (auto* socket : {FControlSocket.get(), FDataSocket.get()}) {
        socket->OnSocksError = [this](TObject*, int, const std::string& Msg) {
            FSocksErrorText = Msg;
        };
    }
}

TCustomFtpCli::~TCustomFtpCli() {
    FtpCliDeallocateHWnd();
    FLocalFile.Close();
    FLocalFile.DiscardDownload();
    // The sockets go first, without reporting to a client that is going away.
    for (auto* socket : {FControlSocket.get(), FDataSocket.get()}) {
        socket->OnSessionConnected = nullptr;
        socket->OnSessionAvailable = nullptr;
        socket->OnDataAvailable = nullptr;
        socket->OnDataSent = nullptr;
        socket->OnSessionClosed = nullptr;
        socket->OnDnsLookupDone = nullptr;
        socket->OnSocksError = nullptr;
    }
    FDataSocket.reset();
    FControlSocket.reset();
}

void TCustomFtpCli::FtpCliAllocateHWnd() {
    // Without an application object no message loop could ever report a request's end.
    if (QCoreApplication::instance() == nullptr) {
        throw FtpException("Cannot create a hidden window for the FTP client");
    }
    FWindowHandle = AllocateHWnd([this](TMessage& MsgRec) { WndProc(MsgRec); });
}

void TCustomFtpCli::FtpCliDeallocateHWnd() {
    if (FWindowHandle != nullptr) {
        DeallocateHWnd(FWindowHandle);
        FWindowHandle = nullptr;
    }
}

void TCustomFtpCli::WndProc(TMessage& MsgRec) {
    try {
        switch (MsgRec.Msg) {
            case WM_FTP_REQUEST_DONE:
                WMFtpRequestDone(MsgRec);
                break;
            case WM_FTP_SENDDATA:
                WMFtpSendData(MsgRec);
                break;
            default:
                MsgRec.Result = 0;
                break;
        }
    } catch (const std::exception& E) {
        HandleBackGroundException(E);
    }
}

void TCustomFtpCli::WMFtpRequestDone(TMessage& Msg) {
    FtpFire(OnRequestDone, this, FRequestType, static_cast<TWord>(Msg.LParam));
}

void TCustomFtpCli::TriggerDisplay(const std::string& Msg) {
    std::string text = Msg;
    FtpFire(OnDisplay, this, text);
}

void TCustomFtpCli::TriggerDisplayFile(const std::string& Msg) {
    std::string text = Msg;
    FtpFire(OnDisplayFile, this, text);
}

void TCustomFtpCli::TriggerError(const std::string& Msg) {
    std::string text = Msg;
    FtpFire(OnError, this, text);
}

void TCustomFtpCli::TriggerReadyToTransmit(bool& bCancel) {
    FtpFire(OnReadyToTransmit, this, bCancel);
}

void TCustomFtpCli::TriggerStateChange() {
    FtpFire(OnStateChange, this);
}

void TCustomFtpCli::DisplayLastResponse() {
    TriggerDisplay("< " + FLastResponse);
}

void TCustomFtpCli::StateChange(TFtpState NewState) {
    if (FState != NewState) {
        FState = NewState;
        TriggerStateChange();
    }
}

void TCustomFtpCli::SetErrorMessage() {
    if (FErrorMessage.empty()) {
        FErrorMessage = FLastResponse;
    }
}

void TCustomFtpCli::NetFailure(const std::string& Words) {
    if (FErrorMessage.empty()) {
        FFailureText = Words;
    }
}

TFailurePlace TCustomFtpCli::ServerPlace() const {
    const bool proxy = FConnectionType == ftpProxy;
    return TFailurePlace{proxy ? FProxyServer : FHostName,
                         proxy && !FProxyPort.empty() ? FProxyPort : FPort,
                         proxy || FServerInUserName};
}

TFailurePlace TCustomFtpCli::ConnectPlace() const {
    const bool socks = FConnectionType == ftpSocks4 || FConnectionType == ftpSocks4A ||
                       FConnectionType == ftpSocks5;
    if (socks && !FSocksServer.empty()) {
        return TFailurePlace{FSocksServer, FSocksPort, true};
    }
    return ServerPlace();
}

TFailurePlace TCustomFtpCli::WaitedPlace() const {
    return FConnected ? ServerPlace() : ConnectPlace();
}

void TCustomFtpCli::HandleError(const std::string& Msg) {
    ++FErrorCount;
    FLastMisuse = Msg;
    if (OnError) {
        TriggerError(Msg);
        return;
    }
    throw FtpException(Msg);
}

bool TCustomFtpCli::CheckReady() {
    // Inside a sequence the passive reply leaves its own state for the steps after it.
    if (FState == ftpReady || FState == ftpInternalReady ||
        (FState == ftpPasvReady && FHighLevelFlag)) {
        return true;
    }
    HandleError("FTP component not ready");
    return false;
}

void TCustomFtpCli::HandleBackGroundException(const std::exception& E) {
    bool CanClose = true;
    if (OnBgException) {
        try {
            FtpFire(OnBgException, this, E, CanClose);
        } catch (...) {
            // A failing handler must not take the message loop down.
        }
    }
    if (!CanClose) {
        return;
    }
    // The running request ends as failed, saying why.
    if (!FRequestDoneFlag && FErrorMessage.empty()) {
        FErrorMessage = "426 " + FtpExceptionText(E);
    }
    try {
        AbortAsync();
    } catch (...) {
        // Nothing more can be done for the connection.
    }
}

void TCustomFtpCli::AbortAsync() {
    const TFtpState old = FState;
    const bool running = !FRequestDoneFlag;
    if (running) {
        // An aborted request did not succeed, whatever its replies said so far.
        FRequestResult = 426;
        FStatusCode = 426;
        if (FErrorMessage.empty()) {
            FErrorMessage = "426 Operation aborted.";
        }
    } else {
        FRequestResult = 0;
    }
    StateChange(ftpAbort);
    FLocalFile.Close();
    FLocalFile.DiscardDownload();
    if (old == ftpDnsLookup) {
        FControlSocket->CancelDnsLookup();
    }
    if (FControlSocket->State() != wsClosed) {
        FControlSocket->Close();
    }
    if (FDataSocket->State() != wsClosed) {
        FDataSocket->Close();
    }
    FLocalFile.Close();
    FConnected = false;
    // Nothing was left to report the end: it is reported here.
    if (!FRequestDoneFlag) {
        FNextRequest = nullptr;
        TriggerRequestDone(static_cast<TWord>(FRequestResult));
    }
    StateChange(ftpReady);
}

void TCustomFtpCli::SendCommand(const std::string& Cmd) {
    std::string command = Cmd;
    FtpFire(OnCommand, this, command);
    if (!FtpCommandIsSafe(command)) {
        const std::string refusal = "500 Command refused: it holds a line break or NUL character";
        TriggerDisplay("! " + refusal);
        FailRequest(500, refusal, 500);
        return;
    }
    TriggerDisplay("> " + FtpDisplayedCommand(command));
    if (FControlSocket->State() == wsConnected) {
        FControlSocket->SendStr(command + "\r\n");
    }
}

void TCustomFtpCli::ExecAsync(TFtpRequest RqType, TFtpFct Step, const std::string& Cmd,
                              std::initializer_list<int> Accepted, TFtpNextProc DoneAsync) {
    if (Cmd != "ABOR" && Cmd != "STAT" && Cmd != "QUIT") {
        if (!CheckReady()) {
            return;
        }
        if (!FConnected) {
            HandleError("FTP component not connected");
            return;
        }
    }
    // Only a request that starts touches the state of the one before.
    FFctPrv = Step;
    if (Step == ftpFctSize) {
        FSizeResult = 0;
    }
    if (!FHighLevelFlag) {
        FRequestType = RqType;
        // Inside a sequence the first failing reply of any step stays.
        FErrorMessage.clear();
        FFailureText.clear();
    }
    FAccepted.Set(Accepted);
    FRequestDoneFlag = false;
    FRequestResult = 0;
    FNext = &TCustomFtpCli::NextExecAsync;
    FDoneAsync = DoneAsync;
    FQuitting = Cmd == "QUIT";
    StateChange(ftpWaitingResponse);
    SendCommand(Cmd);
}

void TCustomFtpCli::RefuseReply() {
    FRequestResult = FStatusCode;
    SetErrorMessage();
}

bool TCustomFtpCli::FinalReply(int& Code) {
    DisplayLastResponse();
    bool final = false;
    if (!FtpReplyCode(FLastResponse, Code, final) || !final) {
        return false;  // a guard: only final lines come here
    }
    FStatusCode = Code;
    return true;
}

void TCustomFtpCli::NextExecAsync() {
    int code = 0;
    if (!FinalReply(code)) {
        return;
    }
    if (FAccepted.Accepts(code)) {
        FRequestResult = 0;
    } else {
        RefuseReply();
    }
    if (FPassive && code == 227) {
        StateChange(ftpPasvReady);
        FPasvResponse = FLastResponse;
    }
    ExtractMoreResults();
    if (FDoneAsync != nullptr) {
        CallNext(FDoneAsync);
    } else {
        TriggerRequestDone(static_cast<TWord>(FRequestResult));
    }
}

void TCustomFtpCli::ExtractMoreResults() {
    if (FRequestResult != 0) {
        return;
    }
    int code = 0;
    const std::size_t behind = FtpGetInteger(FLastResponse, 0, code);
    if (FFctPrv == ftpFctSize) {
        FtpGetInteger(FLastResponse, behind, FSizeResult);
    } else if (FFctPrv == ftpFctCwd || FFctPrv == ftpFctMkd || FFctPrv == ftpFctPwd ||
               FFctPrv == ftpFctCDup) {
        FDirResult = FtpGetQuotedString(FLastResponse, behind);
    }
}

void TCustomFtpCli::FailRequest(int Code, const std::string& Response, TWord Error) {
    FLastResponse = Response;
    FStatusCode = Code;
    FRequestResult = Code;
    SetErrorMessage();
    TriggerRequestDone(Error);
}

void TCustomFtpCli::UserAsync() {
    if (FUserName.empty()) {
        HandleError("UserName emtpy");
        return;
    }
    std::string command = "USER " + FUserName;
    if (FConnectionType == ftpProxy) {
        // The proxy learns the server from the user name.
        const bool standard = ::strcasecmp(FPort.c_str(), "ftp") == 0 || FPort == "21";
        command += "@" + FHostName + (standard ? "" : ":" + FPort);
    }
    ExecAsync(ftpUserAsync, ftpFctUser, command, {331, 230});
}

void TCustomFtpCli::PassAsync() {
    if (FPassWord.empty()) {
        HandleError("Password emtpy");
        return;
    }
    ExecAsync(ftpPassAsync, ftpFctPass, "PASS " + FPassWord, {230});
}

void TCustomFtpCli::CwdAsync() {
    if (FHostDirName.empty()) {
        HandleError("HostDirName emtpy");
        return;
    }
    ExecAsync(ftpCwdAsync, ftpFctCwd, "CWD " + FHostDirName, {200, 250, 257});
}

void TCustomFtpCli::PwdAsync() {
    ExecAsync(ftpPwdAsync, ftpFctPwd, "PWD", {250, 257});
}

void TCustomFtpCli::CDupAsync() {
    ExecAsync(ftpCDupAsync, ftpFctCDup, "CDUP", {250, 257});
}

void TCustomFtpCli::TypeSetAsync() {
    ExecAsync(ftpTypeSetAsync, ftpFctTypeSet, std::string("TYPE ") + FType, {200});
}

void TCustomFtpCli::TypeBinaryAsync() {
    SetBinary(true);
    TypeSetAsync();
}

void TCustomFtpCli::TypeAsciiAsync() {
    SetBinary(false);
    TypeSetAsync();
}

void TCustomFtpCli::SystAsync() {
    ExecAsync(ftpSystAsync, ftpFctSyst, "SYST", {215});
}

void TCustomFtpCli::SizeAsync() {
    ExecAsync(ftpSizeAsync, ftpFctSize, "SIZE " + FHostFileName, {213});
}

void TCustomFtpCli::MkdAsync() {
    ExecAsync(ftpMkdAsync, ftpFctMkd, "MKD " + FHostFileName, {250, 257});
}

void TCustomFtpCli::RmdAsync() {
    ExecAsync(ftpRmdAsync, ftpFctRmd, "RMD " + FHostFileName, {250, 257});
}

void TCustomFtpCli::DeleAsync() {
    ExecAsync(ftpDeleAsync, ftpFctDele, "DELE " + FHostFileName, {250, 257});
}

void TCustomFtpCli::RenFromAsync() {
    ExecAsync(ftpRenFromAsync, ftpFctRenFrom, "RNFR " + FHostFileName, {350});
}

void TCustomFtpCli::RenToAsync() {
    ExecAsync(ftpRenToAsync, ftpFctRenTo, "RNTO " + FLocalFileName, {200, 250, 257});
}

void TCustomFtpCli::AbortXferAsync() {
    ExecAsync(ftpAbortXferAsync, ftpFctAbortXfer, "ABOR", {});
}

void TCustomFtpCli::QuoteAsync() {
    ExecAsync(ftpQuoteAsync, ftpFctQuote, FLocalFileName, {});
}

void TCustomFtpCli::QuitAsync() {
    FLocalFile.Close();
    ExecAsync(ftpQuitAsync, ftpFctQuit, "QUIT", {221}, &TCustomFtpCli::DoneQuitAsync);
}

void TCustomFtpCli::DoneQuitAsync() {
    // The request ends when the connection has closed.
    if (FControlSocket->State() != wsClosed) {
        FControlSocket->Close();
    }
    if (!FRequestDoneFlag) {
        TriggerRequestDone(static_cast<TWord>(FRequestResult));
    }
}

void TCustomFtpCli::OpenAsync() {
    if (!CheckReady()) {
        return;
    }
    if (FConnected) {
        HandleError("FTP component already connected");
        return;
    }
    if (!FHighLevelFlag) {
        FRequestType = ftpOpenAsync;
        FErrorMessage.clear();
        FFailureText.clear();
    }
    FRequestDoneFlag = false;
    FReplies.Reset();
    FSocksErrorText.clear();
    FRequestResult = 0;
    FDnsResult.clear();
    FQuitting = false;
    StateChange(ftpDnsLookup);
    try {
        FControlSocket->DnsLookup(FConnectionType == ftpProxy ? FProxyServer : FHostName);
    } catch (const std::exception& E) {
        // No lookup was started (an empty or invalid name): the request ends as failed.
        if (!FRequestDoneFlag) {
            FailRequest(500, "500 " + FtpExceptionText(E), 500);
        }
    }
}

void TCustomFtpCli::ControlSocketDnsLookupDone(TWord Error) {
    if (Error != 0) {
        NetFailure(SocketFailureWords(ServerPlace(), Error));
        FailRequest(500, "500 " + FtpSocketErrorText(Error, FSocksErrorText), Error);
        return;
    }
    FDnsResult = FControlSocket->DnsResult();
    try {
        TWSocket& control = *FControlSocket;
        control.SetAddr(FDnsResult);
        control.SetLocalAddr(FLocalAddr);
        control.SetProto("tcp");
        control.SetPort(FConnectionType == ftpProxy && !FProxyPort.empty() ? FProxyPort : FPort);
        PrepareSocks(control);
        StateChange(ftpWaitingBanner);
        control.Connect();
    } catch (const std::exception& E) {
        FailRequest(500, "500 " + FtpExceptionText(E), 500);
        if (FControlSocket->State() != wsClosed) {
            FControlSocket->Close();
        }
        StateChange(ftpReady);
    }
}

void TCustomFtpCli::ControlSocketSessionConnected(TWord Error) {
    if (Error == 0) {
        FConnected = true;  // the banner comes next
        return;
    }
    FNextRequest = nullptr;
    NetFailure(ConnectFailureWords(ConnectPlace(), Error, FSocksErrorText));
    FailRequest(500, "500 " + FtpSocketErrorText(Error, FSocksErrorText), Error);
    if (FControlSocket->State() != wsClosed) {
        FControlSocket->Close();
    }
    StateChange(ftpReady);
}

void TCustomFtpCli::ControlSocketDataAvailable(TWord) {
    char buffer[FtpReplyLines::kBufferSize];
    const int length = FControlSocket->Receive(buffer, static_cast<int>(FReplies.Room()));
    if (length == 0) {
        FControlSocket->Close();
        return;
    }
    if (length < 0) {
        return;
    }
    FReplies.Append(buffer, static_cast<std::size_t>(length));
    std::string line;
    while (FReplies.NextLine(FOptions.Contains(ftpAcceptLF), line)) {
        FLastResponse = line;
        FtpFire(OnResponse, this);
        if (!JudgeLine()) {
            break;
        }
    }
}

// Judges the line in LastResponse by the state; false when the lines behind it are not
// to be read.
bool TCustomFtpCli::JudgeLine() {
    int code = 0;
    bool final = false;
    const bool numbered = FReplies.Judge(FLastResponse, code, final);
    switch (FState) {
        case ftpWaitingBanner:
            DisplayLastResponse();
            if (!numbered || !final) {
                return true;  // a line of a multi-line banner
            }
            FStatusCode = code;
            if (code != 220) {
                SetErrorMessage();
                FRequestResult = code;
                // The end is reported when the connection has closed.
                FControlSocket->Close();
                return false;
            }
            StateChange(ftpConnected);
            FtpFire(OnSessionConnected, this, TWord{0});
            if (FWhenConnected != nullptr) {
                CallNext(FWhenConnected);
            } else {
                TriggerRequestDone(0);
            }
            return true;
        case ftpWaitingResponse:
            if (!numbered || !final) {
                DisplayLastResponse();
                return true;
            }
            if (FNext == nullptr) {
                HandleError("Program error: FNext is nil");
                return true;
            }
            CallNext(FNext);
            return true;
        default:
            DisplayLastResponse();
            return true;
    }
}

void TCustomFtpCli::ControlConnectionDrop() {
    TWSocket& control = *FControlSocket;
    TSessionClosed closed = std::move(control.OnSessionClosed);
    control.OnSessionClosed = nullptr;
    if (control.State() != wsClosed) {
        control.Close();
    }
    control.OnSessionClosed = std::move(closed);
    if (FConnected) {
        FConnected = false;
        FtpFire(OnSessionClosed, this, TWord{0});
    }
}

void TCustomFtpCli::ControlSocketSessionClosed(TWord Error) {
    // A command still waiting for its reply, or a banner still to come, did not succeed,
    // whatever the replies before said. Only the QUIT may end so.
    const bool interrupted =
        !FQuitting && (FState == ftpWaitingBanner || FState == ftpWaitingResponse);
    if (FConnected) {
        FConnected = false;
        if (FState != ftpAbort) {
            StateChange(ftpNotConnected);
        }
        FtpFire(OnSessionClosed, this, Error);
    }
    if (FState != ftpAbort) {
        StateChange(ftpInternalReady);
    }
    if (Error != 0) {
        NetFailure(SocketFailureWords(ServerPlace(), Error));
        FLastResponse =
            "500 Control connection closed. " + FtpSocketErrorText(Error, FSocksErrorText);
        FStatusCode = 500;
        FRequestResult = 500;
        SetErrorMessage();
    } else if (interrupted && FRequestResult == 0) {
        FLastResponse = "500 Control connection closed.";
        FStatusCode = 500;
        FRequestResult = 500;
        SetErrorMessage();
    }
    TriggerRequestDone(static_cast<TWord>(FRequestResult));
}

void TCustomFtpCli::TriggerRequestDone(TWord Error) {
    if (FRequestDoneFlag) {
        return;
    }
    FRequestDoneFlag = true;
    // A sequence goes on after a step; after a failing step only while the control
    // connection is open, so that it can still quit.
    if (FNextRequest != nullptr && (Error == 0 || (FConnected && FState != ftpAbort))) {
        if (FState != ftpAbort && FState != ftpPasvReady) {
            StateChange(ftpInternalReady);
        }
        CallNext(FNextRequest);
        return;
    }
    StateChange(ftpReady);
    if (FDataSocket->State() != wsClosed) {
        FDataSocket->Close();
    }
    // A download that did not end well leaves the old file as it was.
    FLocalFile.Close();
    FLocalFile.DiscardDownload();
    if (FHighLevelFlag && FStatusCodeSave >= 0) {
        FLastResponse = FLastResponseSave;
        FStatusCode = FStatusCodeSave;
    }
    FHighLevelFlag = false;
    FNextRequest = nullptr;
    PostMessage(FWindowHandle, WM_FTP_REQUEST_DONE, 0, Error);
}

void TCustomFtpCli::HighLevelAsync(TFtpRequest RqType, TFtpFctSet Fcts) {
    if (FConnected && Fcts.Contains(ftpFctOpen)) {
        HandleError("FTP component already connected");
        return;
    }
    if (!CheckReady()) {
        return;
    }
    FLastResponseSave = FLastResponse;
    FStatusCodeSave = -1;
    FRequestType = RqType;
    FRequestResult = 0;
    FSteps.Start(Fcts);
    FFctPrv = ftpFctNone;
    FHighLevelResult = 0;
    FHighLevelFlag = true;
    FLastResponse.clear();
    FErrorMessage.clear();
    FFailureText.clear();
    FNextRequest = nullptr;
    FFirstStep = true;
    DoHighLevelAsync();
}

void TCustomFtpCli::DoHighLevelAsync() {
    if (FState == ftpAbort) {
        FSteps.Clear();
        FHighLevelResult = 426;
        FErrorMessage = "426 Operation aborted.";
    }
    FNextRequest = &TCustomFtpCli::DoHighLevelAsync;
    if (FRequestResult != 0) {
        // The step failed: a sequence that was to quit still quits.
        FHighLevelResult = FRequestResult;
        FSteps.StepFailed(FFctPrv);
    }
    ExtractMoreResults();

    for (TFtpFct step = FSteps.TakeNext(); step != ftpFctNone; step = FSteps.TakeNext()) {
        // A 230 to USER needs no password; a sequence without a folder stays where it is.
        if (step == ftpFctPass && FFctPrv == ftpFctUser && FStatusCode != 331) {
            continue;
        }
        if (step == ftpFctCwd && FHostDirName.empty()) {
            continue;
        }
        // A restart position holds only when the server took it.
        if (step == ftpFctGet && !(FFctPrv == ftpFctRest && FResumeAt >= 0 && FStatusCode == 350)) {
            FResumeAt = 0;
        }
        if (step == ftpFctQuit) {
            FLastResponseSave = FLastResponse;
            FStatusCodeSave = FStatusCode;
        }
        FFctPrv = step;
        StartStep(step);
        return;
    }
    FSteps.Clear();
    FNextRequest = nullptr;
    FRequestDoneFlag = false;
    FRequestResult = FHighLevelResult;
    TriggerRequestDone(static_cast<TWord>(FHighLevelResult));
}

void TCustomFtpCli::StartStep(TFtpFct Step) {
    const bool first = FFirstStep;
    FFirstStep = false;
    const int errors = FErrorCount;
    std::string misuse;
    try {
        StartStepRequest(Step);
    } catch (const FtpException& E) {
        if (first) {
            // Nothing started: the caller gets the misuse report.
            FHighLevelFlag = false;
            FNextRequest = nullptr;
            throw;
        }
        misuse = E.what();
    }
    if (misuse.empty() && FErrorCount != errors && FRequestDoneFlag) {
        misuse = FLastMisuse;  // reported through OnError
        if (first) {
            FHighLevelFlag = false;
            FNextRequest = nullptr;
            return;
        }
    }
    if (!misuse.empty()) {
        // A later step that cannot start ends the sequence as failed.
        FRequestDoneFlag = false;
        FailRequest(500, "500 " + misuse, 500);
    }
}

void TCustomFtpCli::StartStepRequest(TFtpFct Step) {
    switch (Step) {
        case ftpFctOpen:
            OpenAsync();
            break;
        case ftpFctUser:
            UserAsync();
            break;
        case ftpFctPass:
            PassAsync();
            break;
        case ftpFctCwd:
            CwdAsync();
            break;
        case ftpFctCDup:
            CDupAsync();
            break;
        case ftpFctTypeSet:
            TypeSetAsync();
            break;
        case ftpFctPort:
            PortAsync();
            break;
        case ftpFctRest:
            RestAsync();
            break;
        case ftpFctGet:
            ExecGetAsync();
            break;
        case ftpFctPut:
            ExecPutAsync();
            break;
        case ftpFctAppend:
            ExecAppendAsync();
            break;
        case ftpFctDir:
            ExecDirAsync();
            break;
        case ftpFctLs:
            ExecLsAsync();
            break;
        case ftpFctSyst:
            SystAsync();
            break;
        case ftpFctMkd:
            MkdAsync();
            break;
        case ftpFctRmd:
            RmdAsync();
            break;
        case ftpFctRenFrom:
            RenFromAsync();
            break;
        case ftpFctRenTo:
            RenToAsync();
            break;
        case ftpFctSize:
            SizeAsync();
            break;
        case ftpFctDele:
            DeleAsync();
            break;
        case ftpFctPwd:
            PwdAsync();
            break;
        case ftpFctAbortXfer:
            AbortXferAsync();
            break;
        case ftpFctQuote:
            QuoteAsync();
            break;
        case ftpFctQuit:
            QuitAsync();
            break;
        default:
            HandleError("Program error: unknown step");
            break;
    }
}

void TCustomFtpCli::ConnectAsync() {
    HighLevelAsync(ftpConnectAsync, {ftpFctOpen, ftpFctUser, ftpFctPass});
}

void TCustomFtpCli::SystemAsync() {
    HighLevelAsync(ftpSystemAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctSyst, ftpFctQuit});
}

void TCustomFtpCli::MkdirAsync() {
    HighLevelAsync(ftpMkdirAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctMkd, ftpFctQuit});
}

void TCustomFtpCli::RmdirAsync() {
    HighLevelAsync(ftpRmdirAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctRmd, ftpFctQuit});
}

void TCustomFtpCli::DeleteAsync() {
    HighLevelAsync(ftpDeleteAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctDele, ftpFctQuit});
}

void TCustomFtpCli::DoQuoteAsync() {
    HighLevelAsync(ftpDoQuoteAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctQuote, ftpFctQuit});
}

void TCustomFtpCli::RenameAsync() {
    HighLevelAsync(ftpRenameAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctRenFrom,
                                    ftpFctRenTo, ftpFctQuit});
}

// SIZE counts the bytes of a binary transfer; servers refuse it in ASCII mode.
void TCustomFtpCli::FileSizeAsync() {
    HighLevelAsync(ftpSizeAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                  ftpFctSize, ftpFctQuit});
}

void TCustomFtpCli::RenAsync() {
    HighLevelAsync(ftpRenAsync, {ftpFctRenFrom, ftpFctRenTo});
}

void TCustomFtpCli::ReceiveAsync() {
    HighLevelAsync(ftpReceiveAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                     ftpFctPort, ftpFctGet, ftpFctQuit});
}

void TCustomFtpCli::RestartGetAsync() {
    HighLevelAsync(ftpRestartGetAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet, ftpFctPort,
                    ftpFctRest, ftpFctGet, ftpFctQuit});
}

void TCustomFtpCli::TransmitAsync() {
    HighLevelAsync(ftpTransmitAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                      ftpFctPort, ftpFctPut, ftpFctQuit});
}

void TCustomFtpCli::RestartPutAsync() {
    HighLevelAsync(ftpRestartPutAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet, ftpFctPort,
                    ftpFctRest, ftpFctPut, ftpFctQuit});
}

void TCustomFtpCli::AppendFileAsync() {
    HighLevelAsync(ftpTransmitAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                      ftpFctPort, ftpFctAppend, ftpFctQuit});
}

void TCustomFtpCli::DirectoryAsync() {
    HighLevelAsync(ftpDirectoryAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctPort,
                                       ftpFctDir, ftpFctQuit});
}

void TCustomFtpCli::ListAsync() {
    HighLevelAsync(ftpListAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctPort,
                                  ftpFctLs, ftpFctQuit});
}

void TCustomFtpCli::GetAsync() {
    HighLevelAsync(ftpGetAsync, {ftpFctPort, ftpFctGet});
}

void TCustomFtpCli::RestGetAsync() {
    HighLevelAsync(ftpRestGetAsync, {ftpFctPort, ftpFctRest, ftpFctGet});
}

void TCustomFtpCli::PutAsync() {
    HighLevelAsync(ftpPutAsync, {ftpFctPort, ftpFctPut});
}

void TCustomFtpCli::RestPutAsync() {
    HighLevelAsync(ftpRestPutAsync, {ftpFctPort, ftpFctRest, ftpFctPut});
}

void TCustomFtpCli::AppendAsync() {
    HighLevelAsync(ftpAppendAsync, {ftpFctPort, ftpFctAppend});
}

void TCustomFtpCli::DirAsync() {
    HighLevelAsync(ftpDirAsync, {ftpFctPort, ftpFctDir});
}

void TCustomFtpCli::LsAsync() {
    HighLevelAsync(ftpLsAsync, {ftpFctPort, ftpFctLs});
}

TDataAvailable TCustomFtpCli::DataHandler(void (TCustomFtpCli::*Handler)(TWord)) {
    return [this, Handler](TObject*, TWord Error) { Guarded([&] { (this->*Handler)(Error); }); };
}

void TCustomFtpCli::PortAsync() {
    TWSocket& data = *FDataSocket;
    FDataConnection->Reset();
    std::string command = "PASV";
    if (!FPassive) {
        if (FSteps.Contains(ftpFctGet) || FSteps.Contains(ftpFctDir) || FSteps.Contains(ftpFctLs)) {
            data.OnSessionAvailable = DataHandler(&TCustomFtpCli::DataSocketGetSessionAvailable);
        } else if (FSteps.Contains(ftpFctPut) || FSteps.Contains(ftpFctAppend)) {
            data.OnSessionAvailable = DataHandler(&TCustomFtpCli::DataSocketPutSessionAvailable);
        }
        command = FDataConnection->Listen();
    }
    FByteCount = 0;
    ExecAsync(ftpPortAsync, ftpFctPort, command, {200, 227});
}

bool TCustomFtpCli::PassiveAddress(std::string& Addr, std::uint16_t& Port) {
    std::string named;
    if (!FtpPasvAddress(FPasvResponse, named, Port)) {
        return false;
    }
    // The reply's address is not trusted: a server could send the client to any other
    // host. The data connection goes where the control connection went (through a SOCKS
    // server: its target), which also serves servers that name an inner address.
    Addr = FDnsResult;
    if (named != Addr) {
        TriggerDisplay("! Passive reply names " + named + "; data connection goes to " + Addr);
    }
    return true;
}

TSocket TCustomFtpCli::AcceptDataConnection() {
    std::string refused;
    const TSocket accepted = FDataConnection->Accept(refused);
    if (!refused.empty()) {
        TriggerDisplay("! Data connection from " + refused + " refused");
    }
    return accepted;
}

bool TCustomFtpCli::ConnectPassive(TSessionConnected Connected, int FailCode) {
    std::string address;
    std::uint16_t port = 0;
    if (!PassiveAddress(address, port)) {
        TransferFailed(
            FailCode, std::to_string(FailCode) + " Unreadable passive reply: " + FPasvResponse, "");
        return false;
    }
    TWSocket& data = *FDataSocket;
    try {
        FDataConnection->PrepareConnect(address, port, FLocalAddr, std::move(Connected));
        PrepareSocks(data);
        FSocksErrorText.clear();
        data.Connect();
    } catch (const std::exception& E) {
        TransferFailed(FailCode, std::to_string(FailCode) + " " + FtpExceptionText(E), "");
        return false;
    }
    return true;
}

void TCustomFtpCli::RestAsync() {
    if (FRequestType != ftpRestPutAsync && FRequestType != ftpRestartPutAsync &&
        !FOptions.Contains(ftpNoAutoResumeAt)) {
        FResumeAt = FtpLocalFileSize(FLocalFileName);
    }
    if (FResumeAt <= 0) {
        // Nothing to resume: the step ends at once and the sequence goes on.
        FFctPrv = ftpFctRest;
        FRequestDoneFlag = false;
        FNext = &TCustomFtpCli::NextExecAsync;
        FDoneAsync = nullptr;
        TriggerRequestDone(0);
        return;
    }
    ExecAsync(ftpRestAsync, ftpFctRest, "REST " + std::to_string(FResumeAt), {});
}

void TCustomFtpCli::SetConnectionType(TFtpConnectionType Value) {
    if (FConnected) {
        HandleError("FTP component connected");
        return;
    }
    switch (Value) {
        case ftpProxy:
        case ftpSocks4:
        case ftpSocks4A:
        case ftpSocks5:
            FConnectionType = Value;
            FPassive = true;  // no data port can be offered through them
            break;
        default:
            FConnectionType = ftpDirect;
            break;
    }
}

void TCustomFtpCli::SetPassive(bool Value) {
    FPassive = FConnectionType == ftpDirect ? Value : true;
}

// A socket reaches its peer through the SOCKS server only with a SOCKS connection type;
// the socket forgets the server at every close, so it is given again before each connect.
void TCustomFtpCli::PrepareSocks(TWSocket& Socket) {
    const bool socks = FConnectionType == ftpSocks4 || FConnectionType == ftpSocks4A ||
                       FConnectionType == ftpSocks5;
    if (!socks) {
        Socket.SetSocksServer("");
        Socket.SetSocksAuthentication(socksNoAuthentication);
        return;
    }
    Socket.SetSocksServer(FSocksServer);
    Socket.SetSocksPort(FSocksPort);
    Socket.SetSocksLevel(FConnectionType == ftpSocks4    ? "4"
                         : FConnectionType == ftpSocks4A ? "4A"
                                                         : "5");
    // With a user name both methods are offered, so that a server needing no login
    // takes the connection too.
    Socket.SetSocksAuthentication(FSocksUserCode.empty() ? socksNoAuthentication
                                                         : socksAuthenticateUsercode);
    Socket.SetSocksUsercode(FSocksUserCode);
    Socket.SetSocksPassword(FSocksPassword);
}

TFtpShareMode TCustomFtpCli::ShareMode() const {
    switch (FShareMode) {
        case kShareCompat:
            return ftpShareCompat;
        case kShareDenyWrite:
            return ftpShareDenyWrite;
        case kShareDenyRead:
            return ftpShareDenyRead;
        case kShareDenyNone:
            return ftpShareDenyNone;
        default:
            return ftpShareExclusive;
    }
}

void TCustomFtpCli::SetShareMode(TFtpShareMode Value) {
    static constexpr std::uint16_t kFlags[] = {kShareCompat, kShareExclusive, kShareDenyWrite,
                                               kShareDenyRead, kShareDenyNone};
    const auto index = static_cast<std::size_t>(Value);
    FShareMode = index < std::size(kFlags) ? kFlags[index] : kShareExclusive;
}

void TCustomFtpCli::SetDisplayFileMode(int Value) {
    FDisplayFileMode = Value == ftpBinary ? ftpBinary : ftpLineByLine;
}

void TCustomFtpCli::SetLocalFileName(const std::string& Value) {
    FLocalFileName = Value;
    if (!Value.empty()) {
        FLocalFile.ForgetCallerStream();
    }
}

void TCustomFtpCli::SetLocalStream(TFtpStream* Value) {
    FLocalFile.SetCallerStream(Value);
    if (Value != nullptr) {
        FLocalFileName.clear();
    }
}

// A local failure of the transfer: the transfer goes on to its end, which then fails
// with this reply of ours, whatever the server says.
void TCustomFtpCli::DataFailure(int Code, const std::string& Reply) {
    if (FDataFailure.empty()) {
        FDataFailure = std::to_string(Code) + " " + Reply;
    }
}

// The transfer ends at once as failed: Reply, when given, is the failing reply.
void TCustomFtpCli::TransferFailed(int Code, const std::string& Reply, const std::string& Shown) {
    if (!Reply.empty()) {
        FLastResponse = Reply;
        FStatusCode = Code;
    }
    SetErrorMessage();
    FNext = nullptr;
    if (FDataSocket->State() != wsClosed) {
        FDataSocket->Close();
    }
    FLocalFile.Close();
    FLocalFile.DiscardDownload();
    FResumeAt = 0;
    if (!Shown.empty()) {
        TriggerDisplay(Shown);
    }
    FRequestResult = Code;
    TriggerRequestDone(static_cast<TWord>(Code));
}

// Both the final reply and the closing of the data connection must have come.
void TCustomFtpCli::TransferCheckDone(bool DataClosed) {
    if (!FReplyReceived || !DataClosed || FRequestDoneFlag) {
        return;
    }
    TransfertStats();
    FResumeAt = 0;
    FRequestResult = FTransferResult;
    if (FRequestResult != 0 && FErrorMessage.empty()) {
        FErrorMessage = "550 Data connection closed with error #" + std::to_string(FTransferResult);
    }
    if (FRequestResult == 0 && !FDataFailure.empty()) {
        FLastResponse = FDataFailure;
        FtpGetInteger(FDataFailure, 0, FStatusCode);
        FRequestResult = FStatusCode;
        SetErrorMessage();
    }
    if (FRequestResult == 0 && !FLocalFile.CommitDownload()) {
        FLastResponse = "550 Unable to write local file " + FLocalFileName;
        FStatusCode = 550;
        FRequestResult = 550;
        SetErrorMessage();
    }
    FLocalFile.DiscardDownload();
    TriggerRequestDone(static_cast<TWord>(FRequestResult));
}

bool TCustomFtpCli::Progress() {
    bool abort = false;
    FtpFire(OnProgress, this, FByteCount + FResumeAt, abort);
    if (!abort) {
        return true;
    }
    TriggerDisplay("! Abort requested");
    DataFailure(426, "Abort requested");
    FDataSocket->Close();
    return false;
}

void TCustomFtpCli::TransfertStats() {
    FStopTime = FtpTickCount();
    TriggerDisplay("! " + FtpTransferStatsText(FByteCount, FStartTime, FStopTime));
}

void TCustomFtpCli::WMFtpSendData(TMessage&) {
    FStartTime = FtpTickCount();
    DataSocketPutDataSent(0);
}

void TCustomFtpCli::ExecGetAsync() {
    DoGetAsync(ftpGetAsync);
}

void TCustomFtpCli::ExecDirAsync() {
    DoGetAsync(ftpDirAsync);
}

void TCustomFtpCli::ExecLsAsync() {
    DoGetAsync(ftpLsAsync);
}

void TCustomFtpCli::DoGetAsync(TFtpRequest RqType) {
    const std::string word = RqType == ftpDirAsync  ? "LIST"
                             : RqType == ftpLsAsync ? "NLST"
                                                    : "RETR";
    if (!FConnected) {
        HandleError(word + ": not connected");
        return;
    }
    if (FLocalFileName.empty() && !FDisplayFileFlag && !FLocalFile.CallerStream()) {
        HandleError("LocalFileName empty");
        return;
    }
    if (!FHighLevelFlag) {
        FRequestType = RqType;
    }
    FDataCommand = word;
    FReplyReceived = false;
    FDataClosedGet = false;
    FRequestDoneFlag = false;
    FRequestResult = 0;
    FByteCount = 0;
    FTransferResult = 0;
    FDataFailure.clear();
    FListing.Clear();
    FDataSocket->OnSessionAvailable = DataHandler(&TCustomFtpCli::DataSocketGetSessionAvailable);
    if (!OpenDownload()) {
        TransferFailed(550, "Unable to open local file " + FLocalFileName, "");
        return;
    }
    if (FPassive &&
        !ConnectPassive(DataHandler(&TCustomFtpCli::DataSocketGetSessionConnected), 550)) {
        return;
    }
    // Passive: the command goes without waiting for the data connection.
    StateChange(ftpWaitingResponse);
    FNext = &TCustomFtpCli::Next1GetAsync;
    SendCommand(FHostFileName.empty() ? word : word + " " + FHostFileName);
}

bool TCustomFtpCli::OpenDownload() {
    return FLocalFile.OpenDownload(FLocalFileName, FShareMode, FResumeAt, FDisplayFileFlag);
}

void TCustomFtpCli::DataSocketGetSessionAvailable(TWord) {
    const TSocket accepted = AcceptDataConnection();
    if (accepted == INVALID_SOCKET) {
        return;
    }
    FDataConnection->Adopt(accepted, DataHandler(&TCustomFtpCli::DataSocketGetSessionClosed),
                           DataHandler(&TCustomFtpCli::DataSocketGetDataAvailable), nullptr);
    FStartTime = FtpTickCount();
}

void TCustomFtpCli::DataSocketGetSessionConnected(TWord Error) {
    TWSocket& data = *FDataSocket;
    data.OnSessionClosed = DataHandler(&TCustomFtpCli::DataSocketGetSessionClosed);
    data.OnDataAvailable = DataHandler(&TCustomFtpCli::DataSocketGetDataAvailable);
    data.OnDataSent = nullptr;
    FStartTime = FtpTickCount();
    if (Error != 0) {
        // The command went without waiting for this connection, so its reply is still to
        // come and would be taken for the reply to the next command: the control connection
        // goes too, and the next request must connect again.
        if (FNext != nullptr && !FReplyReceived) {
            ControlConnectionDrop();
        }
        TransferFailed(550, FtpDataConnectionFailure(Error, FSocksErrorText), "");
    }
}

// Large chunks, a few per notice: enough to keep up with a fast server in few system calls,
// few enough that the thread's other events run between notices.
void TCustomFtpCli::DataSocketGetDataAvailable(TWord) {
    TWSocket& data = *FDataSocket;
    FDataBuffer.resize(kDataChunk);
    char* const buffer = FDataBuffer.data();
    for (int chunk = 0; chunk < kChunksPerNotice; ++chunk) {
        if (!Progress()) {
            return;
        }
        const int count = data.Receive(buffer, kDataChunk);
        if (count > 0) {
            FByteCount += count;
            TFtpStream* const local = FLocalFile.Stream();
            if (local != nullptr && !local->Write(buffer, count)) {
                TriggerDisplay("! Error writing local file");
                DataFailure(550, "Error writing local file " + FLocalFileName);
                data.Shutdown(2);
                return;
            }
            if (FDisplayFileFlag) {
                ShowListing(buffer, count, false);
            }
            if (count < kDataChunk) {
                // The system holds no more for now: what came is reported at once.
                Progress();
                return;
            }
            continue;
        }
        if (count < 0 && data.State() == wsConnected && data.LastError() != WSAEWOULDBLOCK) {
            TriggerDisplay("! Data: Receive error " + std::to_string(data.LastError()));
            DataFailure(550, "Data: Receive error " + std::to_string(data.LastError()));
            data.Shutdown(2);
        }
        return;
    }
}

void TCustomFtpCli::ShowListing(const char* Data, int Len, bool Last) {
    if (FDisplayFileMode == ftpBinary) {
        if (Len > 0) {
            TriggerDisplayFile(std::string(Data, static_cast<std::size_t>(Len)));
        }
        return;
    }
    FListing.Take(Data, Len, Last, [this](const std::string& Line) { TriggerDisplayFile(Line); });
}

void TCustomFtpCli::DataSocketGetSessionClosed(TWord Error) {
    if (FDisplayFileFlag) {
        ShowListing(nullptr, 0, true);
    }
    FLocalFile.Close();
    FDataClosedGet = true;
    FTransferResult = Error;
    TransferCheckDone(FDataClosedGet);
}

void TCustomFtpCli::Next1GetAsync() {
    int code = 0;
    if (!FinalReply(code)) {
        return;
    }
    if ((code >= 150 && code <= 159) || code == 125) {
        FNext = &TCustomFtpCli::Next2GetAsync;
        return;
    }
    TransferFailed(code, "", "");
}

void TCustomFtpCli::Next2GetAsync() {
    int code = 0;
    if (!FinalReply(code)) {
        return;
    }
    if (code == 125 || code == 226 || code == 250) {
        FReplyReceived = true;
        TransferCheckDone(FDataClosedGet);
        return;
    }
    TransferFailed(code, "", "! RETR/LIST/NLST Failed");
}

void TCustomFtpCli::ExecPutAsync() {
    FAppendFlag = false;
    FRequestType = ftpPutAsync;
    DoPutAppendAsync();
}

void TCustomFtpCli::ExecAppendAsync() {
    FAppendFlag = true;
    FRequestType = ftpAppendAsync;
    DoPutAppendAsync();
}

void TCustomFtpCli::DoPutAppendAsync() {
    if (!FConnected) {
        HandleError("STOR/APPE: not connected");
        return;
    }
    if (!FLocalFile.CallerStream() && FLocalFileName.empty()) {
        HandleError("LocalFileName empty");
        return;
    }
    FReplyReceived = false;
    FDataClosedPut = false;
    FRequestDoneFlag = false;
    FRequestResult = 0;
    // A server may connect to the data port as soon as it gets PORT, before this step.
    FPutSessionOpened = !FPassive && FDataSocket->State() == wsConnected;
    FStorAnswerRcvd = false;
    FStartTime = 0;
    FByteCount = 0;
    FTransferResult = 0;
    FDataFailure.clear();
    bool cancel = false;
    TriggerReadyToTransmit(cancel);
    if (cancel) {
        const std::string reply = "426 Transmit cancelled by application";
        TransferFailed(426, reply, "! " + reply);
        return;
    }
    FDataSocket->OnSessionAvailable = DataHandler(&TCustomFtpCli::DataSocketPutSessionAvailable);
    FEof = false;
    if (!FLocalFile.OpenUpload(FLocalFileName, FShareMode, FResumeAt)) {
        const std::string reply = "426 Unable to open local file " + FLocalFileName;
        TransferFailed(426, reply, "! " + reply);
        return;
    }
    if (FPassive) {
        // The command waits for the data connection.
        ConnectPassive(DataHandler(&TCustomFtpCli::DataSocketPutSessionConnected), 426);
        return;
    }
    SendStoreCommand();
}

void TCustomFtpCli::SendStoreCommand() {
    StateChange(ftpWaitingResponse);
    FNext = &TCustomFtpCli::Next1PutAsync;
    SendCommand((FAppendFlag ? "APPE " : "STOR ") + FHostFileName);
}

void TCustomFtpCli::DataSocketPutSessionConnected(TWord Error) {
    TWSocket& data = *FDataSocket;
    data.OnSessionClosed = DataHandler(&TCustomFtpCli::DataSocketPutSessionClosed);
    data.OnDataAvailable = nullptr;
    data.OnDataSent = nullptr;
    FPutSessionOpened = true;
    FStartTime = FtpTickCount();
    if (Error != 0) {
        TransferFailed(550, FtpDataConnectionFailure(Error, FSocksErrorText), "");
        return;
    }
    SendStoreCommand();
}

void TCustomFtpCli::DataSocketPutSessionAvailable(TWord) {
    const TSocket accepted = AcceptDataConnection();
    if (accepted == INVALID_SOCKET) {
        return;
    }
    FDataConnection->Adopt(accepted, DataHandler(&TCustomFtpCli::DataSocketPutSessionClosed),
                           DataHandler(&TCustomFtpCli::DataSocketPutDataAvailable),
                           DataHandler(&TCustomFtpCli::DataSocketPutDataSent));
    TWSocket& data = *FDataSocket;
    int size = 0;
    int length = sizeof size;
    if (WSocket_getsockopt(data.HSocket(), WSOCK_SOL_SOCKET, WSOCK_SO_SNDBUF, &size, &length) ==
        SOCKET_ERROR) {
        HandleError("winsock.getsockopt(SO_SNDBUF) failed");
        return;
    }
    data.SetLingerOnOff(wsLingerOff);
    data.SetLingerTimeout(10);
    FPutSessionOpened = true;
    if (FStorAnswerRcvd && FStartTime == 0) {
        PostMessage(FWindowHandle, WM_FTP_SENDDATA, 0, 0);
    }
}

void TCustomFtpCli::DataSocketPutDataAvailable(TWord) {
    char scratch[2048];
    FDataSocket->Receive(scratch, sizeof scratch);
}

// The send step: at the start and after each chunk has left.
void TCustomFtpCli::DataSocketPutDataSent(TWord Error) {
    TFtpStream* const local = FLocalFile.Stream();
    if (local == nullptr || !Progress()) {
        return;
    }
    TWSocket& data = *FDataSocket;
    if (Error != 0) {
        TriggerDisplay("! Error #" + std::to_string(Error) + " sending data");
        DataFailure(426, "Error #" + std::to_string(Error) + " sending data");
        data.Close();
        return;
    }
    if (FEof || !FStorAnswerRcvd || !FPutSessionOpened || data.State() != wsConnected) {
        return;
    }
    FDataBuffer.resize(kDataChunk);
    const int count = FLocalFile.Stream()->Read(FDataBuffer.data(), kDataChunk);
    if (count > 0) {
        FByteCount += count;
        data.Send(FDataBuffer.data(), count);
    } else if (count == 0) {
        // All has been handed to the system: a graceful close delivers it.
        FEof = true;
        data.CloseDelayed();
    } else {
        TriggerDisplay("! Error reading file");
        DataFailure(426, "Error reading file " + FLocalFileName);
        data.Close();
    }
}

void TCustomFtpCli::Next1PutAsync() {
    int code = 0;
    if (!FinalReply(code)) {
        return;
    }
    if (code != 150 && code != 125) {
        TransferFailed(code, "", "");
        return;
    }
    FStorAnswerRcvd = true;
    FNext = &TCustomFtpCli::Next2PutAsync;
    if (FPassive) {
        FDataSocket->OnDataSent = DataHandler(&TCustomFtpCli::DataSocketPutDataSent);
        DataSocketPutDataSent(0);
    } else if (FPutSessionOpened && FStartTime == 0) {
        PostMessage(FWindowHandle, WM_FTP_SENDDATA, 0, 0);
    }
}

void TCustomFtpCli::Next2PutAsync() {
    int code = 0;
    if (!FinalReply(code)) {
        return;
    }
    if (code == 226 || code == 250) {
        FReplyReceived = true;
        TransferCheckDone(FDataClosedPut);
        return;
    }
    TransferFailed(code, "", "! STOR Failed");
}

void TCustomFtpCli::DataSocketPutSessionClosed(TWord Error) {
    FLocalFile.Close();
    FDataClosedPut = true;
    FTransferResult = Error;
    TransferCheckDone(FDataClosedPut);
}

}  // namespace vantorell::transport
