// The HTTP client: its object, window and events; the request side (lookup, connection,
// request header, a POST body, redirections); the response side (header lines and fields,
// the document, the end of a response however it comes); and the blocking requests.

#include "transport/HttpProt/HttpCli.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>

#include "platform/eventloop/EventLoop.h"
#include "transport/HttpProt/DocName.h"
#include "transport/HttpProt/FireEvent.h"
#include "transport/HttpProt/Redirection.h"
#include "transport/HttpProt/RequestHeader.h"
#include "transport/HttpProt/ResponseHeader.h"
#include "transport/HttpProt/UrlRoutines.h"
#include "transport/WSocket/LongestWait.h"
#include "transport/WSocket/SocketErrors.h"
#include "transport/WSocket/SocksNegotiation.h"

namespace vantorell::transport {
namespace {

// While it lives, the socket raises its errors instead of reporting them through
// OnError, so that the step that started an operation sees its failure.
class RaisingSocketErrors {
public:
    // Saves the handler and clears it, so the socket has nowhere to report. The destructor puts
    // the saved handler back, also when the guarded call throws.
    explicit RaisingSocketErrors(TWSocket& socket) : socket_(socket), saved_(socket.OnError) {
        socket_.OnError = nullptr;
    }
    ~RaisingSocketErrors() { socket_.OnError = saved_; }
    // A copy would put the saved handler back a second time, from its own destructor.
    RaisingSocketErrors(const RaisingSocketErrors&) = delete;
    RaisingSocketErrors& operator=(const RaisingSocketErrors&) = delete;

private:
    TWSocket& socket_;
    TNotifyEvent saved_;
};

// Bytes from the stream's position to its end; -1 when the stream cannot tell.
std::int64_t RemainingSize(std::istream& stream) {
    const auto position = stream.tellg();
    // A stream that cannot tell its position (tellg gives -1) cannot be sized.
    if (position < 0) {
        return -1;
    }
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    // The read position goes back to where it was, so posting starts there and not at the stream's
    // start.
    stream.seekg(position);
    if (end < 0 || !stream) {
        // Drops the failure flags the seek left, so later reads are not blocked. For example, a
        // 100-byte stream read up to 40 gives 60.
        stream.clear();
        return -1;
    }
    return static_cast<std::int64_t>(end - position);
}

std::string Extension(const std::string& name) {
    // Takes the text from the last dot on, lowered: "Report.EXE" gives ".exe" and a name without a
    // dot gives an empty string. A dot in a directory part counts too.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerCase(name.substr(dot));
}

bool StartsWithHtmlTag(const std::string& line) {
    // Only the first six characters are compared, without case: "<HTML><head>" matches, while "
    // <html>" and "<html lang=x>" do not.
    return line.size() >= 6 && LowerCase(line.substr(0, 6)) == "<html>";
}

}  // namespace

// The window is made first, so posted messages have a target. If the socket cannot be made, the
// window is released before the exception goes on.
THttpCli::THttpCli() {
    HTTPCliAllocateHWnd();
    try {
        FCtrlSocket = std::make_unique<TWSocket>();
    } catch (...) {
        HTTPCliDeallocateHWnd();  // no destructor runs for a client never made
        throw;
    }
    TWSocket& socket = *FCtrlSocket;
    // Each socket event reaches a member through a lambda that captures this, which is why the
    // destructor detaches them all before the socket goes.
    socket.OnSessionClosed = [this](TObject* S, TWord E) { SocketSessionClosed(S, E); };
    socket.OnDataAvailable = [this](TObject* S, TWord E) { SocketDataAvailable(S, E); };
    socket.OnSessionConnected = [this](TObject* S, TWord E) { SocketSessionConnected(S, E); };
    socket.OnDataSent = [this](TObject* S, TWord E) { SocketDataSent(S, E); };
    socket.OnDnsLookupDone = [this](TObject* S, TWord E) { SocketDNSLookupDone(S, E); };
    // The SOCKS text is kept for ConnectFailureText and the failure words before the event is
    // passed on.
    socket.OnSocksError = [this](TObject* S, int Error, const std::string& Msg) {
        FSocksErrorText = Msg;
        FireEvent(OnSocksError, S, Error, Msg);
    };
    socket.OnSocksConnected = [this](TObject* S, TWord Error) {
        FireEvent(OnSocksConnected, S, Error);
    };
    // Socket errors reach users as OnSocketError, with the client and not the socket as sender.
    socket.OnError = [this](TObject*) { FireEvent(OnSocketError, this); };
    // httpReady lets the client accept its first request.
    FState = httpReady;
    FLocalAddr = "0.0.0.0";
}

THttpCli::~THttpCli() {
    // Nothing the socket reports while it goes may reach a client that is going.
    TWSocket& socket = *FCtrlSocket;
    socket.OnSessionClosed = nullptr;
    socket.OnDataAvailable = nullptr;
    socket.OnSessionConnected = nullptr;
    socket.OnDataSent = nullptr;
    socket.OnDnsLookupDone = nullptr;
    socket.OnSocksError = nullptr;
    socket.OnSocksConnected = nullptr;
    socket.OnError = nullptr;
    FCtrlSocket.reset();
    HTTPCliDeallocateHWnd();
}

void THttpCli::HTTPCliAllocateHWnd() {
    // Posted request-done, ready and login messages arrive through WndProc after the call that
    // posted them has returned.
    FWindowHandle = AllocateHWnd([this](TMessage& MsgRec) { WndProc(MsgRec); });
}

void THttpCli::HTTPCliDeallocateHWnd() {
    // Does nothing when no window is held and clears the handle, so a second call does nothing
    // either.
    if (FWindowHandle != nullptr) {
        DeallocateHWnd(FWindowHandle);
        FWindowHandle = nullptr;
    }
}

void THttpCli::WndProc(TMessage& MsgRec) {
    switch (MsgRec.Msg) {
        case WM_HTTP_REQUEST_DONE:
            WMHttpRequestDone(MsgRec);
            break;
        case WM_HTTP_SET_READY:
            WMHttpSetReady(MsgRec);
            break;
        case WM_HTTP_LOGIN:
            WMHttpLogin(MsgRec);
            break;
        default:
            // Any other message is answered with 0.
            MsgRec.Result = 0;
            break;
    }
}

// The request type and error word travel with the message, so that a request started
// from an earlier handler does not change what this one reports.
void THttpCli::WMHttpRequestDone(TMessage& msg) {
    FireEvent(OnRequestDone, this, static_cast<THttpRequest>(msg.WParam),
              static_cast<TWord>(msg.LParam));
}

// Messages of an earlier request (ended by Abort) are not this one's.
void THttpCli::WMHttpSetReady(TMessage& msg) {
    // FGeneration grows with each new request and each abort, so a ready message posted before
    // either of them is ignored.
    if (msg.WParam == FGeneration) {
        StateChange(httpReady);
    }
}

void THttpCli::WMHttpLogin(TMessage& msg) {
    // A login is also skipped when the client is already ready.
    if (msg.WParam == FGeneration && FState != httpReady) {
        Login();
    }
}

void THttpCli::SetReady() {
    // The state becomes ready only later, from the message loop, so handlers still running in the
    // current call see the request as busy.
    PostMessage(FWindowHandle, WM_HTTP_SET_READY, FGeneration, 0);
}

void THttpCli::TriggerRequestDone() {
    PostMessage(FWindowHandle, WM_HTTP_REQUEST_DONE, static_cast<WPARAM>(FRequestType),
                static_cast<LPARAM>(FRequestDoneError));
}

void THttpCli::StateChange(THttpState NewState) {
    // A change to the same state fires nothing. Entering httpReady also posts the request-done
    // message, with FRequestType and FRequestDoneError as they are at that moment.
    if (FState == NewState) {
        return;
    }
    FState = NewState;
    TriggerStateChange();
    if (NewState == httpReady) {
        TriggerRequestDone();
    }
}

void THttpCli::SetMultiThreaded(bool Value) {
    // The flag is kept here and handed on to the socket.
    FMultiThreaded = Value;
    FCtrlSocket->SetMultiThreaded(Value);
}

void THttpCli::SetSocksServer(const std::string& Value) {
    FSocks.SetServer(*FCtrlSocket, Value);
}

void THttpCli::SetSocksLevel(const std::string& Value) {
    FSocks.SetLevel(*FCtrlSocket, Value);
}

void THttpCli::SetSocksPort(const std::string& Value) {
    FSocks.SetPort(*FCtrlSocket, Value);
}

void THttpCli::ApplySocksSettings() {
    // Called right before each connect, so the socket gets the settings FSocks holds at that
    // moment.
    FSocks.ApplyTo(*FCtrlSocket);
}

void THttpCli::AdjustDocName() {
    FDocName = transport::AdjustDocName(FDocName);
}

void THttpCli::TriggerStateChange() {
    FireEvent(OnStateChange, this);
}

void THttpCli::TriggerCookie(const std::string& Data, bool& Accept) {
    FireEvent(OnCookie, this, Data, Accept);
}

void THttpCli::TriggerSessionConnected() {
    FireEvent(OnSessionConnected, this);
}

void THttpCli::TriggerBeforeHeaderSend(const std::string& Method,
                                       std::vector<std::string>& Headers) {
    FireEvent(OnBeforeHeaderSend, this, Method, Headers);
}

void THttpCli::TriggerRequestHeaderBegin() {
    FireEvent(OnRequestHeaderBegin, this);
}

void THttpCli::TriggerRequestHeaderEnd() {
    FireEvent(OnRequestHeaderEnd, this);
}

void THttpCli::TriggerHeaderBegin() {
    // FHeaderFlag marks a header that began but has not ended, so SessionClosedInHeader can close
    // it with a matching OnHeaderEnd.
    FHeaderFlag = true;
    FireEvent(OnHeaderBegin, this);
}

void THttpCli::TriggerHeaderEnd() {
    FHeaderFlag = false;
    FireEvent(OnHeaderEnd, this);
}

void THttpCli::TriggerDocBegin() {
    FireEvent(OnDocBegin, this);
}

void THttpCli::TriggerDocData(const void* Data, int Len) {
    FireEvent(OnDocData, this, Data, Len);
}

void THttpCli::TriggerDocEnd() {
    FireEvent(OnDocEnd, this);
}

void THttpCli::TriggerSendBegin() {
    FireEvent(OnSendBegin, this);
}

void THttpCli::TriggerSendData(const void* Data, int Len) {
    FireEvent(OnSendData, this, Data, Len);
}

void THttpCli::TriggerSendEnd() {
    FireEvent(OnSendEnd, this);
}

void THttpCli::Get() {
    // The blocking requests start the asynchronous one and then wait for it; the ASync ones return
    // at once.
    DoRequestSync(httpGET);
}

void THttpCli::Post() {
    DoRequestSync(httpPOST);
}

void THttpCli::Head() {
    DoRequestSync(httpHEAD);
}

void THttpCli::GetASync() {
    DoRequestAsync(httpGET);
}

void THttpCli::PostASync() {
    DoRequestAsync(httpPOST);
}

void THttpCli::HeadASync() {
    DoRequestAsync(httpHEAD);
}

void THttpCli::Progress() {
    // The deadline becomes now plus Timeout seconds, or kLongestWait when Timeout is 0 or less.
    // With Timeout 30, the request ends 30 s after its last progress.
    FDeadline = std::chrono::steady_clock::now() +
                (FTimeout > 0 ? std::chrono::seconds(FTimeout) : kLongestWait);
}

void THttpCli::InternalClear() {
    FRcvdHeader.clear();
    FAuthenticationList.clear();
    FRequestDoneError = 0;
    FFailureText.clear();
    FDocName.clear();
    FStatusCode = 0;
    FReasonPhrase.clear();
    FRcvdCount = 0;
    FSentCount = 0;
    FHeaderLineCount = 0;
    FBodyLineCount = 0;
    FContentLength = -1;
    FContentType.clear();
    FAllowedToSend = false;
    // FLocation starts as the requested URL, so it names the final URL even when there is no
    // redirection.
    FLocation = FURL;
    // Bytes of an earlier, aborted response are not this one's.
    FResponseLines.Clear();
    FLocationFlag = false;
    FHeaderFlag = false;
    FConnected = false;
    FNext = nullptr;
    FFinished = false;
    FFailed = false;
    FBodyPhase = false;
    FChunked = false;
    FChunkedBody.Reset();
    // A location counts as one the client can follow until a header says otherwise.
    FRedirectSupported = true;
    FRedirectOtherServer = false;
    FRedirections = 0;
    // Credentials are sent unless a redirection to another server turns them off.
    FSendCredentials = true;
    FHeaderBytes = 0;
    FRequest.Clear();
}

void THttpCli::DoRequestAsync(THttpRequest Rq) {
    // Every check comes before any state is touched, so a refused request leaves the client as it
    // was.
    if (FState != httpReady) {
        throw EHttpException("HTTP component is busy", 1);
    }
    std::int64_t postSize = 0;
    if (Rq == httpPOST) {
        if (FSendStream == nullptr) {
            throw EHttpException("HTTP component has nothing to post", 2);
        }
        // The size is what is left from the stream's current position: a 500-byte stream already
        // read to 100 posts 400 bytes.
        postSize = RemainingSize(*FSendStream);
        if (postSize < 0) {
            throw EHttpException("HTTP component cannot tell the size of what to post", 2);
        }
    }
    // A new generation makes whatever the previous request posted (its ready message, a pending
    // login) stale.
    ++FGeneration;
    // Puts back the usual close handler, whatever handler was left installed.
    FCtrlSocket->OnSessionClosed = [this](TObject* S, TWord E) { SocketSessionClosed(S, E); };
    // The state changes before InternalClear, so state-change handlers still see the previous
    // request's results.
    StateChange(httpNotConnected);
    FRequestType = Rq;
    InternalClear();
    FPostSize = postSize;

    // FWhere splits the URL and proxy into host, port, path and credentials. Credentials in the
    // URL replace Username and Password.
    FWhere = HttpRequestTarget(FURL, FProxy, FProxyPort);
    if (!FWhere.User.empty()) {
        FUsername = FWhere.User;
    }
    if (!FWhere.Pass.empty()) {
        FPassword = FWhere.Pass;
    }
    FDocName = FWhere.OriginPath;
    AdjustDocName();
    // The deadline starts running before the lookup.
    Progress();
    Login();
}

void THttpCli::Login() {
    // Starts a name lookup, whose result arrives in SocketDNSLookupDone. The same method runs
    // again through WM_HTTP_LOGIN after each redirection.
    FDnsResult.clear();
    StateChange(httpDnsLookup);
    try {
        // While raising is in scope, a socket failure lands in the catch below rather than in
        // OnError.
        RaisingSocketErrors raising(*FCtrlSocket);
        FCtrlSocket->SetLocalAddr(FLocalAddr);
        FCtrlSocket->DnsLookup(FWhere.HostName);
    } catch (const std::exception& E) {
        FireEvent(OnSocketError, this);
        const int error = FCtrlSocket->LastError();
        // The socket's own error code is used when it has one; otherwise httpErrLocal.
        LocalFailure(E.what(), static_cast<TWord>(error != 0 ? error : httpErrLocal));
        FConnected = false;
        FFinished = true;
        // The request ends here without FinishRequest: FFinished is set directly and ready is
        // entered at once instead of being posted.
        StateChange(httpReady);
    }
}

void THttpCli::Logout() {
    FCtrlSocket->Close();
    FConnected = false;
}

void THttpCli::SocketDNSLookupDone(TObject* Sender, TWord Error) {
    // A lookup result that arrives after the request ended, or while it aborts, is dropped.
    if (FFinished || FState == httpAborting) {
        return;
    }
    if (Error != 0) {
        FRequestDoneError = Error;
        // The failure is recorded and then treated as a close. LocalFailure sets FFailed, so the
        // close path adds no second text.
        LocalFailure("can't resolve hostname to IP address", Error,
                     SocketFailureWords(ServerPlace(), Error));
        SocketSessionClosed(Sender, Error);
        return;
    }
    Progress();
    // FDnsResult holds the address the connect uses.
    FDnsResult = FCtrlSocket->DnsResult();
    StateChange(httpDnsLookupDone);
    if (Ended()) {
        return;  // a handler of the state change ended the request
    }
    TWSocket& socket = *FCtrlSocket;
    try {
        RaisingSocketErrors raising(socket);
        ApplySocksSettings();
        socket.SetAddr(FDnsResult);
        socket.SetLocalAddr(FLocalAddr);
        socket.SetPort(FWhere.Port);
        socket.SetProto("tcp");
        socket.Connect();
    } catch (const std::exception& E) {
        FireEvent(OnSocketError, this);
        const int error = socket.LastError();
        // With a socket code the text gives its description and "(Error #N)"; without one it gives
        // the exception's text.
        LocalFailure("can't connect: " + (error != 0 ? WSocketErrorDesc(error) + " (Error #" +
                                                           std::to_string(error) + ")"
                                                     : std::string(E.what())),
                     static_cast<TWord>(error != 0 ? error : httpErrLocal),
                     SocketFailureWords(ConnectPlace(), error));
        // Closed quietly: the failure is reported once, below.
        socket.OnSessionClosed = nullptr;
        socket.Close();
        // After the quiet close the usual handler returns, and the failure goes once, by hand,
        // into SocketSessionClosed.
        socket.OnSessionClosed = [this](TObject* S, TWord E2) { SocketSessionClosed(S, E2); };
        SocketSessionClosed(Sender, static_cast<TWord>(error));
    }
}

std::string THttpCli::ConnectFailureText(TWord Error) const {
    // A SOCKS server's refusal is told in its own words.
    if (IsSocksError(Error) && !FSocksErrorText.empty()) {
        return FSocksErrorText + " (Error #" + std::to_string(Error) + ")";
    }
    return WSocketErrorDesc(Error) + " (Error #" + std::to_string(Error) + ")";
}

TFailurePlace THttpCli::ServerPlace() const {
    // The third field is true whenever an HTTP proxy is set.
    return TFailurePlace{FWhere.HostName, FWhere.Port, !FProxy.empty()};
}

TFailurePlace THttpCli::ConnectPlace() const {
    // When a SOCKS server is set, connecting means reaching it, so connect failures name the SOCKS
    // server.
    if (!FSocks.Server().empty()) {
        return TFailurePlace{FSocks.Server(), FSocks.Port(), true};
    }
    return ServerPlace();
}

TFailurePlace THttpCli::WaitedPlace() const {
    // A timeout before the connection is made names the place being connected to; after it, the
    // server.
    return FConnected ? ServerPlace() : ConnectPlace();
}

void THttpCli::SocketSessionConnected(TObject* Sender, TWord Error) {
    if (FFinished) {
        return;
    }
    if (Error != 0) {
        // A nonzero Error means the connection failed; it is reported through the close path.
        LocalFailure(ConnectFailureText(Error), Error,
                     ConnectFailureWords(ConnectPlace(), Error, FSocksErrorText));
        SocketSessionClosed(Sender, Error);
        return;
    }
    Progress();
    // FConnected decides whether a later close is told as a server failure or as a connect
    // failure.
    FConnected = true;
    StateChange(httpConnected);
    TriggerSessionConnected();
    // The header parser is in place before any request bytes go out.
    FNext = &THttpCli::GetHeaderLineNext;
    StateChange(httpWaitingHeader);
    if (Ended()) {
        return;
    }
    try {
        switch (FRequestType) {
            case httpPOST:
                // HTTP/1.0 is asked for. POST sends the header first, then the body through
                // SocketDataSent: the first piece is pushed by hand, and each later one follows an
                // OnDataSent.
                SendRequest("POST", "1.0");
                // FFinished is set here when SendRequest refused the header, and then no body is
                // sent.
                if (!FFinished) {
                    TriggerSendBegin();
                    FAllowedToSend = true;
                    SocketDataSent(FCtrlSocket.get(), 0);
                }
                break;
            case httpHEAD:
                SendRequest("HEAD", "1.0");
                break;
            default:
                SendRequest("GET", "1.0");
                break;
        }
    } catch (const std::exception& E) {
        // A throw while sending ends the request as a local failure, through the usual close path.
        Fail(E.what(), httpErrLocal);
    }
}

void THttpCli::SendRequest(const std::string& Method, const std::string& Version) {
    // Builds the header lines, lets handlers see and edit them, then sends the whole header in one
    // SendStr.
    FRequest.Clear();
    TriggerRequestHeaderBegin();

    THttpRequestFields fields;
    fields.Method = Method;
    fields.Path = EncodeRequestTarget(FWhere.Path);
    fields.Version = Version;
    fields.Sender = FSender;
    fields.Accept = FAccept;
    fields.Reference = FReference;
    fields.AcceptLanguage = FAcceptLanguage;
    fields.ContentTypePost = FContentTypePost;
    fields.Agent = FAgent;
    fields.TargetHost = FWhere.TargetHost;
    fields.TargetPort = FWhere.TargetPort;
    fields.NoCache = FNoCache;
    fields.PostSize = FPostSize;
    fields.ModifiedSince = FModifiedSince;
    // The server's credentials go only to the server they were given for.
    if (FSendCredentials) {
        fields.Username = FUsername;
        fields.Password = FPassword;
    }
    fields.ViaProxy = !FProxy.empty();
    fields.ProxyUsername = FProxyUsername;
    fields.ProxyPassword = FProxyPassword;
    fields.Cookie = FCookie;
    fields.RangeBegin = FContentRangeBegin;
    fields.RangeEnd = FContentRangeEnd;
    std::vector<std::string> lines = BuildRequestLines(fields);
    // Range values are cleared once they are built into lines, so the next request asks for no
    // range unless one is set again.
    FContentRangeBegin.clear();
    FContentRangeEnd.clear();
    FAcceptRanges.clear();

    TriggerBeforeHeaderSend(Method, lines);
    for (const auto& line : lines) {
        SendCommand(line);
    }
    TriggerRequestHeaderEnd();
    // The empty command ends the header; it passes through OnCommand like the other lines.
    SendCommand(std::string());
    // If any line was refused, nothing at all is sent and the request fails instead.
    if (FRequest.Refused()) {
        FRequest.Clear();
        Fail("request refused: a header line holds a line break or NUL", httpErrLocal);
        return;
    }
    FCtrlSocket->SendStr(FRequest.Text());
    FRequest.Clear();
}

void THttpCli::SendCommand(const std::string& Cmd) {
    // Handlers see the line with credentials masked. If a handler leaves the masked text as it is,
    // the real line is sent; if it changes the text, its version is sent.
    std::string S = MaskCredentials(Cmd);
    const bool masked = S != Cmd;
    FireEvent(OnCommand, this, S);
    if (masked && S == MaskCredentials(Cmd)) {
        S = Cmd;
    }
    // A line that a handler emptied is left out.
    FRequest.AddLine(S);
    // The test is on the original Cmd, so a line that a handler emptied does not end the header
    // early.
    if (Cmd.empty()) {
        FRequest.EndHeader();
    }
}

void THttpCli::SocketDataSent(TObject*, TWord) {
    if (!FAllowedToSend || FFinished) {
        return;
    }
    Progress();
    // Only FPostSize bytes are read, even if the stream grew: with FPostSize 1000 and FSentCount
    // 800, at most 200 bytes are read.
    const std::int64_t left = FPostSize - FSentCount;
    std::streamsize count = 0;
    if (left > 0) {
        FSendStream->read(
            FSendBuffer, static_cast<std::streamsize>(std::min<std::int64_t>(left, kHttpSendSize)));
        count = FSendStream->gcount();
        if (FSendStream->bad()) {
            Fail("cannot read the data to post", httpErrLocal);
            return;
        }
    }
    // The end of the stream, or a stream shorter than measured, ends the sending. TriggerSendEnd
    // fires once, because FAllowedToSend turns false.
    if (count <= 0) {
        FAllowedToSend = false;
        TriggerSendEnd();
        return;
    }
    // FSentCount counts the bytes handed to the socket.
    FSentCount += count;
    TriggerSendData(FSendBuffer, static_cast<int>(count));
    FCtrlSocket->Send(FSendBuffer, static_cast<int>(count));
}

void THttpCli::LocationSessionClosed(TObject*, TWord) {
    // Runs once the old connection has closed for a redirection. It resets the response fields and
    // posts a login, so the new lookup starts from the message loop and not inside the close
    // report.
    FConnected = false;
    FLocationFlag = false;
    // HeaderField has already moved FWhere to the new target, so OriginPath is the new path.
    FDocName = FWhere.OriginPath;
    AdjustDocName();
    // A redirected POST goes on as a GET, without a body.
    if (FRequestType == httpPOST) {
        FRequestType = httpGET;
    }
    FCtrlSocket->OnSessionClosed = [this](TObject* S, TWord E) { SocketSessionClosed(S, E); };
    // Credentials of the new URL go with it; the caller's go only to the first server.
    if (!FWhere.User.empty()) {
        FUsername = FWhere.User;
        FPassword = FWhere.Pass;
        FSendCredentials = true;
    } else if (FRedirectOtherServer) {
        FSendCredentials = false;
    }
    FireEvent(OnLocationChange, this);
    FRcvdHeader.clear();
    FAuthenticationList.clear();
    FHeaderLineCount = 0;
    FBodyLineCount = 0;
    FContentType.clear();
    FStatusCode = 0;
    FReasonPhrase.clear();
    FContentLength = -1;
    FResponseLines.Clear();
    FHeaderBytes = 0;
    FChunked = false;
    FChunkedBody.Reset();
    FRedirectSupported = true;
    FRedirectOtherServer = false;
    FNext = nullptr;
    Progress();
    // The login carries the generation, so an abort before it arrives makes it stale.
    PostMessage(FWindowHandle, WM_HTTP_LOGIN, FGeneration, 0);
}

void THttpCli::SocketDataAvailable(TObject*, TWord) {
    // In the body, data is read straight into FBodyBuffer. In the header, it is appended to
    // FResponseLines and split into lines, and each line goes to FNext.
    if (FBodyPhase && !FFinished && FRequestType != httpAbort) {
        FBodyBuffer.resize(kHttpBodyChunk);
        const int count = FCtrlSocket->Receive(FBodyBuffer.data(), kHttpBodyChunk);
        if (count > 0) {
            Progress();
            BodyData(FBodyBuffer.data(), static_cast<std::size_t>(count));
        }
        return;
    }
    // No room left means the bytes held contain no line end, because complete lines were already
    // taken out.
    if (FResponseLines.Room() < 1) {
        Fail("HTTP line too long", httpErrLineTooLong);
        return;
    }
    const int count = FCtrlSocket->Receive(FResponseLines.Space(), FResponseLines.Room());
    // Data is still received after the end or during an abort, and is then dropped.
    if (FRequestType == httpAbort || count <= 0 || FFinished) {
        return;
    }
    Progress();
    if (FBodyPhase) {
        BodyData(FResponseLines.Data(), static_cast<std::size_t>(count));
        return;
    }
    // Only now do the received bytes count as held.
    FResponseLines.Added(count);

    int start = 0;
    // Lines are taken while the request is in its header and the socket is connected; the close of
    // a redirection stops the loop.
    while (!FFinished && !FBodyPhase && FCtrlSocket->State() == wsConnected &&
           start < FResponseLines.Held()) {
        const int from = start;
        if (!FResponseLines.NextLine(start, FLastResponse, FLastLineEnd)) {
            break;
        }
        // Raw bytes, line ends included, count against kHttpMaxHeader.
        FHeaderBytes += static_cast<std::size_t>(start - from);
        // Outside the header and body states, lines go unparsed to OnDataAvailable.
        if (FState != httpWaitingHeader && FState != httpWaitingBody) {
            FireEvent(OnDataAvailable, this, FLastResponse.data(),
                      static_cast<int>(FLastResponse.size()));
        } else if (FHeaderBytes > kHttpMaxHeader) {
            Fail("HTTP header too large", httpErrLineTooLong);
        } else if (FNext != nullptr) {
            (this->*FNext)();
        } else {
            // Without a parser, the request is simply set ready.
            SetReady();
        }
    }
    if (FFinished || FCtrlSocket->State() != wsConnected) {
        FResponseLines.Clear();  // ended, or closed for a redirection
        return;
    }
    // The header ended inside this buffer; the bytes after its last line are the start of the
    // body.
    if (FBodyPhase) {
        const int rest = FResponseLines.Held() - start;
        const char* behind = FResponseLines.Data() + start;
        FResponseLines.Clear();
        if (rest > 0) {
            BodyData(behind, static_cast<std::size_t>(rest));
        }
        return;
    }
    // Consumed lines are dropped, and a partial line is kept for the next read.
    FResponseLines.KeepFrom(start);
    // A full buffer without a line end can never become a line.
    if (FResponseLines.Full()) {
        Fail("HTTP line too long", httpErrLineTooLong);
    }
}

void THttpCli::GetHeaderLineNext() {
    const std::string& line = FLastResponse;
    if (FHeaderLineCount == 0 && line.empty()) {
        return;  // blank lines before the status line
    }
    if (FHeaderLineCount == 0 && !FHeaderFlag) {
        TriggerHeaderBegin();
    }
    ++FHeaderLineCount;
    // Checked on every line, so a line starting with <html> starts the body even after a status
    // line.
    if (StartsWithHtmlTag(line)) {
        // A document without any header.
        if (FContentType.empty()) {
            FContentType = "text/html";
        }
        StartBody();
        if (FFinished) {
            return;
        }
        // The line end is put back, because it is part of the document.
        const std::string first = line + FLastLineEnd;
        BodyData(first.data(), first.size());
        return;
    }
    // Only the first line must be a status line: "HTTP/1.1 200 OK" passes and "hello" fails.
    // HeaderField then takes its code and reason.
    if (FHeaderLineCount == 1) {
        int code = 0;
        std::string reason;
        if (!ParseStatusLine(line, code, reason)) {
            Fail("the server's answer is not an HTTP response", httpErrBadResponse);
            return;
        }
    }
    if (line.empty()) {
        HeaderEnded();
    } else {
        HeaderField(line);
    }
}

void THttpCli::HeaderField(const std::string& Line) {
    // Every line, the status line included, is kept in FRcvdHeader. OnHeaderData is fired unless a
    // field fails the request.
    FRcvdHeader.push_back(Line);
    std::string name;
    std::string value;
    if (LooksLikeStatusLine(Line)) {
        int code = 0;
        std::string reason;
        if (ParseStatusLine(Line, code, reason)) {
            FStatusCode = code;
            FReasonPhrase = reason;
        }
    } else if (SplitHeaderLine(Line, name, value)) {
        if (name == "location") {
            // Only a redirection moves the request; the first location counts.
            if (FStatusCode >= 300 && FStatusCode < 400 && !FLocationFlag) {
                FLocationFlag = true;
                // The location needs a 3xx status line seen before it. HttpFollowLocation moves
                // FWhere to the new target; an unsupported location leaves the flag set, so
                // HeaderEnded fails the request.
                const TRedirect result = HttpFollowLocation(FWhere, value, !FProxy.empty());
                FRedirectSupported = result != TRedirect::Unsupported;
                FRedirectOtherServer = result == TRedirect::OtherServer;
                if (FRedirectSupported) {
                    FLocation = FWhere.Location;
                }
            }
        } else if (name == "content-length") {
            std::int64_t length = 0;
            // A value that cannot be parsed fails the request. A repeat passes only with the same
            // number: 10 and 10 pass, 10 and 12 fail.
            if (!ParseContentLength(value, length)) {
                Fail("invalid content-length in the server's answer", httpErrBadResponse);
                return;
            }
            // Two lengths leave the document's end in doubt: which bytes belong to it
            // cannot be told.
            if (FContentLength >= 0 && FContentLength != length) {
                Fail("conflicting content-length in the server's answer", httpErrBadResponse);
                return;
            }
            FContentLength = length;
        } else if (name == "content-range") {
            ParseContentRange(value, FContentRangeBegin, FContentRangeEnd);
        } else if (name == "accept-ranges") {
            FAcceptRanges = value;
        } else if (name == "content-type") {
            FContentType = LowerCase(value);
        } else if (name == "www-authenticate") {
            FAuthenticationList.push_back(value);
        } else if (name == "set-cookie") {
            bool accept = true;
            TriggerCookie(value, accept);
        } else if (name == "transfer-encoding") {
            // Blanks are trimmed and case is dropped, so " Chunked " counts. A list such as "gzip,
            // chunked" fails.
            const std::string coding = LowerCase(TrimBlanks(value));
            if (coding == "chunked") {
                FChunked = true;
            } else if (coding != "identity") {
                Fail("unsupported transfer encoding in the server's answer", httpErrBadResponse);
                return;
            }
        }
    }
    FireEvent(OnHeaderData, this);
}

void THttpCli::StartBody() {
    // After the end this does nothing; otherwise reading switches to body mode and OnHeaderEnd
    // closes the header.
    if (FFinished) {
        return;
    }
    StateChange(httpWaitingBody);
    FNext = &THttpCli::GetBodyLineNext;
    FBodyPhase = true;
    TriggerHeaderEnd();
}

bool THttpCli::BodyExpected() const {
    // A body is expected unless the request is HEAD, the status is 204 or 304, or the length is 0.
    // An unknown length (-1) expects a body.
    return FRequestType != httpHEAD && FStatusCode != 204 && FStatusCode != 304 &&
           FContentLength != 0;
}

void THttpCli::HeaderEnded() {
    // A 1xx answer such as 100 Continue resets the header fields and keeps reading.
    if (FStatusCode >= 100 && FStatusCode < 200) {
        // An interim answer: the real one follows on the same connection.
        FRcvdHeader.clear();
        FHeaderLineCount = 0;
        FStatusCode = 0;
        FReasonPhrase.clear();
        FContentLength = -1;
        FChunked = false;
        FLocationFlag = false;
        return;
    }
    if (FLocationFlag) {
        // The body of a redirection is never read; the connection is closed instead.
        TriggerHeaderEnd();
        if (FFinished) {
            return;
        }
        if (!FRedirectSupported) {
            FLocationFlag = false;
            Fail("cannot follow the redirection: not an http location", httpErrRedirection);
            return;
        }
        // With kHttpMaxRedirections at N, the location that would be redirection N+1 fails the
        // request.
        if (++FRedirections > kHttpMaxRedirections) {
            FLocationFlag = false;
            Fail("too many redirections", httpErrRedirection);
            return;
        }
        FResponseLines.Clear();
        FHeaderLineCount = 0;
        FBodyLineCount = 0;
        // The redirection goes on once the close is reported.
        FCtrlSocket->OnSessionClosed = [this](TObject* S, TWord E) { LocationSessionClosed(S, E); };
        // The report of this close goes to LocationSessionClosed, which sets up the next request.
        FCtrlSocket->Close();
        return;
    }
    if (FStatusCode >= 400) {
        // An HTTP proxy that wants credentials says so itself; every other answer may be
        // the server's, passed on.
        if (FStatusCode == 407 && !FProxy.empty()) {
            FFailureText =
                ProxyRefusalWords(ServerPlace(), std::to_string(FStatusCode) + " " + FReasonPhrase);
        }
        // The error page is not read.
        StartBody();
        FinishRequest();
        return;
    }
    if (!BodyExpected()) {
        TriggerHeaderEnd();
        FinishRequest();
        return;
    }
    if (FFinished) {
        return;
    }
    const std::string extension = Extension(FDocName);
    // A document served as text/html under a name with no extension, or ending in .exe, gets htm
    // as its extension.
    if ((extension == ".exe" || extension.empty()) && MediaType(FContentType) == "text/html") {
        ReplaceExt(FDocName, "htm");
    }
    StartBody();
}

void THttpCli::BodyData(const char* Data, std::size_t Len) {
    // FChunkedBody decodes the chunks and hands each data piece to StoreBody, whose false means
    // the request has ended.
    if (FChunked) {
        const auto result = FChunkedBody.Feed(
            Data, Len,
            [this](const char* Piece, std::size_t Size) { return StoreBody(Piece, Size); });
        if (FFinished) {
            return;
        }
        if (result == TChunkedBody::chkError) {
            Fail("invalid chunked document: " + FChunkedBody.Error(), httpErrBadResponse);
        } else if (result == TChunkedBody::chkDone) {
            DocumentComplete();
        }
        return;
    }
    std::size_t take = Len;
    // With a known length only the missing bytes are stored: with length 100 and 90 received, 25
    // new bytes store 10 and complete the document.
    if (FContentLength >= 0) {
        take = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(Len), FContentLength - FRcvdCount));
    }
    if (take > 0 && !StoreBody(Data, take)) {
        return;
    }
    // Bytes beyond the announced length are not the document's.
    if (FContentLength >= 0 && FRcvdCount >= FContentLength) {
        DocumentComplete();
    }
}

