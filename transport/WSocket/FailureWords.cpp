/*
 * Turns a failure place and an error number, or a wait, into one line of text for the user. The
 * place comes first as "host:port", with "proxy " in front when Place.Proxy is set, then a colon
 * and the words for what happened. Socket errors map a few groups of Winsock numbers to short
 * phrases and fall back to the socket layer's own description. SOCKS errors take the proxy-refusal
 * form instead. WithFailureWords puts the result after an empty line, and an empty result leaves
 * the message unchanged.
 */
#include "transport/WSocket/FailureWords.h"

#include "transport/WSocket/SocketErrors.h"
#include "transport/WSocket/SocksNegotiation.h"
#include "transport/WSocket/WinsockTypes.h"

namespace vantorell::transport {
namespace {

std::string PlaceText(const TFailurePlace& Place) {
    return (Place.Proxy ? "proxy " : "") + Place.Host + ":" + Place.Port;
}

std::string ErrorWords(int Error) {
    switch (Error) {
        case WSAECONNREFUSED:
            return "connection refused";
        case WSAENETDOWN:
        case WSAENETUNREACH:
        case WSAEHOSTDOWN:
        case WSAEHOSTUNREACH:
            return "no route to host";
        case WSAHOST_NOT_FOUND:
        case WSATRY_AGAIN:
        case WSANO_RECOVERY:
        case WSANO_DATA:
            return "name not found";
        case WSAETIMEDOUT:
            return "timed out";
        case WSAENETRESET:
        case WSAECONNABORTED:
        case WSAECONNRESET:
            return "connection reset";
        default: {
            // Any other error in the socket layer's own words, as a sentence part.
            std::string text = WSocketErrorDesc(Error);
            // Lowering only a leading A to Z makes the description read in mid-sentence after the
            // colon, and leaves empty text and other first characters as they are.
            if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
                text[0] = static_cast<char>(text[0] - 'A' + 'a');
            }
            return text;
        }
    }
}

std::string SecondsText(std::chrono::milliseconds Waited) {
    const auto ms = Waited.count();
    // Whole seconds print without a fraction, so 3000 ms gives "3".
    if (ms % 1000 == 0) {
        return std::to_string(ms / 1000);
    }
    // Tenths are enough for a wait the user set.
    const auto tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string SocketFailureWords(const TFailurePlace& Place, int Error) {
    // Zero means no error, and the empty text makes WithFailureWords return the message alone.
    if (Error == 0) {
        return std::string();
    }
    return PlaceText(Place) + ": " + ErrorWords(Error);
}

std::string ConnectFailureWords(const TFailurePlace& Place, int Error,
                                const std::string& SocksReason) {
    // When the server gave no reason, a SOCKS error is shown by its number after "SOCKS error #".
    if (IsSocksError(Error)) {
        return ProxyRefusalWords(
            Place, SocksReason.empty() ? "SOCKS error #" + std::to_string(Error) : SocksReason);
    }
    return SocketFailureWords(Place, Error);
}

std::string TimeoutFailureWords(const TFailurePlace& Place, std::chrono::milliseconds Waited) {
    return PlaceText(Place) + ": timed out after " + SecondsText(Waited) + " s";
}

std::string ProxyRefusalWords(const TFailurePlace& Place, const std::string& Reason) {
    // Unlike PlaceText, this always says "proxy", whatever Place.Proxy holds.
    return "proxy " + Place.Host + ":" + Place.Port + " refused: " + Reason;
}

std::string WithFailureWords(const std::string& Message, const std::string& Words) {
    return Words.empty() ? Message : Message + "\n\n" + Words;
}

}  // namespace vantorell::transport
