/*
 * Reads the records of a model file, either as plain lines or, when a file key is given, as
 * enciphered lines from which length-framed records are taken and deciphered. RecordSource owns
 * the file and a buffer that grows for long lines; refill moves the unread tail to the front and
 * reads more, nextLine hands out views into that buffer, and takeListLines takes a whole run of
 * lines up to a "*" line. The record functions build on nextLine, so a view they return points
 * into the buffer or into the source's record string and holds only until the next read. Failures
 * become ModelFileError messages naming the file and, where known, the line.
 */
#include "designer/model/RecordReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/Scrambler.h"
#include "common/ShortString.h"
#include "designer/model/DebugMessage.h"
#include "designer/model/ModelFileError.h"

namespace vantorell {
namespace {

// Two characters give a record's length in base kLengthBase, each counted up from kLengthZero:
// characters 35 then 40 give (35 - 33) * 94 + (40 - 33) = 195.
constexpr int kLengthBase = 94;
constexpr unsigned char kLengthZero = 33;
// Lines are taken from a buffer of this size at most (a small file fits whole).
constexpr std::size_t kBufferBytes = 64 * 1024;
// Even an empty file gets a buffer of this size, so the doubling in refill starts from a useful
// size.
constexpr std::size_t kSmallestBuffer = 256;

std::string undecipherable(const RecordSource& source, int line, const char* what) {
    return "Line " + std::to_string(line) + " of the model file \"" + source.fileName() +
           "\" cannot be deciphered: " + what + ".";
}

// Long records are cut in the message, which only has to let the user find the line.
constexpr std::size_t kQuotedRecordLimit = 80;

}  // namespace

// Control characters become '?' so the quoted record stays on one line of the message; "..." is
// added only when cutting made it shorter.
std::string quotedRecord(std::string_view record) {
    std::string quoted = cutUtf8(record, kQuotedRecordLimit);
    for (char& c : quoted) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            c = '?';
        }
    }
    if (quoted.size() < record.size()) {
        quoted += "...";
    }
    return "\"" + quoted + "\"";
}

// Binary mode keeps carriage returns for nextLine to strip. A file that opens but is not a regular
// file is refused with the text of EISDIR; fstat's size sizes the buffer.
RecordSource RecordSource::open(const std::string& path, std::string fileKey, int debugMask,
                                const std::string& fileName) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    struct stat info {};
    if (file == nullptr || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = std::strerror(file == nullptr ? errno : EISDIR);
        if (file != nullptr) {
            std::fclose(file);
        }
        throw ModelFileError("The model file \"" + fileName + "\" cannot be read: " + reason + ".");
    }
    return RecordSource(file, static_cast<std::size_t>(info.st_size), std::move(fileKey), debugMask,
                        fileName);
}

// The whole text is the buffer and there is no file, so refill returns false at once and every
// line is taken from the text.
RecordSource::RecordSource(std::string text, std::string fileKey, int debugMask,
                           std::string fileName)
    : buffer_(std::move(text)),
      end_(buffer_.size()),
      fileBytes_(buffer_.size()),
      fileKey_(std::move(fileKey)),
      debugMask_(debugMask),
      fileName_(std::move(fileName)) {}

// One byte more than the file lets a small file be read whole without filling the buffer, which
// would make refill double it for nothing.
RecordSource::RecordSource(std::FILE* file, std::size_t fileBytes, std::string fileKey,
                           int debugMask, std::string fileName)
    : file_(file),
      buffer_(std::clamp(fileBytes + 1, kSmallestBuffer, kBufferBytes), '\0'),
      fileBytes_(fileBytes),
      fileKey_(std::move(fileKey)),
      debugMask_(debugMask),
      fileName_(std::move(fileName)) {}

// The file handle is taken from the other source so that only one of them closes it.
RecordSource::RecordSource(RecordSource&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      end_(other.end_),
      fileBytes_(other.fileBytes_),
      fileKey_(std::move(other.fileKey_)),
      debugMask_(other.debugMask_),
      fileName_(std::move(other.fileName_)),
      linesRead_(other.linesRead_),
      recordLine_(other.recordLine_),
      currentLine_(std::move(other.currentLine_)),
      position_(other.position_),
      framed_(std::move(other.framed_)),
      record_(std::move(other.record_)) {}

RecordSource::~RecordSource() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// Returns whether any bytes were added. The unread bytes move to the front first, and the buffer
// doubles only when they fill it all, so a line longer than the buffer makes it grow until the
// line fits.
bool RecordSource::refill() {
    if (file_ == nullptr) {
        return false;
    }
    if (next_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
    }
    if (end_ == buffer_.size()) {
        buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
    }
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0 && std::ferror(file_) != 0) {
        throw ModelFileError("The model file \"" + fileName_ + "\" cannot be read after line " +
                             std::to_string(linesRead_) + ".");
    }
    end_ += got;
    return got > 0;
}