bool THttpCli::StoreBody(const char* Data, std::size_t Len) {
    // Body pieces take the same path as body lines. The result is false once a handler or a failed
    // write ended the request.
    FLastResponse.assign(Data, Len);
    GetBodyLineNext();
    return !FFinished;
}

void THttpCli::GetBodyLineNext() {
    if (FBodyLineCount == 0) {
        // OnDocBegin fires only before the first piece.
        TriggerDocBegin();
        if (FFinished) {
            return;
        }
    }
    ++FBodyLineCount;
    FRcvdCount += static_cast<std::int64_t>(FLastResponse.size());
    if (FRcvdStream != nullptr) {
        FRcvdStream->write(FLastResponse.data(),
                           static_cast<std::streamsize>(FLastResponse.size()));
        // A failed write ends the request as a local failure before OnDocData sees the piece.
        if (!*FRcvdStream) {
            Fail("cannot store the document", httpErrLocal);
            return;
        }
    }
    TriggerDocData(FLastResponse.data(), static_cast<int>(FLastResponse.size()));
}

void THttpCli::DocumentComplete() {
    // OnDocEnd only pairs with an OnDocBegin, so an empty document fires neither.
    if (FBodyLineCount > 0) {
        TriggerDocEnd();
    }
    FinishRequest();
}

