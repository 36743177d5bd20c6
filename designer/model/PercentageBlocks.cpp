/*
 * Turns measure value records into the percentage blocks of a model file. SectionData groups each
 * measure's value records into one index list and marks where its runs of one dimension end.
 * findValueRuns splits that work into runs to compute, and cutIntoJobs into jobs to write. A
 * BlockWriter computes, per run, each category's absolute value from the shares along its tree
 * path into the records' work fields. It then writes jobs into a RecordBuffer, and only the jobs
 * that open or close a measure write its head or its closing "*".
 */
#include "designer/model/PercentageBlocks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "designer/model/DebugMessage.h"
#include "designer/model/RecordWriter.h"

namespace vantorell {
namespace {

constexpr double kFull = kFullPercentage;

}  // namespace

SectionData::SectionData(TArrMeasures& measures, TArrMeasureValues& values,
                         const TArrIrregularities& irregularities,
                         const WrittenCategories& categories, const TArrDimensions& dimensions,
                         int debugMask)
    : measures(measures),
      values(values),
      irregularities(irregularities),
      categories(categories),
      dimensions(dimensions),
      debugMask(debugMask) {
    // recordsOf[m] lists the value records of measure m in array order, and runEndsOf[m] the end
    // offset in that list of each run of consecutive records of one dimension. Example: dimensions
    // 0, 0, 1, 0 give run ends 2, 3 and 4, since a dimension that returns starts a new run.
    // Records whose measure index is out of range are left out.
    const int measureCount = static_cast<int>(measures.size());
    recordsOf.assign(measureCount, {});
    runEndsOf.assign(measureCount, {});
    std::vector<int> lastDimension(static_cast<std::size_t>(measureCount));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TMeasureValueRecord& value = values[i];
        const int m = value.intMeasureIndex;
        if (m < 0 || m >= measureCount) {
            continue;
        }
        MeasureRecords& records = recordsOf[m];
        if (!records.empty() && value.intDimensionIndex != lastDimension[m]) {
            runEndsOf[m].push_back(records.size());
        }
        lastDimension[m] = value.intDimensionIndex;
        records.add(static_cast<int>(i));
    }
    // The last run of each measure is closed here, because the loop above closes a run only when
    // the next one starts.
    for (int m = 0; m < measureCount; ++m) {
        if (!recordsOf[m].empty()) {
            runEndsOf[m].push_back(recordsOf[m].size());
        }
    }

    const auto dimensionCount = static_cast<long long>(dimensions.size());
    for (std::size_t i = 0; i < irregularities.size(); ++i) {
        const TIrregularityRecord& r = irregularities[i];
        if (r.intMeasureIndex >= 0 && r.intMeasureIndex < measureCount &&
            validDimension(r.intDimensionIndex)) {
            // The key is measure × dimension count + dimension; for a repeated pair, emplace keeps
            // the first record.
            irregularityOf.emplace(r.intMeasureIndex * dimensionCount + r.intDimensionIndex,
                                   static_cast<int>(i));
        }
    }
}

std::vector<ValueRun> findValueRuns(const SectionData& data) {
    std::vector<ValueRun> runs;
    const int measureCount = static_cast<int>(data.measures.size());
    for (int m = 0; m < measureCount; ++m) {
        // Weighted measures hold ratios, not shares, so they get no run to compute.
        if (data.measures[m].chrType == 'W') {
            continue;
        }
        int begin = 0;
        for (const int end : data.runEndsOf[m]) {
            runs.push_back(ValueRun{m, begin, end});
            begin = end;
        }
    }
    return runs;
}

