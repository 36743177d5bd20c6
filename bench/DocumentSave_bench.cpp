// Save on the editors holding a generated model of 50 measures, against what it is made of,
// timed in turns in the same run: externalizing the editors into the arrays without their
// digest, and one write of the arrays as a model file with its digest; and the digest alone,
// which a save took besides before. "save_over_parts" is the save's median time over the
// sum of the parts' (about 1: the model's records are made once), "digest_too_over_parts"
// what a save that also took the digest by itself would cost, over the same sum. Every
// write starts with the file before on the disk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/GeneratedArrays.h"
#include "bench/Interleaved.h"
#include "bench/ModelFiles.h"
#include "designer/editing/ArraysConversion.h"
#include "designer/editing/DocumentCommands.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "platform/MessageService.h"

namespace {

using namespace vantorell;
using Clock = std::chrono::steady_clock;

class BenchDocument : public DocumentCommands {
public:
    explicit BenchDocument(EditorState& editors) : DocumentCommands(editors) {}

protected:
    void nulCaptionSet(const std::string&) override {}
    void nulMainMenuReopenListAddItem(const std::string&) override {}
};

// A save tells nothing here; a message would stop the benchmark.
class NoMessages : public MessageService {
public:
    MessageAnswer show(const MessageRequest&) override { return MessageAnswer::Ok; }
};

double seconds(const std::function<bool()>& run, bool& ok) {
    const auto start = Clock::now();
    ok = run() && ok;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SaveAgainstItsParts(benchmark::State& state) {
    const auto categories = static_cast<int>(state.range(0));
    NoMessages quiet;
    ScopedMessageService messages(quiet);
    bench::BenchFolder folder;
    EditorState editors;
    editors.strProgramFolder = folder.path();
    ModelArrays given = bench::readerModel(categories);
    std::string checksum;
    nulInternalizeReaderWriterArrays(editors, given, checksum, {}, {}, false, "", "");
    BenchDocument doc(editors);
    const std::string path = folder.file("model.vtm");
    doc.flgFileSave(path);  // the file that every save replaces

    ModelArrays arrays;
    std::vector<double> save;
    std::vector<double> externalize;
    std::vector<double> write;
    std::vector<double> digest;
    bool ok = true;
    for (auto _ : state) {
        bench::settle(path);
        const double s = seconds([&] { return doc.flgFileSave(path); }, ok);
        state.SetIterationTime(s);
        save.push_back(s);
        externalize.push_back(seconds(
            [&] {
                return nulExternalizeReaderWriterArrays(editors, arrays, checksum, "", "",
                                                        DigestTaking::ByTheWrite);
            },
            ok));
        bench::settle(path);
        write.push_back(seconds(
            [&] {
                return flgWriteFile(folder.path(), path, "", "", 0, checksum, true, true, true,
                                    arrays, editors.intRequestedPoints);
            },
            ok));
        digest.push_back(seconds([&] { return !strChecksumGet(editors, arrays).empty(); }, ok));
    }
    if (!ok) {
        state.SkipWithError("a run failed");
        return;
    }
    const double saveTime = bench::median(save);
    const double externalizeTime = bench::median(externalize);
    const double writeTime = bench::median(write);
    const double digestTime = bench::median(digest);
    state.counters["save_ms"] = saveTime * 1e3;
    state.counters["externalize_ms"] = externalizeTime * 1e3;
    state.counters["write_ms"] = writeTime * 1e3;
    state.counters["digest_ms"] = digestTime * 1e3;
    state.counters["save_over_parts"] = saveTime / (externalizeTime + writeTime);
    state.counters["digest_too_over_parts"] =
        (externalizeTime + digestTime + writeTime) / (externalizeTime + writeTime);
}
BENCHMARK(BM_SaveAgainstItsParts)->Apply([](benchmark::internal::Benchmark* b) {
    bench::generatedSizes(b);
    if (!bench::smokeRun()) {
        b->Iterations(10);
    }
});

}  // namespace

BENCHMARK_MAIN();