void THttpCli::SocketSessionClosed(TObject*, TWord Error) {
    // The one path for a close, whether the socket reports it or it is called by hand with 0 from
    // Fail and AbortRequest. It picks the failure text, if any, and ends with FinishRequest.
    if (FFinished) {
        return;
    }
    if (Error != 0) {
        FRequestDoneError = Error;
    }
    // An error that ends a connection which was made concerns the server (or the HTTP
    // proxy) it led to.
    const std::string words = FConnected
                                  ? SocketFailureWords(ServerPlace(), Error)
                                  : ConnectFailureWords(ConnectPlace(), Error, FSocksErrorText);
    FConnected = false;
    // A close during the header is judged by SessionClosedInHeader, which may turn it into the
    // next redirection.
    if (!FBodyPhase) {
        SessionClosedInHeader(Error, words);
        return;
    }
    // Without an earlier failure, a clean close is an error only when the document is provably
    // short: inside a chunk, or below Content-Length. With neither, the close is the document's
    // end.
    if (!FFailed) {
        if (Error != 0) {
            LocalFailure(ConnectFailureText(Error), Error, words);
        } else if (FChunked && !FChunkedBody.Done()) {
            LocalFailure("document truncated: the connection closed inside a chunk",
                         httpErrTruncated);
        } else if (FContentLength >= 0 && FRcvdCount < FContentLength) {
            LocalFailure("document truncated: " + std::to_string(FRcvdCount) + " of " +
                             std::to_string(FContentLength) + " bytes received",
                         httpErrTruncated);
        }
    }
    if (FBodyLineCount > 0) {
        TriggerDocEnd();
    }
    FinishRequest();
}

