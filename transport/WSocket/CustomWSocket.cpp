// The socket object: construction, its hidden window and messages, exceptions, events,
// properties and message pumping; host lookups, opening (connecting, listening, accepting,
// adopting), network notices and closing, sending through its queue, and receiving.

#include "transport/WSocket/CustomWSocket.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "platform/eventloop/EventLoop.h"
#include "transport/WSocket/HostLookups.h"
#include "transport/WSocket/SocketErrors.h"
#include "transport/WSocket/SocketResolve.h"
#include "transport/WSocket/WinsockApi.h"

namespace vantorell::transport {
namespace {

// Notice masks: a socket that connects asks for every notice, a listener for all but connect, and
// a handle adopted by Dup for all but accept.
constexpr long kConnectEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
constexpr long kListenEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE;
constexpr long kDupEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
// Queue length passed to listen for pending stream connections.
constexpr int kListenBacklog = 5;

const TSockAddr* AsSockAddr(const TSockAddrIn& address) {
    return reinterpret_cast<const TSockAddr*>(&address);
}
// Scratch size for draining when no data handler is set; each pass of the receive loop drops at
// most this many bytes.
constexpr int kDrainSize = 1024;

}  // namespace

// The hidden window is made first, so it belongs to the constructing thread; AssignDefaultValue
// then sets the closed state, and the live-object count lets the last destructor unload Winsock. A
// multicast TTL of 1 keeps datagrams on the local network.
TCustomWSocket::TCustomWSocket() {
    AllocateSocketHWnd();
    FMultiCastIpTTL = 1;
    AssignDefaultValue();
    ++WSocketGCount;
}

TCustomWSocket::~TCustomWSocket() {
    // Set first, so that the lookup cancel and the close below fire neither lookup-done nor
    // session-closed on an object being destroyed.
    FDestroying = true;
    try {
        CancelDnsLookup();
    } catch (...) {
        // A lookup that cannot be cancelled ends with the window below.
    }
    if (FState != wsClosed) {
        try {
            Close();
        } catch (...) {
            // The object goes away whatever the socket says.
        }
    }
    // The last live socket unloads Winsock; the count is pinned at 0 so it never goes negative.
    if (--WSocketGCount < 1) {
        WSocketUnloadWinsock();
        WSocketGCount = 0;
    }
    FSendQueue.Clear();
    DeallocateSocketHWnd();
}

void TCustomWSocket::AllocateSocketHWnd() {
    // Without an application object no message loop can ever run the window.
    if (QCoreApplication::instance() == nullptr) {
        // With OnError set, RaiseException returns, the window stays null and later lookups report
        // a missing window.
        RaiseException("Cannot create a hidden window for TWSocket");
        return;
    }
    // ThreadDetach compares this id with the calling thread; every message to the window goes to
    // WndProc.
    FThreadId = std::this_thread::get_id();
    FWindowHandle = AllocateHWnd([this](TMessage& MsgRec) { WndProc(MsgRec); });
}

void TCustomWSocket::DeallocateSocketHWnd() {
    if (FWindowHandle != nullptr) {
        DeallocateHWnd(FWindowHandle);
        FWindowHandle = nullptr;
    }
}

// Only the owning thread may detach: the notice mask is cleared before the window goes, so no
// notice is posted to a freed window. ThreadAttach, run on the new thread, makes a window there
// and registers FSelectEvent again.
void TCustomWSocket::ThreadDetach() {
    if (std::this_thread::get_id() != FThreadId) {
        RaiseException("Cannot detach from other thread");
        return;
    }
    if (FHSocket != INVALID_SOCKET) {
        WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, 0, 0);
    }
    DeallocateSocketHWnd();
}

void TCustomWSocket::ThreadAttach() {
    // A window that still exists means the object was not detached.
    if (FWindowHandle != nullptr) {
        RaiseException("Cannot attach when not detached");
        return;
    }
    AllocateSocketHWnd();
    if (FHSocket != INVALID_SOCKET) {
        WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent);
    }
}

// Resets every connection setting to a closed TCP socket; it runs at construction and after each
// close, so Addr, Port, LocalAddr, LocalPort and Proto given for one connection must be given
// again for the next. Proto counts as given, as tcp, but not as resolved.
void TCustomWSocket::AssignDefaultValue() {
    sin = TSockAddrIn{};
    sin.sin_family = WSOCK_AF_INET;
    FAddrFormat = WSOCK_AF_INET;
    FPortAssigned = false;
    FAddrAssigned = false;
    FAddrResolved = false;
    FPortResolved = false;
    FProtoResolved = false;
    FLocalPortResolved = false;
    FProtoAssigned = true;
    FProto = WSOCK_IPPROTO_TCP;
    FProtoStr = std::string("tcp");
    FType = WSOCK_SOCK_STREAM;
    FLocalPortStr = std::string("0");
    FLocalAddr = std::string("0.0.0.0");
    // Lingering on with a 0 timeout is sent as lingering off by SetLingerOption, so the close
    // stays graceful.
    FLingerOnOff = wsLingerOn;
    FLingerTimeout = 0;
    FHSocket = INVALID_SOCKET;
    FSelectEvent = 0;
    FState = wsClosed;
    FAllSent = true;
    FPaused = false;
    FReadCount = 0;
    FCloseInvoked = false;
    FFlushTimeout = 60;
}

// Dispatches the window's messages; an std::exception from any handler goes to
// HandleBackGroundException instead of out of the message loop. WM_TRIGGER_EXCEPTION raises one on
// purpose to exercise that path; other messages get Result 0.
void TCustomWSocket::WndProc(TMessage& MsgRec) {
    try {
        switch (MsgRec.Msg) {
            case WM_ASYNCSELECT:
                WMASyncSelect(MsgRec);
                break;
            case WM_ASYNCGETHOSTBYNAME:
                WMAsyncGetHostByName(MsgRec);
                break;
            case WM_ASYNCGETHOSTBYADDR:
                WMAsyncGetHostByAddr(MsgRec);
                break;
            case WM_CLOSE_DELAYED:
                WMCloseDelayed(MsgRec);
                break;
            case WM_WSOCKET_RELEASE:
                WMRelease(MsgRec);
                break;
            case WM_TRIGGER_EXCEPTION:
                throw ESocketException("Test exception in WSocket");
            default:
                MsgRec.Result = 0;
                break;
        }
    } catch (const std::exception& E) {
        HandleBackGroundException(E);
    }
}

void TCustomWSocket::WMCloseDelayed(TMessage&) {
    Close();
}

// The object deletes itself from its own message, after whatever handler called Release has
// returned; nothing may use the object once this message has run.
void TCustomWSocket::WMRelease(TMessage&) {
    delete this;
}

