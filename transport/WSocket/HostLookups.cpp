/*
 * Blocking host lookups over the Winsock wrappers. Name and address texts are checked for length
 * before any call, and an empty optional stands for a lookup that found nothing. LocalIPList
 * resolves the local host name into one static list that each call clears and refills, so a
 * reference kept from an earlier call sees the new contents.
 */
#include "transport/WSocket/HostLookups.h"

#include "transport/WSocket/ESocketException.h"
#include "transport/WSocket/WinsockApi.h"

namespace vantorell::transport {
namespace {

constexpr int kHostNameBuffer = 64;

}  // namespace

std::string DottedAddress(std::uint32_t Address) {
    TInAddr in{};
    in.s_addr = Address;
    return WSocket_inet_ntoa(in);
}

std::optional<THostEnt> WSocketGetHostByName(const std::string& Name) {
    // Empty text, or text longer than kMaxHostLength, throws before any lookup is made.
    if (Name.empty() || Name.size() > kMaxHostLength) {
        throw ESocketException("WSocketGetHostByName: Invalid Hostname.");
    }
    return WSocket_gethostbyname(Name);
}

std::optional<THostEnt> WSocketGetHostByAddr(const std::string& Addr) {
    if (Addr.empty() || Addr.size() > kMaxHostLength) {
        throw ESocketException("WSocketGetHostByAddr: Invalid address.");
    }
    // The text is converted by inet_addr and looked up as 4 bytes of AF_INET, so only IPv4 forms
    // apply.
    return WSocket_gethostbyaddr(WSocket_inet_addr(Addr), 4, WSOCK_AF_INET);
}

std::string WSocketResolveIp(const std::string& IpAddr) {
    const auto entry = WSocketGetHostByAddr(IpAddr);
    return entry ? entry->h_name : std::string();
}

std::string LocalHostName() {
    char name[kHostNameBuffer] = {};
    if (WSocket_gethostname(name, sizeof name) != 0) {
        throw ESocketException("Winsock.GetHostName failed");
    }
    return name;
}

const std::vector<std::string>& LocalIPList() {
    static std::vector<std::string> list;
    // Clearing first means a failed lookup leaves the list empty rather than holding the previous
    // addresses.
    list.clear();
    const auto entry = WSocketGetHostByName(LocalHostName());
    if (entry) {
        for (const std::uint32_t address : entry->h_addr_list) {
            list.push_back(DottedAddress(address));
        }
    }
    return list;
}

}  // namespace vantorell::transport