void THttpCli::SessionClosedInHeader(TWord Error, const std::string& Words) {
    if (FHeaderFlag) {
        TriggerHeaderEnd();
    }
    // A close after a followable location goes on with the redirection instead of ending the
    // request.
    if (FLocationFlag && !FFailed) {
        FLocationFlag = false;
        if (!FRedirectSupported) {
            LocalFailure("cannot follow the redirection: not an http location", httpErrRedirection);
        } else if (++FRedirections > kHttpMaxRedirections) {
            LocalFailure("too many redirections", httpErrRedirection);
        } else {
            LocationSessionClosed(FCtrlSocket.get(), Error);
            return;
        }
    }
    if (!FFailed) {
        if (Error != 0) {
            LocalFailure(ConnectFailureText(Error), Error, Words);
        } else if (FStatusCode < 400) {
            LocalFailure("connection closed before the end of the header", httpErrBadResponse);
        }
    }
    FinishRequest();
}

void THttpCli::LocalFailure(const std::string& Reason, TWord Error, const std::string& Words) {
    // FFailed stops the close path from replacing this reason. The error word is kept only when it
    // is nonzero.
    FFailed = true;
    FStatusCode = 404;
    FReasonPhrase = Reason;
    FFailureText = Words;
    if (Error != 0) {
        FRequestDoneError = Error;
    }
}