void TCustomWSocket::CloseDelayed() {
    // Posting defers the close until the current handler has unwound.
    PostMessage(FWindowHandle, WM_CLOSE_DELAYED, 0, 0);
}

void TCustomWSocket::Release() {
    PostMessage(FWindowHandle, WM_WSOCKET_RELEASE, 0, 0);
}

void TCustomWSocket::HandleBackGroundException(const std::exception& E) {
    // CanClose starts true: the OnBgException handler may clear it to keep the socket open,
    // otherwise the socket is aborted. Both calls are guarded so that nothing leaves the message
    // loop.
    bool CanClose = true;
    if (OnBgException) {
        try {
            const auto handler = OnBgException;
            handler(this, E, CanClose);
        } catch (...) {
            // A failing handler must not take the message loop down.
        }
    }
    if (CanClose) {
        try {
            Abort();
        } catch (...) {
            // Nothing more can be done for the socket.
        }
    }
}

void TCustomWSocket::RaiseException(const std::string& Msg) {
    // With OnError set the message text is not passed on: the handler is called and the caller
    // carries on, so every caller returns straight after RaiseException.
    if (OnError) {
        TriggerError();
        return;
    }
    throw ESocketException(Msg);
}

void TCustomWSocket::RaiseExceptionFmt(const char* Fmt, ...) {
    va_list args;
    va_start(args, Fmt);
    // A va_list can be read only once: the copy measures the text, with a null buffer that
    // receives nothing, and the original writes it. Example: "%s: error #%d" with "host" and 10
    // measures 15, and 16 bytes are written with the terminator. A negative length, from a format
    // error, gives empty text.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, Fmt, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, Fmt, args);
    va_end(args);
    RaiseException(text);
}

// Every trigger calls a copy of its handler, so that a handler may replace itself.
bool TCustomWSocket::TriggerDataAvailable(TWord Error) {
    // The result tells ASyncReceive whether a handler ran; without one it drains and drops the
    // data.
    if (!OnDataAvailable) {
        return false;
    }
    const auto handler = OnDataAvailable;
    handler(this, Error);
    return true;
}

void TCustomWSocket::TriggerSessionAvailable(TWord Error) {
    if (OnSessionAvailable) {
        const auto handler = OnSessionAvailable;
        handler(this, Error);
    }
}

void TCustomWSocket::TriggerSessionConnected(TWord Error) {
    if (OnSessionConnected) {
        const auto handler = OnSessionConnected;
        handler(this, Error);
    }
}

void TCustomWSocket::TriggerSessionClosed(TWord Error) {
    if (OnSessionClosed) {
        const auto handler = OnSessionClosed;
        handler(this, Error);
    }
}

void TCustomWSocket::TriggerDataSent(TWord Error) {
    if (OnDataSent) {
        const auto handler = OnDataSent;
        handler(this, Error);
    }
}

void TCustomWSocket::TriggerChangeState(TSocketState OldState, TSocketState NewState) {
    if (OnChangeState) {
        const auto handler = OnChangeState;
        handler(this, OldState, NewState);
    }
}

void TCustomWSocket::TriggerDNSLookupDone(TWord Error) {
    if (OnDnsLookupDone) {
        const auto handler = OnDnsLookupDone;
        handler(this, Error);
    }
}

void TCustomWSocket::TriggerError() {
    if (OnError) {
        const auto handler = OnError;
        handler(this);
    }
}

void TCustomWSocket::TriggerSendData(int BytesSent) {
    if (OnSendData) {
        const auto handler = OnSendData;
        handler(this, BytesSent);
    }
}

void TCustomWSocket::ChangeState(TSocketState NewState) {
    // FState changes before the handler runs, so the handler sees the new state and may move it
    // on; Connect checks the state afterwards for that reason.
    const TSocketState OldState = FState;
    FState = NewState;
    TriggerChangeState(OldState, NewState);
}

void TCustomWSocket::MessagePump() {
    // A multithreaded socket empties its own thread's queue through ProcessMessages; otherwise the
    // free processMessages helper runs.
    if (FMultiThreaded) {
        ProcessMessages();
    } else {
        processMessages();
    }
}

bool TCustomWSocket::ProcessMessage() {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // Without the WaitForMoreEvents flag processEvents does not block; it returns true when an
    // event was handled, so ProcessMessages runs until the queue is empty.
    return dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
}

void TCustomWSocket::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TCustomWSocket::MessageLoop() {
    // Runs until the application or the thread is asked to quit.
    QEventLoop loop;
    loop.exec();
    // FTerminated is set only after exec returns.
    FTerminated = true;
}

bool TCustomWSocket::TimerIsSet(const timeval& T) {
    // A zero time counts as not set.
    return T.tv_sec != 0 || T.tv_usec != 0;
}

void TCustomWSocket::TimerClear(timeval& T) {
    T.tv_sec = 0;
    T.tv_usec = 0;
}

bool TCustomWSocket::TimerCmp(const timeval& T1, const timeval& T2, bool IsEqual) {
    // IsEqual false gives inequality, not an ordering.
    const bool equal = T1.tv_sec == T2.tv_sec && T1.tv_usec == T2.tv_usec;
    return IsEqual ? equal : !equal;
}

// Addr, Port and Proto: the same text again is no change; a new one is kept trimmed,
// counts as given when not empty, and must be resolved again.
void TCustomWSocket::SetRemoteSetting(const std::string& Value, std::string& Text, bool& Assigned,
                                      bool& Resolved, const char* Name) {
    // The untrimmed value is compared, so " 80" after "80" counts as new: it is trimmed to the
    // same text but must be resolved again. An empty value clears Assigned and leaves Resolved as
    // it was, and Connect then refuses to run.
    if (Assigned && Value == Text) {
        return;
    }
    if (FState != wsClosed) {
        RaiseException(std::string("Cannot change ") + Name + " if not closed");
        return;
    }
    Text = WSocketTrim(Value);
    Assigned = !Text.empty();
    if (Assigned) {
        Resolved = false;
    }
}

void TCustomWSocket::SetAddr(const std::string& InAddr) {
    SetRemoteSetting(InAddr, FAddrStr, FAddrAssigned, FAddrResolved, "Addr");
}

void TCustomWSocket::SetRemotePort(const std::string& sPort) {
    SetRemoteSetting(sPort, FPortStr, FPortAssigned, FPortResolved, "Port");
}

void TCustomWSocket::SetProto(const std::string& Proto) {
    SetRemoteSetting(Proto, FProtoStr, FProtoAssigned, FProtoResolved, "Proto");
}

