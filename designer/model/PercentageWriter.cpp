#include "designer/model/PercentageWriter.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "designer/model/DebugMessage.h"

namespace vantorell {
namespace {

// Blocks lent to the writer's workers at a time: enough that they always have the next ones
// while the calling thread waits to be woken, which on a busy machine takes as long as
// several blocks take.
constexpr int kBlocksLent = 8;

// Records of a job: enough that a job costs far more than handing it over and its block is
// lent rather than copied, few enough that the jobs spread evenly over the threads.
constexpr int kRecordsPerJob = 16384;

// Threads that make jobs side by side: none for a small model, where starting them costs
// more than they save, and none when each block announces itself in a message box, which
// only the calling thread may show. Two processors are left to the calling thread, which
// hands the blocks on in order, and to the digest's worker, which hashes every byte: a
// woken thread that finds every processor busy waits its turn, and the rest wait for it.
int threadsForJobs(long long valueRecords, int jobs, int debugMask) {
    constexpr long long kValueRecordsForThreads = 20000;
    if ((debugMask & kDebugProgress) != 0 || valueRecords < kValueRecordsForThreads || jobs < 2) {
        return 0;
    }
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors - 2, 0, jobs);
}

}  // namespace

PercentageSection::PercentageSection(const RecordWriter& out, TArrMeasures& measures,
                                     TArrMeasureValues& values,
                                     const TArrIrregularities& irregularities,
                                     const WrittenCategories& categories,
                                     const TArrDimensions& dimensions, int debugMask)
    : data_(measures, values, irregularities, categories, dimensions, debugMask),
      runs_(findValueRuns(data_)),
      jobs_(cutIntoJobs(data_, kRecordsPerJob)) {
    const auto jobCount = static_cast<int>(jobs_.size());
    threads_ = threadsForJobs(static_cast<long long>(values.size()), jobCount, debugMask);
    // Jobs are made well ahead of the one taken, so that a thread woken late or a job
    // slower than the others holds up none of the rest; a job holds at most kRecordsPerJob
    // records, so this bounds the memory.
    lookAhead_ = std::max(1, 4 * threads_);
    const int slots = lookAhead_ + kBlocksLent;
    slots_.reserve(static_cast<std::size_t>(slots));
    for (int b = 0; b < slots; ++b) {
        slots_.emplace_back(out);
    }
    writers_.resize(static_cast<std::size_t>(std::max(threads_, 1)));
    const auto runCount = static_cast<int>(runs_.size());
    computing_ = std::make_unique<OrderedJobs>(
        runCount, threads_, std::max(runCount, 1), [this](int run, int worker) {
            writer(worker).computeValues(runs_[static_cast<std::size_t>(run)]);
        });
}

BlockWriter& PercentageSection::writer(int worker) {
    std::unique_ptr<BlockWriter>& writer = writers_[static_cast<std::size_t>(worker)];
    if (!writer) {
        writer = std::make_unique<BlockWriter>(data_);
    }
    return *writer;
}

void PercentageSection::make(int job, int worker) {
    RecordBuffer& buffer = slot(job).buffer;
    buffer.clear();
    writer(worker).write(jobs_[static_cast<std::size_t>(job)], buffer);
}

void PercentageSection::write(RecordWriter& out) {
    out.writeFormed("PER");
    computing_->takeAll([](int) {});
    computing_.reset();
    // A job is made only once the job lookAhead_ places before it has been taken, so the
    // jobs in the making never share a slot.
    making_ = std::make_unique<OrderedJobs>(static_cast<int>(jobs_.size()), threads_, lookAhead_,
                                            [this](int job, int worker) { make(job, worker); });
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