void THttpCli::Fail(const std::string& Reason, TWord Error) {
    // The failure is recorded first, then the close path runs by hand with 0, so the text already
    // set is the one reported.
    LocalFailure(Reason, Error);
    SocketSessionClosed(FCtrlSocket.get(), 0);
}

// The one end of every request: the socket is closed without a further report, and the
// posted message sets the client ready and reports the request as done.
void THttpCli::FinishRequest() {
    // A second end does nothing.
    if (FFinished) {
        return;
    }
    FFinished = true;
    FConnected = false;
    TWSocket& socket = *FCtrlSocket;
    if (socket.State() != wsClosed) {
        socket.OnSessionClosed = nullptr;
        socket.Close();
    }
    socket.OnSessionClosed = [this](TObject* S, TWord E) { SocketSessionClosed(S, E); };
    // Ready arrives by message, which the wait in WaitUntilReady sees in the event loop.
    SetReady();
}

void THttpCli::DoRequestSync(THttpRequest Rq) {
    // The wait returns with the client ready whether the request is done, timed out or quit,
    // because AbortRequest sets ready directly.
    DoRequestAsync(Rq);
    WaitUntilReady();
    // Every local failure has set 404.
    if (FStatusCode >= 400) {
        // The code goes to the exception as a 16-bit value.
        throw EHttpException(FReasonPhrase, static_cast<std::uint16_t>(FStatusCode));
    }
}