void TCustomWSocket::SetLocalAddr(const std::string& LocalAddr) {
    if (FState != wsClosed) {
        RaiseException("Cannot change LocalAddr if not closed");
        return;
    }
    // Empty means any local address; unlike Addr the text is not trimmed.
    FLocalAddr = LocalAddr.empty() ? "0.0.0.0" : LocalAddr;
}

void TCustomWSocket::SetLocalPort(const std::string& LocalPort) {
    if (FState != wsClosed) {
        RaiseException("Cannot change LocalPort if not closed");
        return;
    }
    FLocalPortStr = LocalPort;
    // The local port is looked up again at the next Connect.
    FLocalPortResolved = false;
}

TSocketSendFlags TCustomWSocket::GetSendFlags() {
    // Only 0 and MSG_OOB can be held; any other value is reported and read as normal.
    switch (FSendFlags) {
        case 0:
            return wsSendNormal;
        case WSOCK_MSG_OOB:
            return wsSendUrgent;
        default:
            RaiseException("Invalid internal SendFlags");
            return wsSendNormal;
    }
}

void TCustomWSocket::SetSendFlags(TSocketSendFlags Value) {
    switch (Value) {
        case wsSendNormal:
            FSendFlags = 0;
            break;
        case wsSendUrgent:
            FSendFlags = WSOCK_MSG_OOB;
            break;
        default:
            RaiseException("Invalid SendFlags");
            break;
    }
}

void TCustomWSocket::SocketError(const std::string& sockfunc) {
    // The last error is read first, before the calls below can replace it. A reset or unconnected
    // socket is closed at once: the handle goes, session-closed fires only if the socket was open,
    // and the state becomes closed. LastError is then set and the error raised; with OnError set
    // the caller carries on.
    const int error = WSocket_WSAGetLastError();
    const std::string line = "Error " + std::to_string(error) + " in function " + sockfunc +
                             "\r\n" + WSocketErrorDesc(error);
    if (error == WSAECONNRESET || error == WSAENOTCONN) {
        if (FHSocket != INVALID_SOCKET) {
            WSocket_closesocket(FHSocket);
        }
        FHSocket = INVALID_SOCKET;
        if (FState != wsClosed) {
            TriggerSessionClosed(static_cast<TWord>(error));
        }
        ChangeState(wsClosed);
    }
    FLastError = error;
    RaiseException(line);
}

void TCustomWSocket::DnsLookup(const std::string& HostName) {
    if (HostName.empty()) {
        // With OnError set both the error and a lookup-done with WSAEINVAL are reported; without
        // it the raise ends the call first.
        RaiseException("DNS lookup: invalid host name.");
        TriggerDNSLookupDone(WSAEINVAL);
        return;
    }
    FDnsLookup.Drop();
    // A dotted address is answered at once, without the window, so lookup-done fires before
    // DnsLookup returns. Text that inet_addr rejects goes on to the name lookup.
    if (WSocketIsDottedIP(HostName)) {
        const std::uint32_t address = WSocket_inet_addr(HostName);
        if (address != WSOCK_INADDR_NONE) {
            FDnsLookup.SetAddress(address);
            TriggerDNSLookupDone(0);
            return;
        }
    }
    if (FWindowHandle == nullptr) {
        RaiseException("DnsLookup: Window not assigned");
        return;
    }
    if (!FDnsLookup.StartByName(FWindowHandle, HostName)) {
        RaiseExceptionFmt("%s: can't start DNS lookup, error #%d", HostName.c_str(),
                          WSocket_WSAGetLastError());
        return;
    }
    TMessage early;
    // A completion message that TakeEarlyCompletion hands back goes through the same handler as a
    // posted one, so lookup-done may also fire inside DnsLookup.
    if (FDnsLookup.TakeEarlyCompletion(early)) {
        WMAsyncGetHostByName(early);
    }
}

void TCustomWSocket::WMAsyncGetHostByName(TMessage& msg) {
    TWord error = 0;
    // Lookup-done fires only when NameLookupDone accepts the message, with the error it reports.
    if (FDnsLookup.NameLookupDone(msg, error)) {
        TriggerDNSLookupDone(error);
    }
}

void TCustomWSocket::ReverseDnsLookup(const std::string& HostAddr) {
    if (HostAddr.empty() || HostAddr.size() > kMaxHostLength) {
        RaiseException("ReverseDnsLookup: Invalid host name.");
        TriggerDNSLookupDone(WSAEINVAL);
        return;
    }
    // Unlike DnsLookup there is no dotted shortcut: every reverse lookup waits for its message,
    // handled by WMAsyncGetHostByAddr.
    FDnsLookup.Drop();
    if (FWindowHandle == nullptr) {
        RaiseException("ReverseDnsLookup: Window not assigned");
        return;
    }
    if (!FDnsLookup.StartByAddr(FWindowHandle, HostAddr)) {
        RaiseExceptionFmt("%s: can't start DNS lookup, error #%d", HostAddr.c_str(),
                          WSocket_WSAGetLastError());
    }
}

void TCustomWSocket::WMAsyncGetHostByAddr(TMessage& msg) {
    TWord error = 0;
    if (FDnsLookup.AddrLookupDone(msg, error)) {
        TriggerDNSLookupDone(error);
    }
}

void TCustomWSocket::CancelDnsLookup() {
    // With nothing pending no event fires. A cancelled lookup is reported done with WSAEINTR,
    // except while the object is destroyed; a failed cancel goes to SocketError, which reads the
    // system's last error.
    if (!FDnsLookup.Pending()) {
        return;
    }
    if (FDnsLookup.Cancel() != 0) {
        SocketError("WSACancelAsyncRequest");
        return;
    }
    if (!FDestroying) {
        TriggerDNSLookupDone(WSAEINTR);
    }
}

// Turns what is not yet resolved into numbers: protocol and socket type, remote port,
// the local port (only to connect) and the remote address (blocking for a host name).
void TCustomWSocket::ResolveSettings(bool Listening) {
    // Each part is cached by its Resolved flag, set only after the resolver returns, so a resolver
    // that throws leaves the part to be tried again and a second Connect resolves only what
    // changed. Any protocol but udp and tcp gives a raw socket to connect and a stream socket to
    // listen.
    if (!FProtoResolved) {
        FProto = WSocketResolveProto(FProtoStr);
        FType = FProto == WSOCK_IPPROTO_UDP                ? WSOCK_SOCK_DGRAM
                : FProto == WSOCK_IPPROTO_TCP || Listening ? WSOCK_SOCK_STREAM
                                                           : WSOCK_SOCK_RAW;
        FProtoResolved = true;
    }
    if (!FPortResolved) {
        // A listener may take any free port (0); a connection goes to a real one.
        FPortNum = Listening ? WSocketResolvePort(FPortStr, FProtoStr)
                             : WSocketResolveRemotePort(FPortStr, FProtoStr);
        // The port goes into sin in network order; Connect, Listen and datagram sends all use sin.
        sin.sin_port = WSocket_htons(FPortNum);
        FPortResolved = true;
    }
    if (!Listening && !FLocalPortResolved) {
        FLocalPortNum = WSocketResolvePort(FLocalPortStr, FProtoStr);
        FLocalPortResolved = true;
    }
    if (!FAddrResolved) {
        sin.sin_addr.s_addr = WSocketResolveHost(FAddrStr);
        FAddrResolved = true;
    }
}

