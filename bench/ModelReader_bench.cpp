// The model reader on generated models of 50 measures, in turns with its anchor, a plain line
// split of the same file, in the same run: "vs_line_split" is the anchor's median time over the
// reader's (1 = as fast, 0.5 = twice the time). Once per size, untimed, the growth of the
// resident memory at its peak while reading is measured against the file's size and the
// arrays': "memory_over_file" is (growth - arrays) / file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/Interleaved.h"
#include "bench/LineSplitAnchor.h"
#include "bench/ModelFiles.h"
#include "designer/engineclient/ProtectedModelReader.h"

namespace {

using namespace vantorell;

bool readModel(const std::string& path, int categories) {
    ModelArrays model;
    std::int32_t points = 0;
    const bool ok = flgReadFile(path, points, model);
    benchmark::DoNotOptimize(model.values.data());
    return ok && static_cast<int>(model.categories.size()) == categories;
}

void BM_ReadModelAgainstLineSplit(benchmark::State& state) {
    const auto categories = static_cast<int>(state.range(0));
    const std::string& path = bench::modelFile(categories);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    // Once untimed, so that neither side pays for a cold file cache; the memory then.
    bench::splitLines(path);
    double arrays = 0;
    const double growth = bench::peakGrowth([&] {
        ModelArrays model;
        std::int32_t points = 0;
        flgReadFile(path, points, model);
        arrays = bench::arraysBytes(model);
    });
    bench::InterleavedTimes times;
    if (!bench::runInterleaved(
            state, [&] { return readModel(path, categories); },
            [&] {
                benchmark::DoNotOptimize(bench::splitLines(path));
                return true;
            },
            times)) {
        return;
    }
    const double read = bench::median(times.ours);
    const double split = bench::median(times.anchor);
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["read_ms"] = read * 1e3;
    state.counters["split_ms"] = split * 1e3;
    state.counters["vs_line_split"] = split / read;
    state.counters["arrays_MB"] = arrays / 1e6;
    state.counters["peak_growth_MB"] = growth / 1e6;
    state.counters["memory_over_file"] = (growth - arrays) / fileBytes;
}
BENCHMARK(BM_ReadModelAgainstLineSplit)->Apply([](benchmark::internal::Benchmark* b) {
    bench::modelFileSizes(b, 15);
});

}  // namespace

BENCHMARK_MAIN();
