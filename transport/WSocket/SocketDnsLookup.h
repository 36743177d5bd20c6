#pragma once
// One socket's asynchronous host lookup: the request in flight and what it found. The
// socket starts it, hands it the completion messages and reports the results.

#include <cstdint>
#include <string>
#include <vector>

#include "transport/WSocket/HiddenWindow.h"
#include "transport/WSocket/WinsockTypes.h"

namespace vantorell::transport {

class SocketDnsLookup {
public:
    const std::string& Result() const { return FResult; }
    const std::vector<std::string>& ResultList() const { return FResultList; }
    bool Pending() const { return FHandle != 0; }

    // A new lookup replaces the pending one: its result is dropped, with no event.
    void Drop();
    // The result of a dotted address, known without a lookup.
    void SetAddress(std::uint32_t Address);
    // Start a lookup that completes through a message to Window; false when it could not
    // start (the reason is in WSAGetLastError).
    bool StartByName(HWND Window, const std::string& HostName);
    bool StartByAddr(HWND Window, const std::string& HostAddr);
    // A completion that arrived while StartByName ran, before its request was known.
    bool TakeEarlyCompletion(TMessage& Msg);
    // Take a completion message: false when it is not the pending lookup's; otherwise the
    // lookup has ended with Error, and on success its results are kept.
    bool NameLookupDone(const TMessage& Msg, TWord& Error);
    bool AddrLookupDone(const TMessage& Msg, TWord& Error);
    // Cancels the pending lookup; the status of the cancel call (0 when it went well).
    int Cancel();

private:
    THandle FHandle = 0;
    THostEnt FBuffer;
    bool FEarly = false;
    TMessage FEarlyMsg;
    std::string FResult;
    std::vector<std::string> FResultList;
};

}  // namespace vantorell::transport