void TCustomWSocket::SetIntOption(int Level, int OptName, int Value, const char* OpName) {
    // A failure goes to SocketError, which sets LastError; Connect checks that after each step,
    // which matters when OnError has absorbed the raise.
    if (WSocket_setsockopt(FHSocket, Level, OptName, &Value, sizeof Value) == SOCKET_ERROR) {
        SocketError(OpName);
    }
}

void TCustomWSocket::Connect() {
    // A handle alone does not block a new connect; the state must be open too.
    if (FHSocket != INVALID_SOCKET && FState != wsClosed) {
        RaiseException("Connect: Socket already in use");
        return;
    }
    if (!FPortAssigned) {
        RaiseException("Connect: No Port Specified");
        return;
    }
    if (!FAddrAssigned) {
        RaiseException("Connect: No IP Address Specified");
        return;
    }
    if (!FProtoAssigned) {
        RaiseException("Connect: No Protocol Specified");
        return;
    }
    try {
        ResolveSettings(false);
    } catch (const std::exception& E) {
        RaiseException(std::string("connect: ") + E.what());
        return;
    }

    // Data still queued from an earlier connection is dropped before the new handle exists.
    DeleteBufferedData();
    FHSocket = WSocket_socket(FAddrFormat, FType, FProto);
    if (FHSocket == INVALID_SOCKET) {
        SocketError("Connect (socket)");
        return;
    }
    ChangeState(wsOpened);
    // An OnChangeState handler that moved the state on makes the connect fail with WSAEINVAL.
    if (FState != wsOpened) {
        WSocket_WSASetLastError(WSAEINVAL);
        SocketError("Connect (Invalid operation in OnChangeState)");
        return;
    }

    // Every failing step records its error in LastError; the call ends at the first.
    FLastError = 0;
    // A datagram socket is always bound, so its local port is known. The multicast TTL is set only
    // when not the default 1 and the interface only for a specific local address; broadcast is
    // allowed when the remote address is the all-ones broadcast address, which INADDR_NONE shares.
    if (FType == WSOCK_SOCK_DGRAM) {
        BindSocket();
        if (FLastError == 0 && FMultiCast) {
            if (FMultiCastIpTTL != 1) {
                SetIntOption(WSOCK_IPPROTO_IP, WSOCK_IP_MULTICAST_TTL, FMultiCastIpTTL,
                             "setsockopt(IP_MULTICAST_TTL)");
            }
            if (FLastError == 0 && FLocalAddr != "0.0.0.0") {
                TInAddr local{};
                local.s_addr = WSocketResolveHost(FLocalAddr);
                if (WSocket_setsockopt(FHSocket, WSOCK_IPPROTO_IP, WSOCK_IP_MULTICAST_IF, &local,
                                       sizeof local) == SOCKET_ERROR) {
                    SocketError("setsockopt(IP_MULTICAST_IF)");
                }
            }
        }
        if (FLastError == 0 && sin.sin_addr.s_addr == WSOCK_INADDR_NONE) {
            SetIntOption(WSOCK_SOL_SOCKET, WSOCK_SO_BROADCAST, 1, "setsockopt(SO_BROADCAST)");
        }
    } else {
        // Each of these options takes -1, a nonzero value, to turn it on.
        SetIntOption(WSOCK_SOL_SOCKET, WSOCK_SO_REUSEADDR, -1, "setsockopt(SO_REUSEADDR)");
        if (FLastError == 0 && FComponentOptions.Contains(wsoTcpNoDelay)) {
            SetIntOption(WSOCK_IPPROTO_TCP, WSOCK_TCP_NODELAY, -1,
                         "setsockopt(IPPROTO_TCP, TCP_NODELAY)");
        }
        if (FLastError == 0) {
            SetLingerOption();
        }
        if (FLastError == 0) {
            SetIntOption(WSOCK_SOL_SOCKET, WSOCK_SO_KEEPALIVE, -1, "setsockopt(SO_KEEPALIVE)");
        }
        // Binding happens only for a given local port or address; otherwise the system picks both
        // at connect.
        if (FLastError == 0 && (FLocalPortNum != 0 || FLocalAddr != "0.0.0.0")) {
            BindSocket();
        }
    }
    // A step whose error closed the handle also ends the connect here.
    if (FLastError != 0 || FHSocket == INVALID_SOCKET) {
        return;
    }

    // Notices are registered before connect, so the outcome arrives as an FD_CONNECT notice;
    // registering also makes the socket non-blocking, so a connect in progress reports
    // WSAEWOULDBLOCK, which counts as started.
    FSelectEvent = kConnectEvents;
    if (WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent) ==
        SOCKET_ERROR) {
        SocketError("WSAAsyncSelect");
        return;
    }

    // A datagram socket has no handshake: it is connected at once and session-connected fires
    // inside Connect.
    if (FType == WSOCK_SOCK_DGRAM) {
        ChangeState(wsConnected);
        TriggerSessionConnected(0);
        return;
    }
    if (WSocket_connect(FHSocket, AsSockAddr(sin), sizeof sin) == 0 ||
        WSocket_WSAGetLastError() == WSAEWOULDBLOCK) {
        // Even an immediate success waits in the connecting state for the FD_CONNECT notice.
        ChangeState(wsConnecting);
    } else {
        FLastError = WSocket_WSAGetLastError();
        SocketError("Connect");
    }
}