std::vector<BlockJob> cutIntoJobs(const SectionData& data, int recordsPerJob) {
    std::vector<BlockJob> jobs;
    const auto cut = [&](int m) {
        const int count = data.recordsOf[m].size();
        int begin = 0;
        // The do-while gives a measure without records one empty job that both opens and closes
        // it, so its head and "*" are still written. recordsPerJob must be above zero for begin to
        // advance. Example: 250 records at 100 per job give [0,100), [100,200) and [200,250).
        do {
            BlockJob job;
            job.measure = m;
            job.begin = begin;
            job.end = std::min(count, begin + recordsPerJob);
            job.opens = begin == 0;
            job.closes = job.end == count;
            jobs.push_back(job);
            begin = job.end;
        } while (begin < count);
    };
    // All independent measures come before all weighted ones, and the jobs are written in this
    // order.
    const int measureCount = static_cast<int>(data.measures.size());
    for (int m = 0; m < measureCount; ++m) {
        if (data.measures[m].chrType != 'W') {
            cut(m);
        }
    }
    for (int m = 0; m < measureCount; ++m) {
        if (data.measures[m].chrType == 'W') {
            cut(m);
        }
    }
    for (BlockJob& job : jobs) {
        // Only the jobs of the first measure in the list are marked, and that measure's head
        // leaves out "IND".
        job.firstBlock = job.measure == jobs.front().measure;
    }
    return jobs;
}

BlockWriter::BlockWriter(SectionData& data)
    : data_(data),
      measures_(data.measures),
      values_(data.values),
      categories_(data.categories),
      dimensions_(data.dimensions) {}

void BlockWriter::write(const BlockJob& job, RecordBuffer& out) {
    // out_ and current_ hold the job for the number writers and for the message of a refusal.
    out_ = &out;
    const int m = job.measure;
    current_ = m;
    if (measures_[m].chrType == 'W') {
        if (job.opens) {
            writeWeightedHead(m);
        }
        writeWeightedValues(m, job.begin, job.end);
    } else {
        if (job.opens) {
            writeIndependentHead(m, job.firstBlock);
        }
        writeValues(m, job.begin, job.end);
    }
    if (job.closes) {
        out_->writeFormed("*");
    }
}

void BlockWriter::write(const NumberText& text, double value) {
    // Non-finite numbers are refused only when the buffer is writing; otherwise their text goes
    // out unchanged.
    if (!std::isfinite(value) && out_->writing()) {
        throw ModelWriteError("The number " + text.str() + " of the measure \"" +
                              measures_[current_].strName.str() +
                              "\" cannot be saved in a model file.");
    }
    out_->writeFormed(text.view());
}

void BlockWriter::writeIndependentHead(int m, bool firstBlock) {
    TMeasureRecord& measure = measures_[m];
    nulDebugMessage("Processing " + measure.strName, kDebugProgress, data_.debugMask);
    nulDebugMessage("Processing independent measure.", kDebugProgress, data_.debugMask);
    out_->writeFormed(measure.strFileId.str());
    if (!firstBlock) {
        out_->writeFormed("IND");
    }
    // The negative total comes first, written negated, and only when it is above zero; the
    // positive total follows.
    if (measure.dblNegTotal > 0) {
        number(-measure.dblNegTotal);
    }
    number(measure.dblPosTotal);
    if (measure.intIrregularityType == 0) {
        integer(measure.intGlobalPercent);
    } else {
        writeIrregularities(m);
    }
    if (!data_.recordsOf[m].empty()) {
        // intFirstValueIndex takes the array index of the measure's first value record, and is
        // left unchanged for a measure without records.
        measure.intFirstValueIndex = data_.recordsOf[m].front();
    }
}

