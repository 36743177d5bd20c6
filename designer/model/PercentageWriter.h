#pragma once
// The PER section: independent measures first, as the absolute values of their leaves,
// then weighted measures with their ratios.

#include <memory>
#include <vector>

#include "designer/model/ModelRecords.h"
#include "designer/model/PercentageBlocks.h"
#include "designer/model/RecordBuffer.h"
#include "designer/model/RecordWriter.h"
#include "designer/model/WrittenCategories.h"
#include "platform/OrderedJobs.h"

namespace vantorell {

// Made before the sections ahead of it are written: on a large model it starts working out
// the values of its blocks on worker threads at once, while the calling thread writes those
// sections, and makes the blocks once it is written.
//
// Stores each measure's first value index and, in the work fields of the value records, the
// absolute values written; these fields are the blocks' alone until write() returns or the
// section is destroyed. The identifiers of measures, dimensions and categories must have
// been given before; `categories` is what numberCategories found, and every array must stay
// unchanged, apart from the CAT section being written, until then.
class PercentageSection {
public:
    // `out` tells the form the blocks are made in; nothing is written to it here.
    PercentageSection(const RecordWriter& out, TArrMeasures& measures, TArrMeasureValues& values,
                      const TArrIrregularities& irregularities, const WrittenCategories& categories,
                      const TArrDimensions& dimensions, int debugMask);
    // Stops making blocks and waits for the threads.
    ~PercentageSection() = default;
    PercentageSection(const PercentageSection&) = delete;
    PercentageSection& operator=(const PercentageSection&) = delete;

    // Writes "PER", one block per measure and "*". Call once.
    void write(RecordWriter& out);

private:
    BlockWriter& writer(int worker);
    void make(int job, int worker);

    // A block made, or lent to the writer's workers until `lent` is consumed.
    struct Slot {
        explicit Slot(const RecordWriter& out) : buffer(out.writing(), out.writingPlainLines()) {}
        RecordBuffer buffer;
        RecordWriter::LentBlock lent;
    };
    Slot& slot(int job) { return slots_[static_cast<std::size_t>(job) % slots_.size()]; }

    SectionData data_;
    std::vector<ValueRun> runs_;
    std::vector<BlockJob> jobs_;
    int threads_ = 0;
    int lookAhead_ = 1;
    std::vector<Slot> slots_;                            // job j is made into slot(j)
    std::vector<std::unique_ptr<BlockWriter>> writers_;  // per thread, made on that thread
    // Last, so that their threads are stopped before anything they use goes.
    std::unique_ptr<OrderedJobs> computing_;  // the runs' values, from the start
    std::unique_ptr<OrderedJobs> making_;     // the blocks, once the values are known
};

}  // namespace vantorell