// Binds to LocalAddr and the local port, then reads the address back: a local port of 0 becomes
// the one the system chose, for example "0" turning into "50123" in both local port fields. Each
// failure sets LastError before raising, so Connect stops even when OnError absorbs the raise.
void TCustomWSocket::BindSocket() {
    TSockAddrIn local{};
    local.sin_family = WSOCK_AF_INET;
    local.sin_port = WSocket_htons(FLocalPortNum);
    local.sin_addr.s_addr = WSocketResolveHost(FLocalAddr);
    if (WSocket_bind(FHSocket, AsSockAddr(local), sizeof local) == SOCKET_ERROR) {
        FLastError = WSocket_WSAGetLastError();
        RaiseExceptionFmt("winsock.bind failed, error #%d", FLastError);
        return;
    }
    int length = sizeof local;
    if (WSocket_getsockname(FHSocket, reinterpret_cast<TSockAddr*>(&local), &length) ==
        SOCKET_ERROR) {
        FLastError = WSocket_WSAGetLastError();
        RaiseExceptionFmt("winsock.getsockname failed, error #%d", FLastError);
        return;
    }
    FLocalPortNum = WSocket_ntohs(local.sin_port);
    FLocalPortStr = std::to_string(FLocalPortNum);
}

void TCustomWSocket::SetLingerOption() {
    // wsLingerNoSet leaves the system's setting alone.
    if (FLingerOnOff == wsLingerNoSet) {
        return;
    }
    if (FHSocket == INVALID_SOCKET) {
        RaiseException("Cannot set linger option at this time");
        return;
    }
    // Lingering on for no time would make every close abortive and drop the data the
    // system still holds for the peer; such a close stays graceful.
    const bool on = FLingerOnOff == wsLingerOn && FLingerTimeout > 0;
    // The record is on only for lingering on with a positive timeout, cut to 16 bits: on with 5
    // gives {1, 5}, on with 0 gives {0, 0}, off with 5 gives {0, 5}.
    const TLinger record{static_cast<std::uint16_t>(on ? 1 : 0),
                         static_cast<std::uint16_t>(FLingerTimeout)};
    if (WSocket_setsockopt(FHSocket, WSOCK_SOL_SOCKET, WSOCK_SO_LINGER, &record, sizeof record) ==
        SOCKET_ERROR) {
        SocketError("setsockopt(SO_LINGER)");
    }
}

void TCustomWSocket::Listen() {
    // Each missing setting is reported with WSAEINVAL, set first because SocketError reads the
    // system's last error.
    if (!FPortAssigned) {
        WSocket_WSASetLastError(WSAEINVAL);
        SocketError("listen: port not assigned");
        return;
    }
    if (!FProtoAssigned) {
        WSocket_WSASetLastError(WSAEINVAL);
        SocketError("listen: protocol not assigned");
        return;
    }
    if (!FAddrAssigned) {
        WSocket_WSASetLastError(WSAEINVAL);
        SocketError("listen: address not assigned");
        return;
    }
    try {
        ResolveSettings(true);
    } catch (const std::exception& E) {
        RaiseException(std::string("listen: ") + E.what());
        return;
    }

    DeleteBufferedData();
    FHSocket = WSocket_socket(FAddrFormat, FType, FProto);
    if (FHSocket == INVALID_SOCKET) {
        SocketError("socket");
        return;
    }
    // Address reuse is set for datagram listeners only, and only when ReuseAddr asks for it.
    if (FType == WSOCK_SOCK_DGRAM && FReuseAddr) {
        int value = -1;
        if (WSocket_setsockopt(FHSocket, WSOCK_SOL_SOCKET, WSOCK_SO_REUSEADDR, &value,
                               sizeof value) == SOCKET_ERROR) {
            SocketError("setsockopt(SO_REUSEADDR)");
            return;
        }
    }
    // Addr and Port, resolved into sin, are the address the listener binds to.
    if (WSocket_bind(FHSocket, AsSockAddr(sin), sizeof sin) == SOCKET_ERROR) {
        // The socket is not bound: release it before reporting, so that no handle is left.
        const int error = WSocket_WSAGetLastError();
        WSocket_closesocket(FHSocket);
        FHSocket = INVALID_SOCKET;
        // closesocket may have replaced the last error; it is put back so SocketError reports the
        // bind failure.
        WSocket_WSASetLastError(error);
        SocketError("Bind");
        return;
    }
    ChangeState(wsBound);
    // A multicast listener joins the group in MultiCastAddrStr on the interface given by Addr.
    if (FType == WSOCK_SOCK_DGRAM && FMultiCast) {
        struct {
            TInAddr group;
            TInAddr local;
        } request{};
        request.group.s_addr = WSocket_inet_addr(FMultiCastAddrStr);
        request.local.s_addr = WSocketResolveHost(FAddrStr);
        if (WSocket_setsockopt(FHSocket, WSOCK_IPPROTO_IP, WSOCK_IP_ADD_MEMBERSHIP, &request,
                               sizeof request) == SOCKET_ERROR) {
            SocketError("setsockopt(IP MULTICAST)");
            return;
        }
    }
    // A stream socket listens with the backlog; a datagram or raw socket passes through listening
    // to connected, and session-connected fires at once.
    if (FType == WSOCK_SOCK_STREAM) {
        if (WSocket_listen(FHSocket, kListenBacklog) == SOCKET_ERROR) {
            SocketError("Listen");
            return;
        }
        ChangeState(wsListening);
    } else if (FType == WSOCK_SOCK_DGRAM || FType == WSOCK_SOCK_RAW) {
        ChangeState(wsListening);
        ChangeState(wsConnected);
        TriggerSessionConnected(0);
    } else {
        SocketError("Listen: unexpected protocol.");
        return;
    }
    // Notices are registered only after every state change above, so a datagram's
    // session-connected handler runs before any read notice can.
    FSelectEvent = kListenEvents;
    if (WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent) ==
        SOCKET_ERROR) {
        SocketError("WSAASyncSelect");
    }
}

TSocket TCustomWSocket::Accept() {
    // Accept works only on a listening socket; the peer's address is written into sin, in place of
    // the listener's own.
    if (FState != wsListening) {
        WSocket_WSASetLastError(WSAEINVAL);
        SocketError("not a listening socket");
        return INVALID_SOCKET;
    }
    int length = sizeof sin;
    const TSocket accepted = WSocket_accept(FHSocket, reinterpret_cast<TSockAddr*>(&sin), &length);
    if (accepted == INVALID_SOCKET) {
        SocketError("Accept");
        return INVALID_SOCKET;
    }
    // The new handle is left to the caller, who may give it to another socket's Dup.
    return accepted;
}

void TCustomWSocket::Dup(TSocket NewHSocket) {
    // Adopts a handle, such as one from Accept. An open handle of this object is closed first,
    // without session-closed; the adopted one goes straight to connected, with no
    // session-connected, and gets the linger setting and every notice but accept.
    if (NewHSocket == 0 || NewHSocket == INVALID_SOCKET) {
        WSocket_WSASetLastError(WSAEINVAL);
        SocketError("Dup");
        return;
    }
    if (FState != wsClosed) {
        const int status = WSocket_closesocket(FHSocket);
        FHSocket = INVALID_SOCKET;
        if (status == SOCKET_ERROR) {
            SocketError("Dup (closesocket)");
            return;
        }
        ChangeState(wsClosed);
    }
    FHSocket = NewHSocket;
    SetLingerOption();
    FSelectEvent = kDupEvents;
    if (WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent) ==
        SOCKET_ERROR) {
        SocketError("WSAAsyncSelect");
        return;
    }
    ChangeState(wsConnected);
}