void BlockWriter::writeIrregularities(int m) {
    const TMeasureRecord& measure = measures_[m];
    // "-1" in place of the global percentage marks a list of irregularities, one group per
    // dimension, ending with "*".
    out_->writeFormed("-1");
    integer(measure.intIrregularityType);
    const auto dimensionCount = static_cast<long long>(dimensions_.size());
    for (int d = 0; d < static_cast<int>(dimensions_.size()); ++d) {
        // A dimension without a record is written with zeros, so the list stays readable.
        TIrregularityRecord record;
        const auto found = data_.irregularityOf.find(m * dimensionCount + d);
        if (found != data_.irregularityOf.end()) {
            record = data_.irregularities[found->second];
        }
        out_->writeFormed(dimensions_[d].strFileId.str());
        // The value is stored as a fraction and written ×100, so 0.125 is passed to rounded as
        // 12.5.
        rounded(record.dblStandardIrregularity * 100);
        // From type 2 on the family number follows, and the inter-family value is written only for
        // a family above 0.
        if (measure.intIrregularityType >= 2) {
            integer(record.intIrregularityFamilyNumber);
            if (record.intIrregularityFamilyNumber > 0) {
                rounded(record.dblInterFamilyIrregularity * 100);
            }
        }
    }
    out_->writeFormed("*");
}

// The absolute value of every category of the dimension: 1,000,000 x the product of the
// shares along its path, taken from the run's records. Walking the dimension in pre-order
// with one running product per level keeps this linear.
void BlockWriter::computeLeafValues(const Span& span) {
    for (int c = span.first; c < span.end; ++c) {
        const int level = categories_.levels[c];
        // The level arrays grow on demand, and new levels start at 1,000,000.
        if (static_cast<int>(levelPos_.size()) <= level) {
            levelPos_.resize(level + 1, kFull);
            levelNeg_.resize(level + 1, kFull);
        }
        // Pre-order makes levelPos_[level - 1] the value of the nearest category above, which is
        // the parent. Example: a top category with share 500,000 gets 1,000,000 × 500,000 /
        // 1,000,000 = 500,000, and its child with 400,000 gets 200,000.
        const double parentPos = level > 1 ? levelPos_[level - 1] : kFull;
        const double parentNeg = level > 1 ? levelNeg_[level - 1] : kFull;
        // A category without a record in the run passes its parent's value on unchanged.
        const bool inRun = runOf_[c] == run_;
        const double sharePos = inRun ? sharePos_[c] : kFull;
        const double shareNeg = inRun ? shareNeg_[c] : kFull;
        levelPos_[level] = parentPos * sharePos / kFull;
        levelNeg_[level] = parentNeg * shareNeg / kFull;
        leafPos_[c] = levelPos_[level];
        leafNeg_[c] = levelNeg_[level];
    }
}

void BlockWriter::computeValues(const ValueRun& run) {
    const MeasureRecords& records = data_.recordsOf[run.measure];
    // The run's dimension is taken from its first record; a run in an unknown dimension leaves its
    // records' work values unchanged.
    const int dimension = values_[records[run.begin]].intDimensionIndex;
    if (!data_.validDimension(dimension)) {
        return;
    }
    const Span span = categories_.spans[dimension];
    const auto inSpan = [&](int c) { return c >= span.first && c < span.end; };
    if (runOf_.empty()) {
        // Only for a thread that computes values: one that only writes lines needs none.
        const auto categoryCount = static_cast<std::size_t>(categories_.count());
        runOf_.assign(categoryCount, 0);
        sharePos_.resize(categoryCount);
        shareNeg_.resize(categoryCount);
        leafPos_.assign(categoryCount, 0.0);
        leafNeg_.assign(categoryCount, 0.0);
    }

    // The shares of the run's categories, each from the category's first record in the run.
    ++run_;
    records.forEach(run.begin, run.end, [&](int i) {
        const TMeasureValueRecord& value = values_[i];
        const int c = value.intCategoryIndex;
        if (inSpan(c) && runOf_[c] != run_) {
            runOf_[c] = run_;
            sharePos_[c] = value.intPercentage;
            shareNeg_[c] = value.intNegPercentage;
        }
    });
    computeLeafValues(span);
    // Every record of a category in the span gets that category's value, so a repeated record
    // receives the value computed from the category's first record.
    records.forEach(run.begin, run.end, [&](int i) {
        TMeasureValueRecord& value = values_[i];
        const int c = value.intCategoryIndex;
        if (inSpan(c)) {
            value.dblWorkPercentage = leafPos_[c];
            value.dblWorkNegPercentage = leafNeg_[c];
        }
    });
}

