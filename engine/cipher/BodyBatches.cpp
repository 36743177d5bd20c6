#include "engine/cipher/BodyBatches.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/cipher/BlockLineDecoder.h"
#include "engine/cipher/BlockWalk.h"
#include "engine/cipher/BodyLines.h"
#include "engine/cipher/CipherRunError.h"
#include "engine/cipher/WideBodyLines.h"
#include "engine/cipher/WideVectors.h"
#include "platform/OrderedJobs.h"

namespace vantorell::engine {
namespace {

// A full body line as the cipher writes it: the blank, the characters, the line feed.
constexpr std::uint64_t kFullLineText = kFullBodyLineText;
// 128 KB of bytes a batch: large enough that handing it over costs nothing worth noting.
constexpr std::uint64_t kBatchLines = 2048;
// Below a few batches a second thread does not pay for its start.
constexpr std::uint64_t kLeastLength = 4 * kBatchLines * kBodyLineBytes;

// The body does not lie in the lines the cipher writes.
struct NotInLayout {};

// What a batch leaves for the calling thread, which takes the batches in their order.
struct Batch {
    std::vector<std::uint8_t> tail;  // its bytes after the whole blocks, undeciphered
    bool holdsLastBlock = false;     // the last whole block of the body is in it
    std::array<std::uint8_t, kFeistelBlock> lastCipher{};  // that block as it was read
    unsigned check = 0;
};

// A worker's room: the text of a batch and the line before it, and their bytes.
struct Scratch {
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> bytes;
};

std::uint64_t lineTextSize(std::uint64_t bytes) {
    return 1 + bodyCharsFor(bytes) + 1;
}

// Decodes `count` lines of `text` that carry `length` bytes from the start of the line into
// `out`; the xor of their characters into `check`. Lines before the last of the body are
// full lines.
void decodeLines(const std::uint8_t* text, std::uint64_t firstLine, std::uint64_t count,
                 std::uint64_t length, std::uint8_t* out, unsigned& check) {
    const std::uint64_t byteStart = firstLine * kBodyLineBytes;
    const std::uint64_t full = std::min(count, (length - byteStart) / kBodyLineBytes);
    const bool wide = wideVectorsSupported();
    if (wide && !DecodeFullBodyLines(reinterpret_cast<const char*>(text), full, out, check)) {
        throw NotInLayout{};
    }
    for (std::uint64_t i = wide ? full : 0; i < count; ++i) {
        const std::uint64_t bytes =
            std::min<std::uint64_t>(kBodyLineBytes, length - byteStart - i * kBodyLineBytes);
        const auto* line = reinterpret_cast<const char*>(text + i * kFullLineText);
        const std::size_t size = 1 + bodyCharsFor(bytes);
        if (line[size] != '\n' || std::memchr(line, '\n', size) != nullptr) {
            throw NotInLayout{};
        }
        try {
            check ^= DecodeBodyLine(std::string_view(line, size), bytes, firstLine + i + 1,
                                    out + i * kBodyLineBytes);
        } catch (const CipherRunError&) {
            throw NotInLayout{};
        }
    }
}

}  // namespace

bool BatchesPay(const CipherStages& stages, std::uint64_t length) {
    return stages.blocksStandAlone() && length >= kLeastLength;
}

std::optional<int> DecipherBodyInBatches(CipherStages& stages, SourceFile& source,
                                         std::uint64_t bodyStart, std::uint64_t length,
                                         AtomicFile& output) {
    const std::uint64_t lines = (length + kBodyLineBytes - 1) / kBodyLineBytes;
    const std::uint64_t wholeBytes = PlanBlocks(length).wholeBlocks * kFeistelBlock;
    const auto jobs = static_cast<int>((lines + kBatchLines - 1) / kBatchLines);
    const int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const std::uint64_t lastLineBytes = length - (lines - 1) * kBodyLineBytes;
    const std::uint64_t bodyText = (lines - 1) * kFullLineText + lineTextSize(lastLineBytes);

    // Before the jobs, so that their threads are joined before these go. What a batch leaves
    // is small, so every batch has its own and no worker waits for the batches before its
    // own to be taken: waits of a few threads for one that the system has put aside cost
    // more than the work.
    std::vector<Batch> made(static_cast<std::size_t>(jobs));
    std::vector<Scratch> scratch(static_cast<std::size_t>(threads));

    // A batch's first block is chained to the last block of the line before it, so each
    // worker decodes that line too, and deciphers and writes its batch on its own.
    const auto make = [&](int job, int worker) {
        const std::uint64_t first = static_cast<std::uint64_t>(job) * kBatchLines;
        const std::uint64_t count = std::min(kBatchLines, lines - first);
        const std::uint64_t before = first > 0 ? 1 : 0;
        const std::uint64_t byteStart = first * kBodyLineBytes;
        const std::uint64_t byteEnd = std::min(length, (first + count) * kBodyLineBytes);
        const std::uint64_t textStart = (first - before) * kFullLineText;
        const std::uint64_t textEnd = std::min(bodyText, (first + count) * kFullLineText);

        Scratch& room = scratch[static_cast<std::size_t>(worker)];
        room.text.resize(static_cast<std::size_t>(textEnd - textStart));
        if (source.readAt(bodyStart + textStart, room.text.data(), room.text.size()) !=
            room.text.size()) {
            throw NotInLayout{};
        }
        room.bytes.resize(static_cast<std::size_t>((before + count) * kBodyLineBytes));
        unsigned ignored = 0;
        if (before > 0) {
            decodeLines(room.text.data(), first - 1, 1, length, room.bytes.data(), ignored);
        }
        std::uint8_t* bytes = room.bytes.data() + before * kBodyLineBytes;
        Batch& batch = made[static_cast<std::size_t>(job)];
        batch.check = 0;
        decodeLines(room.text.data() + before * kFullLineText, first, count, length, bytes,
                    batch.check);

        const std::size_t blockBytes =
            wholeBytes > byteStart
                ? static_cast<std::size_t>(std::min(byteEnd, wholeBytes) - byteStart)
                : 0;
        batch.holdsLastBlock = blockBytes > 0 && byteStart + blockBytes == wholeBytes;
        if (batch.holdsLastBlock) {
            std::copy_n(bytes + blockBytes - kFeistelBlock, kFeistelBlock,
                        batch.lastCipher.begin());
        }
        batch.tail.assign(bytes + blockBytes, bytes + (byteEnd - byteStart));
        if (blockBytes > 0) {
            stages.unchainBlocks(bytes, blockBytes / kFeistelBlock,
                                 before > 0 ? bytes - kFeistelBlock : stages.chaining().data());
            output.writeAt(byteStart,
                           std::string_view(reinterpret_cast<const char*>(bytes), blockBytes));
        }
    };

    std::array<std::uint8_t, kFeistelBlock> chaining = stages.chaining();
    std::vector<std::uint8_t> tail;
    unsigned check = 0;
    const auto take = [&](int job) {
        const Batch& batch = made[static_cast<std::size_t>(job)];
        if (batch.holdsLastBlock) {
            chaining = batch.lastCipher;
        }
        tail.insert(tail.end(), batch.tail.begin(), batch.tail.end());
        check ^= batch.check;
    };

    try {
        OrderedJobs::run(jobs, threads, jobs, make, take);
    } catch (const NotInLayout&) {
        return std::nullopt;
    }
    if (!tail.empty()) {
        stages.setChaining(chaining.data());
        stages.tail(tail.data(), tail.size());
        output.writeAt(wholeBytes,
                       std::string_view(reinterpret_cast<const char*>(tail.data()), tail.size()));
    }
    source.seek(bodyStart + bodyText);
    return static_cast<int>(check);
}

}  // namespace vantorell::engine