void TCustomWSocket::WMASyncSelect(TMessage& msg) {
    // A notice for an earlier socket of this object, or while paused, is not ours to act on.
    if (FHSocket == INVALID_SOCKET || msg.WParam != static_cast<WPARAM>(FHSocket) || FPaused) {
        return;
    }
    // One notice can carry several events with one error; they are handled in the order connect,
    // read, write, accept, close.
    const TWord events = SelectEvents(msg.LParam);
    const TWord error = SelectError(msg.LParam);
    // A connect notice makes the socket connected even when it failed: session-connected sees the
    // error, and a failed connection is then closed, which fires session-closed. Example: a
    // refused connect gives connected, session-connected with the error, then closed.
    if ((events & FD_CONNECT) != 0) {
        if (FState != wsConnected) {
            ChangeState(wsConnected);
            TriggerSessionConnected(error);
            if (error != 0 && FState != wsClosed) {
                Close();
            }
        }
    }
    // Data before the connect notice also counts as a connection.
    if ((events & FD_READ) != 0) {
        if (FState != wsConnected) {
            ChangeState(wsConnected);
            TriggerSessionConnected(error);
        }
        ASyncReceive(error, FComponentOptions);
    }
    // Data-sent fires once the queue has emptied; a partial send waits for the next write notice.
    if ((events & FD_WRITE) != 0) {
        TryToSend();
        // A send that failed fatally has closed the socket: nothing was sent.
        if (FAllSent && FHSocket != INVALID_SOCKET) {
            TriggerDataSent(error);
        }
    }
    if ((events & FD_ACCEPT) != 0) {
        TriggerSessionAvailable(error);
    }
    // A close notice while still connecting is ignored, since a failed connect arrives as
    // FD_CONNECT. Everything waiting is read first, with the receive loop forced on.
    if ((events & FD_CLOSE) != 0 && FState != wsConnecting) {
        TWSocketOptions options = FComponentOptions;
        options.Exclude(wsoNoReceiveLoop);
        ASyncReceive(0, options);
        // A handler that closed the socket while reading has reported the close already.
        if (FHSocket == INVALID_SOCKET || msg.WParam != static_cast<WPARAM>(FHSocket)) {
            return;
        }
        // FCloseInvoked is set before the event, so the Close below fires no second
        // session-closed.
        if (!FCloseInvoked) {
            FCloseInvoked = true;
            TriggerSessionClosed(error);
        }
        if (FState != wsClosed) {
            Close();
        }
    }
}

void TCustomWSocket::ASyncReceive(TWord Error, TWSocketOptions MySocketOptions) {
    // Each pass clears LastError and calls the data handler, which should Receive; a failing
    // Receive sets LastError and ends the loop. The loop goes on while FIONREAD reports data,
    // unless wsoNoReceiveLoop is set. Example: 300 bytes waiting, the handler reads 100, FIONREAD
    // gives 200 and the handler runs again.
    try {
        for (;;) {
            FLastError = 0;
            if (!TriggerDataAvailable(Error)) {
                // Nobody reads: drain what is waiting and drop it.
                char scratch[kDrainSize];
                // Without a handler up to 1024 bytes are dropped per pass, until the receive would
                // block; an end of data or another error falls through to the FIONREAD check.
                if (DoRecv(scratch, sizeof scratch, 0) < 0 &&
                    WSocket_WSAGetLastError() == WSAEWOULDBLOCK) {
                    FLastError = 0;
                    return;
                }
            }
            if (MySocketOptions.Contains(wsoNoReceiveLoop) || FLastError != 0) {
                return;
            }
            unsigned long waiting = 0;
            if (WSocket_ioctlsocket(FHSocket, WSOCK_FIONREAD, &waiting) == SOCKET_ERROR) {
                FLastError = WSocket_WSAGetLastError();
                return;
            }
            if (waiting == 0) {
                return;
            }
        }
    } catch (...) {
        // A failing handler ends the loop; the next notice starts it again.
    }
}

void TCustomWSocket::Close() {
    // A graceful close: the sending side is shut down before the handle is closed.
    InternalClose(true, 0);
}

void TCustomWSocket::InternalClose(bool bShut, TWord Error) {
    // A forgotten handle with an open state only resets state and defaults, with no
    // session-closed; a socket already closed is left alone.
    if (FHSocket == INVALID_SOCKET) {
        if (FState != wsClosed) {
            ChangeState(wsClosed);
            AssignDefaultValue();
        }
        return;
    }
    if (FState == wsClosed) {
        return;
    }
    if (bShut) {
        // How 1 shuts down the sending side, so the peer sees the end of the data.
        Shutdown(1);
    }
    // POSIX releases the descriptor whatever close reports, and lingers inside close
    // itself, so it is called once; Winsock's "would block" cannot come back here.
    if (WSocket_closesocket(FHSocket) == SOCKET_ERROR) {
        FLastError = WSocket_WSAGetLastError();
        // Winsock not loaded or would-block still count as closed. Any other failure forgets the
        // handle and raises without changing the state, so a later Close only resets it.
        if (FLastError != WSANOTINITIALISED && FLastError != WSAEWOULDBLOCK) {
            FHSocket = INVALID_SOCKET;
            SocketError("Disconnect (closesocket)");
            return;
        }
    }
    FHSocket = INVALID_SOCKET;
    ChangeState(wsClosed);
    // Session-closed fires once per connection: the close notice and SendFailed set FCloseInvoked
    // before they close, and AssignDefaultValue clears it for the next connection.
    if (!FDestroying && !FCloseInvoked) {
        FCloseInvoked = true;
        TriggerSessionClosed(Error);
    }
    try {
        AssignDefaultValue();
    } catch (...) {
        // The socket is closed; the defaults are best effort.
    }
}

void TCustomWSocket::Abort() {
    // Cancels any lookup, drops the queue and closes without shutdown. A connected TCP socket gets
    // lingering off first; AssignDefaultValue in the close then restores lingering on.
    CancelDnsLookup();
    DeleteBufferedData();
    if (FState == wsConnected && FProto == WSOCK_IPPROTO_TCP) {
        FLingerOnOff = wsLingerOff;
        SetLingerOption();
    }
    InternalClose(false, 0);
}

