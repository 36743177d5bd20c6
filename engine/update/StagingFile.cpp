/*
 * Collects fetched bytes from either client through take, which checks them against the promised
 * size and feeds the digest before appending; commit then decides whether the file may replace its
 * target. Once one write is refused, every later write and the commit fail too.
 */
#include "engine/update/StagingFile.h"

#include <exception>

namespace vantorell::engine {

StagingFile::StagingFile(const std::string& target, const DownloadCheck& check)
    : transport::TFtpReplacingFile(target), check_(check), stream_(this) {
    // The hash exists only when a digest is promised, so a download without one is never hashed.
    if (check_.sha256) {
        hash_.emplace();
    }
}

bool StagingFile::take(std::string_view bytes) {
    // Example: with 1000 bytes promised and 900 written, a 200-byte chunk is refused whole, not
    // cut to 100.
    if (refused_ ||
        (check_.size && size() + static_cast<std::int64_t>(bytes.size()) > *check_.size)) {
        refused_ = true;
        return false;
    }
    if (hash_) {
        // Called from inside the clients' events, where nothing may be thrown.
        try {
            hash_->update(bytes);
        } catch (const std::exception&) {
            refused_ = true;
            return false;
        }
    }
    return Append(bytes);
}

bool StagingFile::Write(const void* Buffer, int Count) {
    return Count >= 0 && take(std::string_view(static_cast<const char*>(Buffer),
                                               static_cast<std::size_t>(Count)));
}

bool StagingFile::commit() {
    // A file of exactly its promised size still fails when it is under 128 bytes.
    if (refused_ || size() < kSmallestComponent || (check_.size && size() != *check_.size)) {
        return false;
    }
    try {
        if (hash_ && hash_->finish() != *check_.sha256) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return Commit();
}

std::streamsize StagingFile::xsputn(const char* s, std::streamsize n) {
    // Returning 0 for a refused chunk tells the ostream that nothing was written.
    return n >= 0 && take(std::string_view(s, static_cast<std::size_t>(n))) ? n : 0;
}

StagingFile::int_type StagingFile::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        // Overflow with eof writes nothing and reports success by answering a value other than
        // eof.
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return take(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

}  // namespace vantorell::engine
