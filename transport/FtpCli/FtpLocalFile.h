#pragma once
// The local side of the client's transfers: the stream a transfer reads or writes, and who
// owns it. A caller's stream stays the caller's; a file the client opens is its own; a
// download into a file waits beside it until its end decides whether it replaces it.

#include <cstdint>
#include <memory>
#include <string>

#include "transport/FtpCli/FtpStreams.h"

namespace vantorell::transport {

class FtpLocalFile {
public:
    TFtpStream* Stream() const { return FStream; }
    // The stream is the caller's.
    bool CallerStream() const { return FCallerStream; }
    // A file name was given: the caller's stream is forgotten, never freed.
    void ForgetCallerStream();
    // A caller's stream for the next transfers; nullptr for none.
    void SetCallerStream(TFtpStream* Value);
    // Ends the use of the stream; a download's file stays until CommitDownload or
    // DiscardDownload.
    void Close();
    // A download into a replacing file goes in place only when it ended well.
    bool CommitDownload();
    void DiscardDownload();
    // Opens where a download goes (nothing for a download that is only shown); a resumed
    // download goes on in the file it left. False when that cannot be opened.
    bool OpenDownload(const std::string& Name, std::uint16_t Share, std::int64_t ResumeAt,
                      bool ShownOnly);
    // Opens what an upload reads, at its resume position; false when it cannot.
    bool OpenUpload(const std::string& Name, std::uint16_t Share, std::int64_t ResumeAt);

private:
    TFtpStream* FStream = nullptr;
    bool FCallerStream = false;
    std::unique_ptr<TFtpStream> FOwnStream;        // a file the client opened
    std::unique_ptr<TFtpReplacingFile> FDownload;  // a download waiting for its end
};

}  // namespace vantorell::transport