// The measure's records [begin, end) of recordsOf: each run of one dimension is written as
// the dimension's identifier, the leaves' values and "*"; a job may start or end inside a
// run. The negative side is written as negative numbers, in a column of its own whenever
// the measure has a negative total.
void BlockWriter::writeValues(int m, int begin, int end) {
    const MeasureRecords& records = data_.recordsOf[m];
    const std::vector<int>& runEnds = data_.runEndsOf[m];
    const bool negativeColumn = measures_[m].dblNegTotal > 0;
    // The run that holds `begin`.
    auto run = std::upper_bound(runEnds.begin(), runEnds.end(), begin);
    int runBegin = run == runEnds.begin() ? 0 : *(run - 1);
    for (int at = begin; at < end; runBegin = *run, ++run) {
        const int stop = std::min(end, *run);
        const int dimension = values_[records[runBegin]].intDimensionIndex;
        if (data_.validDimension(dimension)) {
            const Span span = categories_.spans[dimension];
            // The dimension identifier is written only by the job that starts at the run's start,
            // and the "*" only by the job that reaches its end, so a run split between jobs
            // appears once.
            if (at == runBegin) {
                out_->writeFormed(dimensions_[dimension].strFileId.str());
            }
            records.forEach(at, stop, [&](int i) {
                const TMeasureValueRecord& value = values_[i];
                const int c = value.intCategoryIndex;
                // Parents and categories outside the dimension's span are skipped, so only leaves
                // carry values in the file.
                if (c < span.first || c >= span.end || categories_.parents[c] != 0) {
                    return;
                }
                out_->writeFormed(categories_.id(c));
                number(value.dblWorkPercentage);
                if (negativeColumn) {
                    number(-value.dblWorkNegPercentage);
                }
            });
            if (stop == *run) {
                out_->writeFormed("*");
            }
        }
        at = stop;
    }
}

void BlockWriter::writeWeightedHead(int m) {
    TMeasureRecord& measure = measures_[m];
    nulDebugMessage("Processing " + measure.strName, kDebugProgress, data_.debugMask);
    nulDebugMessage("Processing weighted measure.", kDebugProgress, data_.debugMask);
    out_->writeFormed(measure.strFileId.str());
    out_->writeFormed("WEI");
    // "0" is followed by the source measure's identifier. An out-of-range source writes an empty
    // text, as does an unknown weighting dimension below.
    out_->writeFormed("0");
    const int source = measure.intSourceMeasureIndex;
    out_->writeFormed(source >= 0 && source < static_cast<int>(measures_.size())
                          ? measures_[source].strFileId.str()
                          : std::string());
    if (!data_.recordsOf[m].empty()) {
        measure.intFirstValueIndex = data_.recordsOf[m].front();
    }
    const int dimension = measure.intWeightingDimensionIndex;
    out_->writeFormed(data_.validDimension(dimension) ? dimensions_[dimension].strFileId.str()
                                                      : std::string());
}

void BlockWriter::writeWeightedValues(int m, int begin, int end) {
    const int dimension = measures_[m].intWeightingDimensionIndex;
    data_.recordsOf[m].forEach(begin, end, [&](int i) {
        const TMeasureValueRecord& value = values_[i];
        // Only records of the weighting dimension with a valid category are written; the closing
        // "*" comes from write.
        if (value.intDimensionIndex != dimension || !data_.validCategory(value.intCategoryIndex)) {
            return;
        }
        out_->writeFormed(categories_.id(value.intCategoryIndex));
        number(value.dblMinimumRatio);
        number(value.dblMaximumRatio);
        number(value.dblAverageRatio);
    });
}

}  // namespace vantorell
