/*
 * Fetches a small web page over HTTP and takes the FTP host named between its markers.
 * strFTPServerUrlGet sets up the HTTP client with the transfer settings' proxy and the URL, then
 * points the received body at an ostream over a LookupPageBuffer. It starts the request without
 * blocking and pumps messages until the client reports ready or the deadline passes. The buffer
 * refuses bytes past kLookupPageLimit, which fails the stream and ends the request. When the page
 * arrived whole and the status is below 400, strFtpHostFromLookupPage cuts out the host.
 */
#include "designer/cubeserver/ServerLookup.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <streambuf>

#include "platform/eventloop/EventLoop.h"
#include "transport/HttpProt/HttpCli.h"

namespace vantorell {
namespace {

// Keeps the page up to the limit; a byte beyond it fails the stream, which ends the request.
class LookupPageBuffer : public std::streambuf {
public:
    const std::string& text() const { return text_; }

protected:
    // An eof is reported as success. Any other single byte goes through xsputn so the same limit
    // applies. Eof is returned when no room is left, which fails the stream.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // text_ never grows past the limit, so this subtraction cannot wrap. For example, with
        // 8190 bytes held and 5 offered, 2 are taken and 2 is returned. The short count makes the
        // ostream fail.
        const std::size_t room = kLookupPageLimit - text_.size();
        const std::size_t taken = std::min(room, static_cast<std::size_t>(n));
        text_.append(s, taken);
        return static_cast<std::streamsize>(taken);
    }

private:
    std::string text_;
};

}  // namespace

std::string strFtpHostFromLookupPage(const std::string& body) {
    const std::size_t open = body.find("[FTP]");
    const std::size_t close = body.find("[/FTP]");
    // "[FTP]" is 5 characters long. For "[FTP]ab[/FTP]", open is 0 and close is 7, which is more
    // than 6, so substr(5, 2) gives "ab". With close at 6 only one character lies between the
    // markers, and the page is refused.
    if (open == std::string::npos || close == std::string::npos || close <= open + 6) {
        return std::string();
    }
    return body.substr(open + 5, close - open - 5);
}

std::string strFTPServerUrlGet(const TransferSettings& transfer, const std::string& lookupUrl,
                               std::chrono::milliseconds deadline, std::string* failure) {
    std::string words;
    // A caller may pass no failure string; the local one then takes the words. It is cleared
    // either way, so no earlier text survives.
    if (failure == nullptr) {
        failure = &words;
    }
    failure->clear();
    try {
        transport::THttpCli http;
        http.SetProxy(transfer.strHTTPProxyAddress);
        http.SetProxyPort(std::to_string(transfer.intHTTPProxyPort));
        http.SetURL(lookupUrl);
        LookupPageBuffer page;
        std::ostream body(&page);
        http.SetRcvdStream(&body);
        http.GetASync();
        // The deadline becomes an absolute time point here, so message pumping cannot stretch it.
        const WaitEnd end =
            waitForMessagesUntil([&http] { return http.State() == transport::httpReady; },
                                 std::chrono::steady_clock::now() + deadline);
        // Running out of time aborts with the deadline, so the failure text can tell of a
        // time-out; any other early end aborts plainly.
        if (end != WaitEnd::Done) {
            if (end == WaitEnd::Deadline) {
                http.AbortTimedOut(deadline);
            } else {
                http.Abort();
            }
            *failure = http.FailureText();
            return std::string();
        }
        // Every failure of the client's own has set a status of 400 or more.
        if (http.StatusCode() >= 400) {
            *failure = http.FailureText();
            return std::string();
        }
        return strFtpHostFromLookupPage(page.text());
    } catch (const std::exception&) {
        return std::string();
    }
}

}  // namespace vantorell
