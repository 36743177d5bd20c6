// The model writer on generated models of 50 measures, as a plain file with its change digest
// and as the digest alone, in turns with its anchor: one buffered write of the same bytes
// over the same file, through the same kind of temporary file and rename as the writer.
// "vs_one_write" is the anchor's median time over the writer's (1 = as fast, 0.5 = twice the
// time).
//
// Two models: "reader_model" is the model file of the reader's benchmark as the reader gives
// it (shares in millionths, ratios of 16 digits in the file), at 10,000, 100,000 and 1,000,000
// categories; "random_arrays" are random arrays whose every leaf value and ratio is a random
// double of full precision, the slowest kind of number to write, at the two smaller sizes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/GeneratedArrays.h"
#include "bench/Interleaved.h"
#include "bench/ModelFiles.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "platform/FileSystem.h"

namespace {

using namespace vantorell;
using Clock = std::chrono::steady_clock;

constexpr int kPoints = 100000;

// The model is written over and over: each write gives it the same identifiers again.
using ModelSource = ModelArrays& (*)(int categories);

ModelArrays& randomArrays(int categories) {
    return bench::generatedArrays(categories, bench::kModelFileMeasures);
}

void runAgainstOneWrite(benchmark::State& state, ModelSource source, bool writeToFile) {
    const auto categories = static_cast<int>(state.range(0));
    ModelArrays& model = source(categories);
    bench::BenchFolder folder;
    const std::string target = folder.path() + "model.vtm";
    std::string digest;
    flgWriteFile(folder.path(), target, "", "", 0, digest, true, true, true, model, kPoints);
    const std::string bytes = readWholeFile(target);

    // In turns, each after the file is on the disk, untimed.
    bench::InterleavedTimes times;
    for (auto _ : state) {
        bench::settle(target);
        auto start = Clock::now();
        const bool ok = flgWriteFile(folder.path(), target, "", "", 0, digest, true, writeToFile,
                                     true, model, kPoints);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(t);
        times.ours.push_back(t);
        if (!ok) {
            state.SkipWithError("the writer failed");
            return;
        }
        bench::settle(target);
        start = Clock::now();
        writeFileAtomically(target, bytes, 0644);
        times.anchor.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double ours = bench::median(times.ours);
    const double anchor = bench::median(times.anchor);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["ms"] = ours * 1e3;
    state.counters["anchor_ms"] = anchor * 1e3;
    state.counters["vs_one_write"] = anchor / ours;
}

void BM_WriteModelFile(benchmark::State& state, ModelSource source) {
    runAgainstOneWrite(state, source, true);
}
void BM_ChangeDigestOnly(benchmark::State& state, ModelSource source) {
    runAgainstOneWrite(state, source, false);
}

// Reference, not a subject: SHA-256 of the file's bytes in one piece, by the same libcrypto
// as the change digest: the least any digest of the records can cost.
void BM_Sha256OfTheFileBytes(benchmark::State& state, ModelSource source) {
    ModelArrays& model = source(static_cast<int>(state.range(0)));
    bench::BenchFolder folder;
    std::string digest;
    flgWriteFile(folder.path(), folder.path() + "model.vtm", "", "", 0, digest, true, true, true,
                 model, kPoints);
    const std::string bytes = readWholeFile(folder.path() + "model.vtm");
    for (auto _ : state) {
        const auto start = Clock::now();
        unsigned char hash[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_Digest(bytes.data(), bytes.size(), hash, &size, EVP_sha256(), nullptr) != 1) {
            state.SkipWithError("SHA-256 failed");
            break;
        }
        benchmark::DoNotOptimize(hash);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void allSizes(benchmark::internal::Benchmark* b) {
    bench::modelFileSizes(b, 15);
}

// Random arrays of a million categories would hold another 3 GB beside the reader's.
void smallerSizes(benchmark::internal::Benchmark* b) {
    bench::generatedSizes(b);
    if (!bench::smokeRun()) {
        b->Iterations(15);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_WriteModelFile, reader_model, &bench::readerModel)->Apply(allSizes);
BENCHMARK_CAPTURE(BM_WriteModelFile, random_arrays, &randomArrays)->Apply(smallerSizes);
BENCHMARK_CAPTURE(BM_ChangeDigestOnly, reader_model, &bench::readerModel)->Apply(allSizes);
BENCHMARK_CAPTURE(BM_ChangeDigestOnly, random_arrays, &randomArrays)->Apply(smallerSizes);
BENCHMARK_CAPTURE(BM_Sha256OfTheFileBytes, reader_model, &bench::readerModel)->Apply(allSizes);

BENCHMARK_MAIN();
