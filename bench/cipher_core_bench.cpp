// The stages of the file cipher and the key derivation, each beside a memory copy of the
// same buffer: "copies" says how many copies of the buffer one pass of the stage costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CopyAnchor.h"
#include "engine/cipher/BlockLineEncoder.h"
#include "engine/cipher/ByteStep.h"
#include "engine/cipher/CipherSchedule.h"
#include "engine/cipher/FeistelLayer.h"
#include "engine/cipher/KeyDerivation.h"
#include "engine/cipher/KeyStream.h"
#include "engine/cipher/LayerChain.h"
#include "engine/cipher/TableBuilder.h"

using namespace vantorell::engine;
namespace bench = vantorell::bench;

namespace {

// 8 << 20 = 8,388,608 bytes in a full run, 4,096 in a smoke run, chosen by bench::sized.
std::size_t bufferSize() {
    return static_cast<std::size_t>(bench::sized(8 << 20, 4096));
}

// Each byte is the top 8 bits of a 32-bit state stepped from a fixed seed, so every call returns
// the same content and each benchmark starts from identical data; unsigned wraparound is well
// defined.
std::vector<std::uint8_t> buffer() {
    std::vector<std::uint8_t> bytes(bufferSize());
    std::uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245U + 12345U;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

double secondsPerIteration(const benchmark::State& state, const bench::Stopwatch& loop) {
    return loop.seconds() / static_cast<double>(state.iterations());
}

// For example, a pass of 4 ms where copying the same bytes takes 1 ms gives copies = 4. Bytes
// processed is also set so the library reports throughput.
void report(benchmark::State& state, const bench::Stopwatch& loop, std::size_t bytes) {
    const double pass = secondsPerIteration(state, loop);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["copies"] = pass / bench::memoryCopySeconds(bytes);
}

// A fixed 16-byte key, so every benchmark of one direction runs on the same schedule.
CipherSchedule benchSchedule(CipherDirection direction) {
    CipherSchedule schedule;
    ExpandCipherKey(CipherKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, schedule,
                    direction);
    return schedule;
}

FeistelLayer benchLayer(CipherDirection direction) {
    return FeistelLayer(benchSchedule(direction));
}

// All four stages are switched on and the second key is marked given, so a derivation covers every
// stage's material.
KeyDerivationInput derivationInput() {
    KeyDerivationInput in;
    in.firstKey = "secret";
    in.secondKey = "second-key";
    in.secondKeyGiven = true;
    in.thirdKey = "11.06.2024 10:00:00";
    in.fileLength = 1000;
    in.stages = {true, true, true, true};
    return in;
}

}  // namespace

// The reference that "copies" is measured against elsewhere; DoNotOptimize and ClobberMemory keep
// the copy from being dropped or merged across iterations.
static void BM_MemoryCopy(benchmark::State& state) {
    std::vector<std::uint8_t> from = buffer();
    std::vector<std::uint8_t> to(from.size());
    const bench::Stopwatch loop;
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.size()));
}
BENCHMARK(BM_MemoryCopy);

static void BM_FeistelLayers(benchmark::State& state) {
    // How many times each block goes through the layer in place before the next block: 1 or 3,
    // from the registration below.
    const int layers = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> bytes = buffer();
    const FeistelLayer layer = benchLayer(CipherDirection::Encipher);
    const bench::Stopwatch loop;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bytes.size(); i += kFeistelBlock) {
            for (int l = 0; l < layers; ++l) {
                layer.apply(bytes.data() + i);
            }
        }
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
// Stage A alone, and stages A and B (three layers).
BENCHMARK(BM_FeistelLayers)->Arg(1)->Arg(3);

// Enciphering's chain of blocks through the main layer, as files take it: in runs of 4096
// blocks, each block xored with the one before it; beside it the same over the bytes.
static void BM_LayerChain(benchmark::State& state) {
    // kRun counts blocks, not bytes; the last run takes whatever is left, for example 10,000
    // blocks run as 4,096, 4,096 and 1,808.
    constexpr std::size_t kRun = 4096;
    std::vector<std::uint8_t> bytes = buffer();
    const CipherSchedule schedule = benchSchedule(CipherDirection::Encipher);
    const LayerChain chain(schedule);
    std::array<std::uint8_t, kFeistelBlock> chaining{};
    const bench::Stopwatch loop;
    for (auto _ : state) {
        // Integer division leaves any trailing partial block out of the chain.
        const std::size_t blocks = bytes.size() / kFeistelBlock;
        for (std::size_t b = 0; b < blocks; b += kRun) {
            chain.encipher(bytes.data() + b * kFeistelBlock, std::min(kRun, blocks - b), chaining);
        }
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_LayerChain);

// A hand-written chain to set beside LayerChain: each block is xored with the previous enciphered
// block, the first with zeros. `chaining` is never reset, so later iterations carry on from the
// last block of the one before.
static void BM_ChainedFeistelLayer(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = buffer();
    const FeistelLayer layer = benchLayer(CipherDirection::Encipher);
    std::array<std::uint8_t, kFeistelBlock> chaining{};
    const bench::Stopwatch loop;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bytes.size(); i += kFeistelBlock) {
            std::uint8_t* block = bytes.data() + i;
            for (std::size_t k = 0; k < kFeistelBlock; ++k) {
                block[k] ^= chaining[k];
            }
            layer.apply(block);
            // Keeping the enciphered block is what makes the next block depend on this one, so
            // blocks cannot be worked on side by side.
            std::copy(block, block + kFeistelBlock, chaining.begin());
        }
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_ChainedFeistelLayer);

