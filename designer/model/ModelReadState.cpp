/*
 * Carries one model file read: fail and failOnLine record the first failure reason only, next
 * pulls comment-free records and raises ModelFileTruncated at the end, the number reads convert
 * the record read last or raise ModelFileError, and identifier lookups keep hash indexes rebuilt
 * whenever their array has grown.
 */
#include "designer/model/ModelReadState.h"

#include "designer/model/ModelFileError.h"
#include "designer/model/NumberReading.h"

namespace vantorell {

ModelReadState::ModelReadState(RecordSource& source, TArrIrregularities& irregularities,
                               TArrMeasureValues& values, TArrMeasures& measures,
                               TArrCategories& categories, TArrDimensions& dimensions)
    : source(source),
      irregularities(irregularities),
      values(values),
      measures(measures),
      categories(categories),
      dimensions(dimensions) {}

void ModelReadState::fail(const std::string& what) {
    failOnLine(source.recordLine(), what);
}

void ModelReadState::failOnLine(int line, const std::string& what) {
    // Only the first failure writes its reason; later calls just keep success false.
    if (success) {
        failure = "Line " + std::to_string(line) + ": " + what;
    }
    success = false;
}

std::string_view ModelReadState::next() {
    // record_ stays valid only until the next read, so currentNumber and currentInteger must come
    // before it.
    if (!flgReadRecordViewSkipComments(source, record_)) {
        throw ModelFileTruncated();
    }
    return record_;
}

double ModelReadState::nextNumber() {
    next();
    return currentNumber();
}

std::int32_t ModelReadState::nextInteger() {
    next();
    return currentInteger();
}

double ModelReadState::currentNumber() const {
    double value = 0.0;
    if (!flgParseDouble(record_, value)) {
        notANumber();
    }
    return value;
}

std::int32_t ModelReadState::currentInteger() const {
    std::int32_t value = 0;
    if (!flgParseInteger(record_, value)) {
        notANumber();
    }
    return value;
}

void ModelReadState::notANumber() const {
    // The message uses the source's current line, which is that of record_.
    throw ModelFileError("The record " + quotedRecord(record_) + " on line " +
                         std::to_string(source.recordLine()) + " of the model file \"" +
                         source.fileName() + "\" is not a valid number.");
}

template <typename Records>
std::int32_t ModelReadState::lookup(IdIndex& index, std::size_t& indexedCount,
                                    const Records& records, std::string_view fileId) {
    // A count that differs triggers a full rebuild; e.g. indexed at 3 measures, a fourth added
    // gives 4 != 3, so all four are indexed again.
    if (indexedCount != records.size()) {
        index.clear();
        for (std::size_t i = 0; i < records.size(); ++i) {
            // emplace keeps an existing key, so a duplicated identifier maps to its lowest index.
            index.emplace(records[i].strFileId.str(), static_cast<std::int32_t>(i));  // first wins
        }
        indexedCount = records.size();
    }
    const auto found = index.find(std::string(fileId));
    return found == index.end() ? -1 : found->second;
}

std::int32_t ModelReadState::measureIndex(std::string_view fileId) {
    return lookup(measureIds_, measuresIndexed_, measures, fileId);
}

std::int32_t ModelReadState::dimensionIndex(std::string_view fileId) {
    return lookup(dimensionIds_, dimensionsIndexed_, dimensions, fileId);
}

}  // namespace vantorell