void TCustomWSocket::Shutdown(int How) {
    // The shutdown result is not checked.
    if (FHSocket != INVALID_SOCKET) {
        WSocket_shutdown(FHSocket, How);
    }
}

// Returns when the socket has closed or after FlushTimeout seconds, 60 by default, whichever comes
// first; which one is not reported.
void TCustomWSocket::WaitForClose() {
    // The peer's close arrives as a notice and closes the socket; data before it is
    // delivered by the read notices in the meantime.
    waitForMessages([this] { return FHSocket == INVALID_SOCKET || FState == wsClosed; },
                    std::chrono::seconds(FFlushTimeout));
}

void TCustomWSocket::Pause() {
    // Clearing the mask stops new notices; FPaused also makes WMASyncSelect ignore those already
    // queued. Resume registers FSelectEvent again.
    FPaused = true;
    if (FHSocket != INVALID_SOCKET) {
        WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, 0, 0);
    }
}

void TCustomWSocket::Resume() {
    FPaused = false;
    if (FHSocket != INVALID_SOCKET) {
        WSocket_WSAAsyncSelect(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent);
    }
}

// The peer's address record; a failing getpeername is reported under Op.
bool TCustomWSocket::PeerAddress(TSockAddrIn& Peer, const char* Op) {
    // Outside the connected state no error is raised and the caller gets false.
    if (FState != wsConnected) {
        return false;
    }
    int length = sizeof Peer;
    if (WSocket_getpeername(FHSocket, reinterpret_cast<TSockAddr*>(&Peer), &length) ==
        SOCKET_ERROR) {
        SocketError(Op);
        return false;
    }
    return true;
}

bool TCustomWSocket::LocalAddress(TSockAddrIn& Local) {
    // A bound, connected or listening socket has a local address; a failing getsockname returns
    // false without raising.
    if (FState != wsBound && FState != wsConnected && FState != wsListening) {
        return false;
    }
    int length = sizeof Local;
    return GetSockName(Local, length) != SOCKET_ERROR;
}

std::string TCustomWSocket::GetPeerAddr() {
    TSockAddrIn peer{};
    // When not connected the text "error" comes back in place of an address; when getpeername
    // fails the error is raised first, and "error" comes back only if OnError absorbed it.
    return PeerAddress(peer, "GetPeerName") ? WSocket_inet_ntoa(peer.sin_addr) : "error";
}

std::string TCustomWSocket::GetPeerPort() {
    TSockAddrIn peer{};
    return PeerAddress(peer, "GetPeerPort") ? std::to_string(WSocket_ntohs(peer.sin_port))
                                            : "error";
}

int TCustomWSocket::GetPeerName(TSockAddrIn& Name, int NameLen) {
    // NameLen is a copy, so the caller does not learn the length written; the result is
    // getpeername's.
    if (FState != wsConnected) {
        return SOCKET_ERROR;
    }
    return WSocket_getpeername(FHSocket, reinterpret_cast<TSockAddr*>(&Name), &NameLen);
}

std::string TCustomWSocket::GetXAddr() {
    TSockAddrIn local{};
    return LocalAddress(local) ? WSocket_inet_ntoa(local.sin_addr) : "error";
}

std::string TCustomWSocket::GetXPort() {
    TSockAddrIn local{};
    return LocalAddress(local) ? std::to_string(WSocket_ntohs(local.sin_port)) : "error";
}

int TCustomWSocket::GetSockName(TSockAddrIn& SAddr, int& SAddrLen) {
    // No state check: without a handle the call fails and its result is returned.
    return WSocket_getsockname(FHSocket, reinterpret_cast<TSockAddr*>(&SAddr), &SAddrLen);
}

int TCustomWSocket::Send(const void* Data, int Len) {
    // Returns Len, or 0 for a negative Len, as soon as the data is sent or queued, not the count
    // the system took. Outside the connected state it raises WSAENOTCONN and returns -1 when
    // OnError absorbs that.
    if (FState != wsConnected) {
        WSocket_WSASetLastError(WSAENOTCONN);
        SocketError("Send");
        return -1;
    }
    // Cleared first, so that only a Send that has left nothing queued posts the data-sent notice.
    FAllSent = false;
    const int result = Len > 0 ? Len : 0;
    // Datagrams leave chunk by chunk, as queued.
    if (Len > 0 && FType == WSOCK_SOCK_STREAM && FHSocket != INVALID_SOCKET && FSendQueue.Empty()) {
        SendAtOnce(static_cast<const char*>(Data), Len);
    } else {
        PutDataInSendBuffer(Data, Len);
        TryToSend();
    }
    // The data-sent event comes from the message queue, after Send has returned.
    if (FAllSent && FHSocket != INVALID_SOCKET) {
        // The notice carries this handle, so WMASyncSelect drops it if the socket has been closed
        // or replaced in the meantime.
        PostMessage(FWindowHandle, WM_ASYNCSELECT, static_cast<WPARAM>(FHSocket),
                    MakeSelectParam(FD_WRITE, 0));
    }
    return result;
}

int TCustomWSocket::SendStr(const std::string& Str) {
    // An empty string returns before Send, so unlike Send with 0 bytes it posts no data-sent
    // notice.
    if (Str.empty()) {
        return 0;
    }
    return Send(Str.data(), static_cast<int>(Str.size()));
}

void TCustomWSocket::SendText(const std::string& Str) {
    SendStr(Str);
}

int TCustomWSocket::SendTo(const TSockAddrIn& Dest, int DestLen, const void* Data, int Len) {
    // Sends one datagram straight to Dest, past the queue and without a state check; a failure is
    // returned, not raised.
    const int result = WSocket_sendto(FHSocket, Data, Len, FSendFlags,
                                      reinterpret_cast<const TSockAddr*>(&Dest), DestLen);
    if (result > 0) {
        TriggerSendData(result);
    }
    return result;
}

void TCustomWSocket::PutDataInSendBuffer(const void* Data, int Len) {
    FSendQueue.Put(static_cast<const char*>(Data), Len);
}

void TCustomWSocket::PutStringInSendBuffer(const std::string& Str) {
    PutDataInSendBuffer(Str.data(), static_cast<int>(Str.size()));
}

void TCustomWSocket::DeleteBufferedData() {
    FSendQueue.Clear();
}