// The main layer over blocks that do not depend on each other, as deciphering takes them.
static void BM_FeistelLayerApart(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = buffer();
    const FeistelLayer layer = benchLayer(CipherDirection::Decipher);
    const bench::Stopwatch loop;
    for (auto _ : state) {
        // The whole buffer goes in one call, with the decipher schedule.
        layer.applyBlocks(bytes.data(), bytes.size() / kFeistelBlock);
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_FeistelLayerApart);

// The same through the halves' images, as deciphering with the main layer alone takes it.
static void BM_LayerChainApart(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = buffer();
    const LayerChain layer(benchSchedule(CipherDirection::Decipher));
    const bench::Stopwatch loop;
    for (auto _ : state) {
        layer.applyBlocks(bytes.data(), bytes.size() / kFeistelBlock);
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_LayerChainApart);

static void BM_ByteStep(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = buffer();
    // The tables are built once, before the stopwatch starts, so only the per-byte steps are
    // timed.
    ByteStep step(BuildByteStepTables("first text", "second", CipherDirection::Encipher),
                  CipherDirection::Encipher);
    const bench::Stopwatch loop;
    for (auto _ : state) {
        for (auto& b : bytes) {
            b = step.apply(b);
        }
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_ByteStep);

static void BM_KeyStream(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = buffer();
    KeyStream stream;
    // The stream is given three numbers before the stopwatch starts, so only the draws and xors
    // are timed.
    stream.next(424242);
    stream.next(-1452800000);
    stream.next(-1);
    const bench::Stopwatch loop;
    for (auto _ : state) {
        for (auto& b : bytes) {
            b ^= stream.draw();
        }
        benchmark::ClobberMemory();
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_KeyStream);

static void BM_BodyLines(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = buffer();
    std::string text;
    // Room for the encoded text, reserved once so that clear() keeps the capacity and no
    // reallocation is timed: for 8,388,608 bytes that is 8,388,608 × 82 / 64 + 100 = 10,748,004.
    text.reserve(bytes.size() * 82 / 64 + 100);
    const bench::Stopwatch loop;
    for (auto _ : state) {
        text.clear();
        BlockLineEncoder encoder(text);
        encoder.EncodeBlockLine(bytes.data(), bytes.size());
        // Flushing is needed for the output to include a line the encoder may still be holding.
        encoder.FlushBlockLine();
        benchmark::DoNotOptimize(text.data());
    }
    report(state, loop, bytes.size());
}
BENCHMARK(BM_BodyLines);

// One derivation of all four stages' material; "copy_bytes" is how much a memory copy
// moves in the time of one derivation.
static void BM_KeyDerivation(benchmark::State& state) {
    KeyDerivationInput in = derivationInput();
    // Argument 0 leaves keyNumber as the input left it; argument 1 sets it.
    if (state.range(0) != 0) {
        // A key number of 80 words: every key-number branch.
        in.keyNumber = longNumberFromText(std::string(158, 'W') + "01");
    }
    const bench::Stopwatch loop;
    for (auto _ : state) {
        CipherKeyMaterial m = DeriveCipherKeys(in);
        benchmark::DoNotOptimize(&m);
    }
    // The bytes a memory copy moves in one derivation's time, assuming copy time grows linearly
    // with size: a derivation of 50 µs against 1 ms to copy 8,388,608 bytes gives about 419,430.
    const std::size_t size = bufferSize();
    state.counters["copy_bytes"] = secondsPerIteration(state, loop) * static_cast<double>(size) /
                                   bench::memoryCopySeconds(size);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_KeyDerivation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_KeyBlockPower(benchmark::State& state) {
    // The operands are built before the stopwatch starts, so each iteration times modularPower
    // alone, counted as one item.
    const LongNumber modulus = longNumberFromText("3" + std::string(159, 'Q'));
    const LongNumber base = longNumberFromText(std::string(150, 'a'));
    const LongNumber exponent = longNumberFromText(std::string(10, 'N'));  // 60 bits
    const bench::Stopwatch loop;
    for (auto _ : state) {
        LongNumber r = modularPower(base, exponent, modulus);
        benchmark::DoNotOptimize(&r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_KeyBlockPower)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
