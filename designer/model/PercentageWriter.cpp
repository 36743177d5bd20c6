#include "designer/model/PercentageWriter.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "designer/model/DebugMessage.h"

namespace vantorell {
namespace {

// Blocks lent to the writer's workers at a time: enough that they always have the next ones
// while the calling thread waits to be woken, which takes as long as a small block takes.
constexpr int kBlocksLent = 4;

// Records of a job: enough that a job costs far more than handing it over, few enough that
// the jobs of a large model spread evenly over the threads.
constexpr int kRecordsPerJob = 4096;

// Threads that make jobs side by side: none for a small model, where starting them costs
// more than they save, and none when each block announces itself in a message box, which
// only the calling thread may show.
int threadsForJobs(long long valueRecords, int jobs, int debugMask) {
    constexpr long long kValueRecordsForThreads = 20000;
    if ((debugMask & kDebugProgress) != 0 || valueRecords < kValueRecordsForThreads || jobs < 2) {
        return 0;
    }
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors - 1, 0, jobs);
}

}  // namespace

PercentageSection::PercentageSection(const RecordWriter& out, TArrMeasures& measures,
                                     TArrMeasureValues& values,
                                     const TArrIrregularities& irregularities,
                                     const WrittenCategories& categories,
                                     const TArrDimensions& dimensions, int debugMask)
    : data_(measures, values, irregularities, categories, dimensions, debugMask),
      jobs_(cutIntoJobs(data_, kRecordsPerJob)) {
    const auto jobCount = static_cast<int>(jobs_.size());
    const int threads = threadsForJobs(static_cast<long long>(values.size()), jobCount, debugMask);
    lookAhead_ = std::max(1, 2 * threads);
    const int slots = lookAhead_ + kBlocksLent;
    slots_.reserve(static_cast<std::size_t>(slots));
    for (int b = 0; b < slots; ++b) {
        slots_.emplace_back(out);
    }
    writers_.resize(static_cast<std::size_t>(std::max(threads, 1)));
    // A job is made only once the job lookAhead_ places before it has been taken (see
    // write()), so the jobs in the making never share a slot.
    making_ = std::make_unique<OrderedJobs>(jobCount, threads, lookAhead_,
                                            [this](int job, int worker) { make(job, worker); });
}

void PercentageSection::make(int job, int worker) {
    std::unique_ptr<BlockWriter>& writer = writers_[static_cast<std::size_t>(worker)];
    if (!writer) {
        writer = std::make_unique<BlockWriter>(data_);
    }
    RecordBuffer& buffer = slot(job).buffer;
    buffer.clear();
    writer->write(jobs_[static_cast<std::size_t>(job)], buffer);
}

void PercentageSection::write(RecordWriter& out) {
    out.writeFormed("PER");
    try {
        making_->takeAll([&](int job) {
            slot(job).lent = out.writeBlock(slot(job).buffer);
            // Taking this job lets the one lookAhead_ places on be made, into the slot of the
            // job kBlocksLent places back: the workers must be done with that one.
            out.waitForBlock(slot(job + lookAhead_).lent);
        });
        for (const Slot& s : slots_) {
            out.waitForBlock(s.lent);
        }
    } catch (...) {
        // The slots go with the section; no worker may read them then.
        out.waitForBlocks();
        throw;
    }
    out.writeFormed("*");
}

}  // namespace vantorell