void TCustomWSocket::TryToSend() {
    // With no chunk held, FAllSent is left as it is; SendAtOnce keeps a chunk for that reason.
    if (FHSocket == INVALID_SOCKET || FSendQueue.NoChunks()) {
        return;
    }
    for (;;) {
        int len = 0;
        const char* data = FSendQueue.Next(len);
        // A length of 0 or less means nothing is left: the queue is all sent.
        if (len <= 0) {
            FAllSent = true;
            return;
        }
        // Example: a 4096-byte chunk of which the system takes 1500 loses those 1500 and the loop
        // stops; the next write notice sends the other 2596.
        const int count = RealSend(data, len);
        // A result of 0 stops sending without changing the queue.
        if (count == 0) {
            return;
        }
        if (count > 0) {
            FSendQueue.Remove(count);
            if (count < len) {
                return;  // the write notice resumes
            }
            continue;
        }
        SendRefused(WSocket_WSAGetLastError());
        return;
    }
}

// A send the system refused: one that would block waits for the write notice, a closed or
// reset connection is reported closed, anything else is raised.
void TCustomWSocket::SendRefused(int Error) {
    if (Error == WSAEWOULDBLOCK) {
        return;
    }
    if (Error == WSAECONNRESET || Error == WSAENOTSOCK || Error == WSAENOTCONN ||
        Error == WSAEINVAL || Error == WSAECONNABORTED) {
        SendFailed(static_cast<TWord>(Error));
        return;
    }
    // The code is set again, as SocketError reads the system's last error.
    WSocket_WSASetLastError(Error);
    SocketError("TryToSend failed");
}

// With nothing queued the data goes to the system straight from the caller's buffer, and
// only what the system does not take is queued: a connection that keeps up copies nothing.
// Otherwise as queueing it all and TryToSend.
void TCustomWSocket::SendAtOnce(const char* Data, int Len) {
    // Example: of 10000 bytes the system takes 6000, and the last 4000 are queued from Data plus
    // 6000. On a refusal all 10000 are queued, and SendRefused decides what follows.
    const int count = RealSend(Data, Len);
    if (count == Len) {
        // A chunk stays, as after queued data, for a later Send of nothing to report.
        FSendQueue.KeepChunk();
        FAllSent = true;
        return;
    }
    if (count >= 0) {
        PutDataInSendBuffer(Data + count, Len - count);  // the write notice resumes
        return;
    }
    const int error = WSocket_WSAGetLastError();
    PutDataInSendBuffer(Data, Len);
    SendRefused(error);
}

// The connection cannot send any more. When the peer has closed or reset it, what the peer
// sent before is still waiting (an answer given before the data was all in, say): it is
// read, as at the peer's close, before the close is reported.
void TCustomWSocket::SendFailed(TWord Error) {
    // The close is reported with the send's own error after the socket is closed; Close fires
    // nothing because FCloseInvoked is set first. Example: a peer that answers and then resets the
    // connection: the answer reaches the data handler, then session-closed comes with
    // WSAECONNRESET.
    if (Error == WSAECONNRESET || Error == WSAECONNABORTED) {
        const TSocket socket = FHSocket;
        TWSocketOptions options = FComponentOptions;
        options.Exclude(wsoNoReceiveLoop);
        ASyncReceive(0, options);
        if (FHSocket != socket) {
            return;  // a handler closed it, and the close has been reported
        }
    }
    FCloseInvoked = true;
    Close();
    TriggerSessionClosed(Error);
}

int TCustomWSocket::RealSend(const void* Data, int Len) {
    // A datagram goes to sin, the remote address; OnSendData fires for each positive count,
    // partial sends included.
    const int result = FType == WSOCK_SOCK_DGRAM
                           ? WSocket_sendto(FHSocket, Data, Len, FSendFlags,
                                            reinterpret_cast<const TSockAddr*>(&sin), sizeof sin)
                           : WSocket_send(FHSocket, Data, Len, FSendFlags);
    if (result > 0) {
        TriggerSendData(result);
    }
    return result;
}

void TCustomWSocket::Flush() {
    // Starts sending, then waits until the queue is empty or the handle gone, for at most
    // FlushTimeout seconds; a time-out is not reported.
    TryToSend();
    waitForMessages([this] { return FHSocket == INVALID_SOCKET || FSendQueue.Empty(); },
                    std::chrono::seconds(FFlushTimeout));
}

int TCustomWSocket::Receive(void* Buffer, int BufferSize) {
    // Bytes read are added to ReadCount, which each close resets; a failure leaves its code in
    // LastError.
    const int result = DoRecv(Buffer, BufferSize, 0);
    if (result < 0) {
        FLastError = WSocket_WSAGetLastError();
    } else {
        FReadCount += result;
    }
    return result;
}

std::string TCustomWSocket::ReceiveStr() {
    // Reads what FIONREAD reports as waiting, or tries 255 bytes when it reports none; nothing
    // read or a failure gives an empty string. Example: 40 bytes waiting give a 40-byte string.
    int count = GetRcvdCount();
    if (count < 0) {
        return std::string();
    }
    if (count == 0) {
        count = 255;
    }
    std::string text(static_cast<std::size_t>(count), '\0');
    const int received = Receive(text.data(), count);
    if (received <= 0) {
        return std::string();
    }
    text.resize(static_cast<std::size_t>(received));
    return text;
}

int TCustomWSocket::ReceiveFrom(void* Buffer, int BufferSize, TSockAddrIn& From, int& FromLen) {
    const int result = DoRecvFrom(Buffer, BufferSize, 0, From, FromLen);
    if (result < 0) {
        FLastError = WSocket_WSAGetLastError();
    } else {
        FReadCount += result;
    }
    return result;
}

int TCustomWSocket::PeekData(void* Buffer, int BufferSize) {
    // Peeked data stays in the socket and is not counted in ReadCount.
    const int result = DoRecv(Buffer, BufferSize, WSOCK_MSG_PEEK);
    if (result < 0) {
        FLastError = WSocket_WSAGetLastError();
    }
    return result;
}

int TCustomWSocket::DoRecv(void* Buffer, int BufferSize, int Flags) {
    return WSocket_recv(FHSocket, Buffer, BufferSize, Flags);
}

int TCustomWSocket::DoRecvFrom(void* Buffer, int BufferSize, int Flags, TSockAddrIn& From,
                               int& FromLen) {
    return WSocket_recvfrom(FHSocket, Buffer, BufferSize, Flags,
                            reinterpret_cast<TSockAddr*>(&From), &FromLen);
}

int TCustomWSocket::GetRcvdCount() {
    unsigned long count = 0;
    // A FIONREAD failure raises and gives -1; ReceiveStr then returns an empty string.
    if (WSocket_ioctlsocket(FHSocket, WSOCK_FIONREAD, &count) == SOCKET_ERROR) {
        SocketError("ioctlSocket");
        return -1;
    }
    return static_cast<int>(count);
}

}  // namespace vantorell::transport