// Lets the thread's events run, blocking between them, until the request has ended. Each
// step of progress moves the deadline, so that only a request that stalls for Timeout
// seconds is ended; a quit request of the application ends it too.
void THttpCli::WaitUntilReady() {
    // Without an application or an event dispatcher no event can arrive, so the call returns with
    // the request still running.
    if (FState == httpReady || QCoreApplication::instance() == nullptr ||
        QAbstractEventDispatcher::instance() == nullptr) {
        return;
    }
    switch (waitForMessagesUntil([this] { return FState == httpReady; }, FDeadline)) {
        case WaitEnd::Done:
            break;
        case WaitEnd::Deadline:
            // The timeout reported is Timeout seconds, or kLongestWait when Timeout is 0 or less.
            AbortRequest(
                "Timeout", httpErrTimeout,
                TimeoutFailureWords(WaitedPlace(),
                                    FTimeout > 0 ? std::chrono::seconds(FTimeout) : kLongestWait));
            break;
        case WaitEnd::Quit:
            AbortRequest("Connection aborted on request", httpErrAborted);
            break;
    }
}

void THttpCli::Abort() {
    AbortRequest("Connection aborted on request", httpErrAborted);
}

void THttpCli::AbortTimedOut(std::chrono::milliseconds Waited) {
    // Meant for an outside timer: Waited is reported as given, and a ready client is left alone.
    if (FState != httpReady) {
        AbortRequest("Timeout", httpErrTimeout, TimeoutFailureWords(WaitedPlace(), Waited));
    }
}

void THttpCli::AbortRequest(const std::string& Reason, TWord Error, const std::string& Words) {
    TWSocket& socket = *FCtrlSocket;
    // A ready client has no request running, so only a still-open socket is closed.
    if (FState == httpReady) {
        if (socket.State() != wsClosed) {
            socket.Close();
        }
        return;
    }
    const THttpState was = FState;
    StateChange(httpAborting);
    if (was == httpDnsLookup) {
        try {
            socket.CancelDnsLookup();
        } catch (...) {
            // The lookup's result is dropped with the request in any case.
        }
    }
    // If the request has not finished, the reason is recorded and the close path runs by hand. The
    // location flag is cleared first, so the close is not taken as a redirection.
    if (!FFinished) {
        LocalFailure(Reason, Error, Words);
        FLocationFlag = false;
        SocketSessionClosed(&socket, 0);
    }
    // What this request still has posted (its end, a login after a redirection) is dropped.
    ++FGeneration;
    // Ready is entered at once, not posted, so the caller of Abort finds the client free on
    // return. StateChange still posts the request-done report.
    StateChange(httpReady);
}

}  // namespace vantorell::transport
