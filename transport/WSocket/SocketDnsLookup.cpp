/*
 * Follows one asynchronous host lookup, by name or by address, through its request handle, the
 * host entry the system fills and the text results built from it. A start records the handle; the
 * completion message is then matched against it, which clears the handle and, on success, fills
 * FResult and FResultList from FBuffer. A name completion that arrives while the handle is still 0
 * is held for TakeEarlyCompletion.
 */
#include "transport/WSocket/SocketDnsLookup.h"

#include "transport/WSocket/HostLookups.h"
#include "transport/WSocket/WinsockApi.h"

namespace vantorell::transport {

void SocketDnsLookup::Drop() {
    if (FHandle != 0) {
        WSocket_WSACancelAsyncRequest(FHandle);
        FHandle = 0;
    }
    // The results are cleared with the request because SetAddress and the completions append to
    // the list.
    FResult.clear();
    FResultList.clear();
}

void SocketDnsLookup::SetAddress(std::uint32_t Address) {
    FResult = DottedAddress(Address);
    FResultList.push_back(FResult);
}

bool SocketDnsLookup::StartByName(HWND Window, const std::string& HostName) {
    // Any completion held from an earlier lookup is forgotten before this request can produce a
    // new one.
    FEarly = false;
    const THandle handle =
        WSocket_WSAAsyncGetHostByName(Window, WM_ASYNCGETHOSTBYNAME, HostName, &FBuffer);
    if (handle == 0) {
        return false;
    }
    FHandle = handle;
    return true;
}

bool SocketDnsLookup::StartByAddr(HWND Window, const std::string& HostAddr) {
    const THandle handle = WSocket_WSAAsyncGetHostByAddr(
        Window, WM_ASYNCGETHOSTBYADDR, WSocket_inet_addr(HostAddr), 4, WSOCK_AF_INET, &FBuffer);
    if (handle == 0) {
        return false;
    }
    FHandle = handle;
    return true;
}

bool SocketDnsLookup::TakeEarlyCompletion(TMessage& Msg) {
    if (!FEarly) {
        return false;
    }
    FEarly = false;
    Msg = FEarlyMsg;
    return true;
}

bool SocketDnsLookup::NameLookupDone(const TMessage& Msg, TWord& Error) {
    if (FHandle == 0) {
        // The completion came before the lookup's handle was known.
        FEarlyMsg = Msg;
        FEarly = true;
        return false;
    }
    // A completion whose handle differs belongs to another request and leaves this lookup pending.
    if (Msg.WParam != FHandle) {
        return false;
    }
    FHandle = 0;
    Error = SelectError(Msg.LParam);
    if (Error == 0) {
        // Each address becomes a dotted string in list order, and Result is the first one.
        for (const std::uint32_t address : FBuffer.h_addr_list) {
            FResultList.push_back(DottedAddress(address));
        }
        if (!FResultList.empty()) {
            FResult = FResultList.front();
        }
    }
    return true;
}

bool SocketDnsLookup::AddrLookupDone(const TMessage& Msg, TWord& Error) {
    // Unlike a name lookup, an address completion with no handle recorded is refused, not held.
    if (FHandle == 0 || Msg.WParam != FHandle) {
        return false;
    }
    FHandle = 0;
    Error = SelectError(Msg.LParam);
    if (Error == 0) {
        FResult = FBuffer.h_name;
        FResultList.push_back(FResult);
    }
    return true;
}

int SocketDnsLookup::Cancel() {
    const int status = WSocket_WSACancelAsyncRequest(FHandle);
    // The handle is cleared whatever the cancel reports, so Pending turns false even when the
    // cancel call fails.
    FHandle = 0;
    return status;
}

}  // namespace vantorell::transport
