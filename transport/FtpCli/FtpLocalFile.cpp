/*
 * Tracks the stream a transfer reads or writes: a caller's stream, which it never frees, an own
 * stream opened by name, or a replacing download file committed only at the end. Close and
 * DiscardDownload drop the own ones while keeping a caller's.
 */
#include "transport/FtpCli/FtpLocalFile.h"

namespace vantorell::transport {

void FtpLocalFile::ForgetCallerStream() {
    if (FCallerStream) {
        FCallerStream = false;
        FStream = nullptr;
    }
}

void FtpLocalFile::SetCallerStream(TFtpStream* Value) {
    if (!FCallerStream && FStream != nullptr) {
        Close();
    }
    FStream = Value;
    // A null Value returns to files opened by name.
    FCallerStream = Value != nullptr;
}

void FtpLocalFile::Close() {
    if (!FCallerStream) {
        FStream = nullptr;
    }
    FOwnStream.reset();
}

bool FtpLocalFile::CommitDownload() {
    if (!FDownload) {
        return true;
    }
    const bool written = FDownload->Commit();
    // FStream may point into FDownload, so it is cleared before the reset frees it.
    if (FStream == FDownload.get()) {
        FStream = nullptr;
    }
    FDownload.reset();
    return written;
}

void FtpLocalFile::DiscardDownload() {
    if (FStream == FDownload.get()) {
        FStream = nullptr;
    }
    FDownload.reset();
}

bool FtpLocalFile::OpenDownload(const std::string& Name, std::uint16_t Share, std::int64_t ResumeAt,
                                bool ShownOnly) {
    Close();
    DiscardDownload();
    if (ShownOnly) {
        return true;
    }
    // Resuming writes into the existing file at ResumeAt; a fresh download goes to a replacing
    // file instead.
    if (ResumeAt > 0) {
        if (!FCallerStream) {
            FOwnStream = FtpOpenForWriting(Name, Share);
            FStream = FOwnStream.get();
        }
        return FStream != nullptr && FStream->Seek(ResumeAt);
    }
    if (!FCallerStream) {
        try {
            FDownload = std::make_unique<TFtpReplacingFile>(Name);
        } catch (const std::exception&) {
            return false;
        }
        FStream = FDownload.get();
    }
    return true;
}

bool FtpLocalFile::OpenUpload(const std::string& Name, std::uint16_t Share, std::int64_t ResumeAt) {
    Close();
    DiscardDownload();
    if (!FCallerStream) {
        FOwnStream = FtpOpenForReading(Name, Share);
        FStream = FOwnStream.get();
    }
    // A non-positive ResumeAt needs no seek.
    return FStream != nullptr && (ResumeAt <= 0 || FStream->Seek(ResumeAt));
}

}  // namespace vantorell::transport
