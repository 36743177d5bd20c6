// Enciphering and deciphering whole files, in turns with /bin/cp of the same file (the
// enciphered one when deciphering) in the same run: "copies" says how many cp runs one
// cipher run costs, of the medians.
//
// Each run writes a name that does not exist, as a user copies or deciphers into a new
// file, and what it wrote is removed after it, outside the timing. Writing over the file
// of the run before would time the system dropping that file as well: cp truncates it when
// it opens it, which waits for its pages still being written, and on ext4 starts writing
// the new content out when it closes a file it truncated; the cipher's rename frees the
// old file's blocks. That cost depends on the previous run, not on the work measured.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AnchorProgram.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSupport.h"
#include "bench/Interleaved.h"
#include "engine/cipher/CipherRequest.h"

using namespace vantorell::engine;
namespace bench = vantorell::bench;

namespace {

// A folder of plain and enciphered files, one pair per size, removed at exit.
class BenchFiles {
public:
    std::string path(const std::string& name) const { return folder_.file(name); }

    // The plain file of `size` bytes, made on first use.
    std::string plain(std::size_t size) {
        const std::string p = path("plain-" + std::to_string(size));
        if (!std::filesystem::exists(p)) {
            std::vector<char> bytes(size);
            std::uint32_t x = static_cast<std::uint32_t>(size);
            for (char& c : bytes) {
                x = x * 1103515245U + 12345U;
                c = static_cast<char>(x >> 24);
            }
            std::ofstream(p, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(size));
        }
        return p;
    }

    // The enciphered form of plain(size), made on first use.
    std::string enciphered(std::size_t size) {
        const std::string p = path("enc-" + std::to_string(size));
        if (!std::filesystem::exists(p) && !CipherFile(request(plain(size), p, true)).ok()) {
            throw std::runtime_error("cannot encipher the benchmark file");
        }
        return p;
    }

    static CipherRequest request(const std::string& from, const std::string& to, bool encipher) {
        CipherRequest r;
        r.sourcePath = from;
        r.outputPath = to;
        r.direction = encipher ? CipherDirection::Encipher : CipherDirection::Decipher;
        r.firstKey = "secret";
        r.secondKey = "second key";
        r.secondKeyGiven = true;
        r.thirdKey = "11.06.2024 10:00:00";
        return r;
    }

private:
    bench::BenchFolder folder_;
};

BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

// Argument 0 is the real size, argument 1 the size of a smoke run.
std::size_t fileSize(const benchmark::State& state) {
    return static_cast<std::size_t>(bench::sized(state.range(0), state.range(1)));
}

// Seconds of one run of `run`, which writes `output`; the file is removed afterwards and
// the file system brought to rest, so that the next run does not wait for it: on a file
// system that discards freed blocks, the next commit to the disk (the cipher's, which makes
// sure its output is there) would first wait for the blocks of this one to be discarded.
// Negative when the run failed.
double timedRun(const std::function<bool()>& run, const std::string& output) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    const int folder = ::open(files().path("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::syncfs(folder);
        ::close(folder);
    }
    return ok ? seconds : -1;
}

// Deciphering reads the enciphered file, so cp copies that one. Ours and cp in turns, the
// order changing from one iteration to the next, as bench::runInterleaved does.
void runCipher(benchmark::State& state, bool encipher) {
    const std::size_t size = fileSize(state);
    const std::string from = encipher ? files().plain(size) : files().enciphered(size);
    const std::string out = files().path("cipher-out");
    const std::string copy = files().path("copy");
    const CipherRequest r = BenchFiles::request(from, out, encipher);
    const auto ours = [&] { return CipherFile(r).ok(); };
    const auto cp = [&] { return bench::runProgram({"/bin/cp", from, copy}); };
    bench::InterleavedTimes times;
    bool anchorFirst = false;
    for (auto _ : state) {
        const double first = anchorFirst ? timedRun(cp, copy) : timedRun(ours, out);
        const double second = anchorFirst ? timedRun(ours, out) : timedRun(cp, copy);
        if (first < 0 || second < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        const double ourSeconds = anchorFirst ? second : first;
        state.SetIterationTime(ourSeconds);
        times.ours.push_back(ourSeconds);
        times.anchor.push_back(anchorFirst ? first : second);
        anchorFirst = !anchorFirst;
    }
    const double ourMedian = bench::median(times.ours);
    const double cpMedian = bench::median(times.anchor);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(size));
    state.counters["ms"] = ourMedian * 1e3;
    state.counters["cp_ms"] = cpMedian * 1e3;
    state.counters["copies"] = ourMedian / cpMedian;
}

}  // namespace

static void BM_EncipherFile(benchmark::State& state) {
    runCipher(state, true);
}
static void BM_DecipherFile(benchmark::State& state) {
    runCipher(state, false);
}

// 10 KB (stages A, B and C), 1 MB (A and C), 100 MB (A alone); five turns each.
#define CIPHER_FILE_SIZES              \
    Args({10 << 10, 1 << 10})          \
        ->Args({1 << 20, 10 << 10})    \
        ->Args({100 << 20, 100 << 10}) \
        ->UseManualTime()              \
        ->Iterations(5)                \
        ->Unit(benchmark::kMillisecond)
BENCHMARK(BM_EncipherFile)->CIPHER_FILE_SIZES;
BENCHMARK(BM_DecipherFile)->CIPHER_FILE_SIZES;

BENCHMARK_MAIN();
