#pragma once
// What the model file benchmarks share: the model sizes they run at, the generated model
// file of each size (read once into arrays for the writer), and the memory a read takes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/BenchSupport.h"
#include "bench/GeneratedModel.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/model/ModelRecords.h"

namespace vantorell::bench {

// The measures of the models the file benchmarks read and write.
inline constexpr int kModelFileMeasures = 50;

// 10,000, 100,000 and 1,000,000 categories (200 in a smoke run), with the given runs of
// each: the largest file is about 2 GB.
inline void modelFileSizes(benchmark::internal::Benchmark* b, int runs) {
    if (smokeRun()) {
        b->Arg(200)->Iterations(2);
    } else {
        for (const int categories : {10000, 100000, 1000000}) {
            b->Arg(categories)->Iterations(categories >= 1000000 ? runs / 4 + 1 : runs);
        }
    }
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The generated model file of `categories` categories, written on first use into a folder
// removed at exit.
inline const std::string& modelFile(int categories) {
    static BenchFolder folder;
    static std::map<int, std::string> files;
    auto it = files.find(categories);
    if (it == files.end()) {
        const std::string path = folder.file("model-" + std::to_string(categories) + ".vtm");
        std::ofstream(path, std::ios::binary)
            << GeneratedModel(categories, kModelFileMeasures).text();
        it = files.emplace(categories, path).first;
    }
    return it->second;
}

// The arrays of modelFile(categories) as the reader gives them, read once and kept.
inline ModelArrays& readerModel(int categories) {
    static std::map<int, ModelArrays> models;
    auto it = models.find(categories);
    if (it == models.end()) {
        ModelArrays model;
        std::int32_t points = 0;
        if (!flgReadFile(modelFile(categories), points, model)) {
            throw std::runtime_error("the generated model did not read");
        }
        it = models.emplace(categories, std::move(model)).first;
    }
    return it->second;
}

// Puts `path` on the disk, so that a write timed next replaces a file whose bytes are written
// out, and pays for nothing an earlier one left pending. The benchmark stops when it cannot.
inline void settle(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::fdatasync(fd) != 0) {
        throw std::runtime_error("cannot put " + path + " on the disk");
    }
    ::close(fd);
}

// Bytes the arrays hold: their records and the texts that do not fit inside them.
inline double arraysBytes(const ModelArrays& m) {
    double bytes = 0;
    auto texts = [&](const auto& record) {
        for (const std::string* s :
             {&record.strName.str(), &record.strCode.str(), &record.strFileId.str()}) {
            bytes += s->capacity() > 15 ? static_cast<double>(s->capacity() + 1) : 0.0;
        }
    };
    bytes += static_cast<double>(m.dimensions.capacity() * sizeof(TDimensionRecord));
    bytes += static_cast<double>(m.categories.capacity() * sizeof(TCategoryRecord));
    bytes += static_cast<double>(m.measures.capacity() * sizeof(TMeasureRecord));
    bytes += static_cast<double>(m.values.capacity() * sizeof(TMeasureValueRecord));
    bytes += static_cast<double>(m.irregularities.capacity() * sizeof(TIrregularityRecord));
    for (const auto& r : m.dimensions)
        texts(r);
    for (const auto& r : m.categories)
        texts(r);
    for (const auto& r : m.measures)
        texts(r);
    return bytes;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
        }
    }
    return 0;
}

// The growth of the resident memory at its peak while `run` runs, from a heap given back to
// the system first; 0 where the peak cannot be reset.
template <typename Run>
double peakGrowth(Run run) {
    ::malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5" << std::flush)) {
            return 0;
        }
    }
    const double before = statusBytes("VmRSS");
    run();
    return statusBytes("VmHWM") - before;
}

}  // namespace vantorell::bench
