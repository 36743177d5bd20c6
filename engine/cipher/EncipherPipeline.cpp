/*
 * Enciphers the whole blocks of a large source with the image chain, using three threads. The
 * whole blocks are cut into jobs of kJobBlocks blocks. OrderedJobs makes each job ahead of time on
 * a worker thread: it reads the job's bytes and turns them into images in one of kLookAhead slots.
 * The calling thread takes the jobs in order, enciphers the images with a running chaining image,
 * and gathers the P images into pieces for the output worker. Afterwards the final chaining goes
 * back into the stages, the tail is enciphered by the stages and handed over as plain bytes, and
 * finish waits for the worker.
 */
#include "engine/cipher/EncipherPipeline.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/cipher/BlockWalk.h"
#include "platform/OrderedJobs.h"

namespace vantorell::engine {
namespace {

using BlockImage = LayerChain::BlockImage;
using PImage = LayerChain::PImage;

constexpr std::uint64_t kJobBlocks = kPipelineJobBlocks;
// The number of image slots in `made`: job j writes slot j % 4. The same value is OrderedJobs'
// look-ahead, so a job's slot can be reused only once the job four places earlier has been taken.
constexpr int kLookAhead = 4;
// Below a few jobs the threads do not pay for their start.
constexpr std::uint64_t kLeastLength = 4 * kJobBlocks * kFeistelBlock;

std::string_view bytesOf(const std::uint8_t* bytes, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes), count};
}

}  // namespace

bool PipelinePays(const CipherStages& stages, std::uint64_t length) {
    // Both conditions matter. EncipherInPipeline dereferences imageChain() at once, so a stage set
    // without an image chain must never be sent there.
    return stages.imageChain() != nullptr && length >= kLeastLength;
}

void EncipherInPipeline(CipherStages& stages, const SourceFile& source, std::uint64_t length,
                        PieceWorker& worker, const PieceWorker::Consume& encode) {
    const LayerChain& chain = *stages.imageChain();
    const BlockPlan plan = PlanBlocks(length);
    // Rounds up. For example, 40000 whole blocks give (40000 + 16383) / 16384 = 3 jobs, and
    // jobBlocks(2) returns 40000 - 32768 = 7232.
    const auto jobs = static_cast<int>((plan.wholeBlocks + kJobBlocks - 1) / kJobBlocks);
    const auto jobBlocks = [&](int job) {
        const std::uint64_t first = static_cast<std::uint64_t>(job) * kJobBlocks;
        return static_cast<std::size_t>(std::min(kJobBlocks, plan.wholeBlocks - first));
    };
    // One thread makes images several times as fast as the chain takes them.
    const int threads = std::thread::hardware_concurrency() >= 2 ? 1 : 0;

    // Before the jobs, so that their threads are joined before these go.
    std::vector<std::vector<BlockImage>> made(kLookAhead, std::vector<BlockImage>(kJobBlocks));
    // There is one read buffer per making thread, and at least one, so index 0 exists even when
    // threads is 0.
    std::vector<std::vector<std::uint8_t>> read(
        static_cast<std::size_t>(std::max(threads, 1)),
        std::vector<std::uint8_t>(kJobBlocks * kFeistelBlock));
    // The buffer belongs to the thread, while the images land in the job's slot; only the slot
    // carries the result on to take.
    const auto make = [&](int job, int thread) {
        std::vector<std::uint8_t>& bytes = read[static_cast<std::size_t>(thread)];
        const std::size_t count = jobBlocks(job);
        source.readExactAt(static_cast<std::uint64_t>(job) * kJobBlocks * kFeistelBlock,
                           bytes.data(), count * kFeistelBlock);
        chain.toImages(bytes.data(), count,
                       made[static_cast<std::size_t>(job % kLookAhead)].data());
    };

    // The output's worker gets pieces of enciphered blocks' P images and encodes the
    // blocks. It may still be at one when this returns by an exception, so it keeps what it
    // uses.
    const PieceWorker::Consume decode = [&chain, encode](std::string_view piece) {
        // The piece size is always a multiple of sizeof(PImage), because every handOver with
        // decode passes used * sizeof(PImage).
        const auto* images = reinterpret_cast<const PImage*>(piece.data());
        const std::size_t count = piece.size() / sizeof(PImage);
        std::vector<std::uint8_t> blocks(count * kFeistelBlock);
        chain.fromImages(images, count, blocks.data());
        encode(bytesOf(blocks.data(), blocks.size()));
    };
    // One buffer is refilled after every handOver, and at the end it also holds the tail bytes.
    std::vector<char> piece(kPipelinePieceBlocks * sizeof(PImage));
    std::size_t used = 0;  // blocks in the piece
    BlockImage chaining;
    // The running chaining image starts from the stages' chaining block. encipherImages advances
    // it, so the chain runs unbroken across jobs and pieces.
    chain.toImages(stages.chaining().data(), 1, &chaining);
    const auto take = [&](int job) {
        const BlockImage* in = made[static_cast<std::size_t>(job % kLookAhead)].data();
        for (std::size_t left = jobBlocks(job); left > 0;) {
            // Fills only the room left in the piece. For example, with used = 60000 and left =
            // 16384, count is 5536: the piece is handed over, and the remaining 10848 blocks start
            // the next one.
            const std::size_t count = std::min(left, kPipelinePieceBlocks - used);
            auto* out = reinterpret_cast<PImage*>(piece.data()) + used;
            chain.encipherImages(in, out, count, chaining);
            in += count;
            left -= count;
            used += count;
            if (used == kPipelinePieceBlocks) {
                worker.handOver(piece, used * sizeof(PImage), decode);
                used = 0;
            }
        }
    };
    OrderedJobs::run(jobs, threads, kLookAhead, make, take);
    // Hands over the last, partly filled piece before the chaining is read back, so the pieces
    // keep their order.
    if (used > 0) {
        worker.handOver(piece, used * sizeof(PImage), decode);
    }

    std::array<std::uint8_t, kFeistelBlock> last;
    const PImage lastP = chaining.pImage();
    chain.fromImages(&lastP, 1, last.data());
    // The final P image, turned back into a block, becomes the stages' chaining, so the tail
    // continues from the last whole block.
    stages.setChaining(last.data());
    // The tail is shorter than a block, so it takes no images: the stages encipher it in place and
    // it is handed over straight to `encode`.
    if (plan.tailBytes > 0) {
        auto* tail = reinterpret_cast<std::uint8_t*>(piece.data());
        source.readExactAt(plan.wholeBlocks * kFeistelBlock, tail, plan.tailBytes);
        stages.tail(tail, plan.tailBytes);
        worker.handOver(piece, plan.tailBytes, encode);
    }
    worker.finish();
}

}  // namespace vantorell::engine
