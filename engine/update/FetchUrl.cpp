/*
 * Fetches one address into a StagingFile: FetchUrl picks HTTP or FTP by the address's prefix,
 * splits an FTP address with splitFtpAddress, and hands the file to fetchHttp or fetchFtp, which
 * put any failure into words. The file replaces the target only when the fetch succeeded and
 * commit accepts its size and digest. An address of neither kind, or a file that cannot be made,
 * returns false with the target untouched.
 */
#include "engine/update/FetchUrl.h"

#include <charconv>
#include <stdexcept>

#include "engine/update/StagingFile.h"
#include "engine/update/VersionTexts.h"
#include "transport/FtpCli/FtpClient.h"
#include "transport/FtpCli/FtpUserProxy.h"
#include "transport/HttpProt/HttpCli.h"

namespace vantorell::engine {
namespace {

// The whole text must be the number: "8080x" stops from_chars early and is refused, as are "", "0"
// and "65536".
bool validPort(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= 1 &&
           value <= 65535;
}

bool fetchHttp(const std::string& address, StagingFile& file, const TransferSettings& held,
               std::string& failure) {
    transport::THttpCli http;
    http.SetURL(address);
    http.SetRcvdStream(&file.stream());
    http.SetProxy(held.proxyHost);
    http.SetProxyPort(held.proxyPort);
    try {
        http.Get();
    } catch (const std::exception&) {
        // The client's own words are taken, since the exception's text is not used.
        failure = http.FailureText();
        return false;
    }
    return true;
}

bool fetchFtp(const FtpAddress& where, StagingFile& file, const TransferSettings& held,
              std::string& failure) {
    transport::TFtpClient ftp;
    transport::FtpAimAtServer(ftp, where.host, where.port, held.ftpUser, held.useProxy,
                              held.ftpProxyHost, held.ftpProxyPort);
    ftp.SetPassWord(held.ftpPassword);
    ftp.SetHostDirName(where.directory);
    ftp.SetHostFileName(where.fileName);
    ftp.SetLocalStream(&file);
    // Each step needs the one before; the first that fails ends the fetch.
    const bool fetched = ftp.Connect() && ftp.TypeBinary() && ftp.Cwd() && ftp.Get();
    // Taken before the QUIT, which starts a request of its own.
    failure = fetched ? std::string() : ftp.FailureText();
    // QUIT is sent only on a live connection, and the result rests on the transfer alone, not on
    // how the QUIT goes.
    if (ftp.Connected()) {
        ftp.Quit();
    }
    return fetched;
}

}  // namespace

// Example: "host:2121/pub/files/a.exe" has its first "/" at 9 and its last at 19, so the host is
// "host:2121", the folder "pub/files" and the file "a.exe"; then port "2121" is cut from the host.
std::optional<FtpAddress> splitFtpAddress(const std::string& rest) {
    const std::size_t first = rest.find('/');
    const std::size_t last = rest.rfind('/');
    // With no "/" or only one there is no folder, so "host/a.exe" is refused.
    if (first == std::string::npos || first == last) {
        return std::nullopt;
    }
    FtpAddress where;
    where.host = rest.substr(0, first);
    where.directory = rest.substr(first + 1, last - first - 1);
    where.fileName = rest.substr(last + 1);
    // The last colon splits off the port; without a colon the port stays "21".
    if (const std::size_t colon = where.host.rfind(':'); colon != std::string::npos) {
        where.port = where.host.substr(colon + 1);
        where.host.resize(colon);
        if (!validPort(where.port)) {
            return std::nullopt;
        }
    }
    if (where.host.empty() || where.directory.empty() || where.fileName.empty()) {
        return std::nullopt;
    }
    return where;
}

bool FetchUrl(const std::string& address, const std::string& target, const TransferSettings& held,
              const DownloadCheck& check, std::string* failure) {
    std::string words;
    // Without a caller's string, a local one takes the words, so the fetchers can always write
    // them.
    if (failure == nullptr) {
        failure = &words;
    }
    failure->clear();
    const bool http = StartsWith(address, "http://");
    std::optional<FtpAddress> ftp;
    if (!http && StartsWith(address, "ftp://")) {
        ftp = splitFtpAddress(address.substr(6));
    }
    if (!http && !ftp) {
        return false;
    }
    try {
        StagingFile file(target, check);
        const bool fetched =
            http ? fetchHttp(address, file, held, *failure) : fetchFtp(*ftp, file, held, *failure);
        // commit runs only after a successful fetch; otherwise the StagingFile goes out of scope
        // uncommitted and the target stays as it was.
        return fetched && file.commit();
    } catch (const std::runtime_error&) {
        // The staging file could not be made.
        return false;
    }
}

}  // namespace vantorell::engine