// A line is a view into the buffer without its line feed; the last line of a file may lack one.
// Returns false only once nothing is left.
bool RecordSource::nextLine(std::string_view& line) {
    const void* found = nullptr;
    std::size_t scanned = next_;
    for (;;) {
        found = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
        if (found != nullptr) {
            break;
        }
        // Taken before refill: the unread part, say next_ 10 and end_ 50, moves to offsets 0 to
        // 40, so the search resumes at 40 rather than scanning those bytes again.
        scanned = end_ - next_;  // the part already searched, once moved to the front
        if (!refill()) {
            break;
        }
    }
    if (found == nullptr && next_ == end_) {
        return false;
    }
    const char* start = buffer_.data() + next_;
    std::size_t length = found != nullptr
                             ? static_cast<std::size_t>(static_cast<const char*>(found) - start)
                             : end_ - next_;
    next_ += found != nullptr ? length + 1 : length;
    // A carriage return before the line feed is dropped, so lines ending in CR LF and in LF read
    // alike.
    if (length > 0 && start[length - 1] == '\r') {
        --length;
    }
    line = std::string_view(start, length);
    ++linesRead_;
    return true;
}

namespace {

// Line feeds in [begin, end), eight bytes at a time.
std::size_t lineFeeds(const char* begin, const char* end) {
    // x is zero in each byte holding a line feed. Adding kLow7 to the low seven bits sets a byte's
    // high bit when any of them is set, without a carry into the next byte; or-ing in x and kLow7
    // and complementing leaves a high bit only in zero bytes. Shifting down by 7 gives a 1 per
    // such byte, and multiplying by kOnes sums them, at most 8, into the top byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    std::size_t count = 0;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, begin, 8);
        const std::uint64_t x = word ^ (kOnes * '\n');  // 0 where a line feed is
        // The high bit of each byte that is 0, summed into the top byte.
        const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7);
        count += static_cast<std::size_t>(((zeros >> 7) * kOnes) >> 56);
    }
    return count + static_cast<std::size_t>(std::count(begin, end, '\n'));
}

}  // namespace

// Gathers the lines up to a line that is just "*", without it, into `text`; returns false when the
// file ends first. next_ always sits at the start of a line here, which the line-start test relies
// on.
bool RecordSource::takeListLines(std::string& text) {
    text.clear();
    for (;;) {
        // A "*" line: a star at the start of a line, then the line's end (a carriage return
        // before it is no part of the record, as nextLine has it).
        const char* const base = buffer_.data();
        const char* const end = base + end_;
        const char* from = base + next_;
        const char* star = nullptr;
        bool undecided = false;
        while ((star = static_cast<const char*>(std::memchr(from, '*', end - from))) != nullptr) {
            const bool lineStart = star == base + next_ || star[-1] == '\n';
            const std::size_t after = static_cast<std::size_t>(end - star) - 1;
            const bool lf = after >= 1 && star[1] == '\n';
            const bool crlf = after >= 2 && star[1] == '\r' && star[2] == '\n';
            if (lineStart && (lf || crlf)) {
                break;
            }
            // A star at the buffer's end, or followed only by a carriage return, may or may not
            // end its line until more of the file is read.
            if (lineStart && (after == 0 || (after == 1 && star[1] == '\r'))) {
                undecided = true;  // the rest of the line is yet to be read
                break;
            }
            from = star + 1;
        }
        if (star != nullptr && !undecided) {
            text.append(base + next_, star);
            // The line feeds before the star, plus the star's own line.
            linesRead_ += static_cast<int>(lineFeeds(base + next_, star)) + 1;
            recordLine_ = linesRead_;
            // Skips the star and its line end, two bytes for LF and three for CR LF.
            next_ = static_cast<std::size_t>(star - base) + (star[1] == '\n' ? 2 : 3);
            return true;
        }
        // Whole lines before the star or the buffer's last line go to the text; the rest
        // waits for more of the file.
        const char* keep = undecided ? star : end;
        // Only whole lines are taken, so that next_ stays at a line start for the star search
        // after the refill.
        const void* lastFeed = ::memrchr(base + next_, '\n', keep - (base + next_));
        if (lastFeed != nullptr) {
            const char* taken = static_cast<const char*>(lastFeed) + 1;
            text.append(base + next_, taken);
            linesRead_ += static_cast<int>(lineFeeds(base + next_, taken));
            next_ = static_cast<std::size_t>(taken - base);
        }
        if (!refill()) {
            // The end of the file: its last line has no line end.
            std::string_view line;
            // Nothing more can be read, so what is left in the buffer is taken line by line, each
            // given a line feed.
            while (nextLine(line)) {
                if (line == "*") {
                    recordLine_ = linesRead_;
                    return true;
                }
                text.append(line);
                text.push_back('\n');
            }
            return false;
        }
    }
}

// A source built from text keeps it all in its buffer and only restarts at its front; a file
// source drops its buffer and reads the file again.
void RecordSource::rewind() {
    if (file_ != nullptr) {
        std::rewind(file_);
        end_ = 0;
    }
    next_ = 0;
    linesRead_ = 0;
    recordLine_ = 0;
    currentLine_.clear();
    position_ = 0;
}

bool RecordSource::nextPlainRecord(std::string_view& record) {
    if (!nextLine(record)) {
        record = std::string_view();
        return false;
    }
    // recordLine_ is the line the record came from, for error messages.
    recordLine_ = linesRead_;
    if ((debugMask_ & kDebugPlainRecords) != 0) {
        nulDebugMessage("Read: " + std::string(record), kDebugPlainRecords, debugMask_);
    }
    // A carriage return that does not end the line would end up in a name that no save
    // can write back.
    if (record.find('\r') != std::string_view::npos) {
        throw ModelFileError("The record " + quotedRecord(record) + " on line " +
                             std::to_string(recordLine_) + " of the model file \"" + fileName_ +
                             "\" holds a line break.");
    }
    return true;
}

// A record may span several enciphered lines and a line may hold several records, so the
// deciphered line and the position in it are kept in the source between calls. State 1 and 2 read
// the two length characters, state 3 the record's characters until `length` are held; a length of
// zero ends the loop at once.
bool flgReadRecordView(RecordSource& source, std::string_view& record) {
    if (source.fileKey().empty()) {
        return source.nextPlainRecord(record);
    }
    record = std::string_view();
    const int mask = source.debugMask();
    std::string_view line;

    // Record layer: two length characters, then the enciphered record.
    int state = 1;
    std::size_t length = 0;
    std::string& framed = source.framed_;
    framed.clear();
    bool started = false;
    while (state != 3 || framed.size() < length) {
        if (source.position_ >= source.currentLine_.size()) {
            if (!source.nextLine(line)) {
                // The file ending in the middle of a record drops what was gathered of it.
                return false;
            }
            if ((mask & kDebugRecordLayer) != 0) {
                nulDebugMessage("Decrypting " + std::string(line), kDebugRecordLayer, mask);
            }
            try {
                source.currentLine_ = strDecryptBlock(std::string(line), source.fileKey());
            } catch (const ScramblerError& e) {
                throw ModelFileError(undecipherable(source, source.linesRead_, e.what()));
            }
            if ((mask & kDebugRecordLayer) != 0) {
                nulDebugMessage("to obtain " + source.currentLine_, kDebugRecordLayer, mask);
            }
            source.position_ = 0;
            continue;
        }
        if (!started) {
            // A record's line is where its first length character is, which may come before the
            // line it ends on.
            source.recordLine_ = source.linesRead_;
            started = true;
        }
        const auto c = static_cast<unsigned char>(source.currentLine_[source.position_++]);
        if (state == 1) {
            length = static_cast<std::size_t>(c - kLengthZero) * kLengthBase;
            state = 2;
        } else if (state == 2) {
            length += c - kLengthZero;
            state = 3;
            framed.reserve(length);
            if ((mask & kDebugRecordLayer) != 0) {
                nulDebugMessage("Length characters indicate length of: " + std::to_string(length),
                                kDebugRecordLayer, mask);
            }
        } else {
            framed += static_cast<char>(c);
        }
    }
    if ((mask & kDebugRecordLayer) != 0) {
        nulDebugMessage("Detected record: " + framed, kDebugRecordLayer, mask);
    }
    try {
        source.record_ = strDecrypt(framed, source.fileKey());
    } catch (const ScramblerError& e) {
        throw ModelFileError(undecipherable(source, source.recordLine_, e.what()));
    }
    // The view points into the source's record string, which the next read replaces.
    record = source.record_;
    if ((mask & kDebugRecordLayer) != 0) {
        nulDebugMessage("Read and decrypted with " + source.fileKey() + " : " + source.record_,
                        kDebugRecordLayer, mask);
    }
    return true;
}

// Records that start with '<' are skipped; an empty record is returned like any other.
bool flgReadRecordViewSkipComments(RecordSource& source, std::string_view& record) {
    if (source.fileKey().empty()) {
        while (source.nextPlainRecord(record)) {
            if (record.empty() || record.front() != '<') {
                return true;
            }
        }
        return false;
    }
    while (flgReadRecordView(source, record)) {
        if (record.empty() || record.front() != '<') {
            return true;
        }
    }
    return false;
}

// Copying makes the record outlive the next read; on false `record` is left empty.
bool nulReadRecord(RecordSource& source, std::string& record) {
    std::string_view view;
    const bool read = flgReadRecordView(source, view);
    record.assign(view);
    return read;
}

bool nulReadRecordSkipComments(RecordSource& source, std::string& record) {
    std::string_view view;
    const bool read = flgReadRecordViewSkipComments(source, view);
    record.assign(view);
    return read;
}

}  // namespace vantorell
