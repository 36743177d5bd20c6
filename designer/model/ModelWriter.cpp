/*
 * Drives a whole model write: writeModel emits the header, MEAS, DIM, CAT, the percentage blocks
 * and the trailer through one RecordWriter. The two entry points differ only in what that writer
 * is given: no file for the digest alone, or an AtomicFile and key for a file. The order in
 * writeModel matters, because MEAS, DIM and numberCategories assign the identifiers that the
 * percentage blocks write. Beside these, the password and protected-copy checks turn scrambler
 * failures and unreadable names into refusal text.
 */
#include "designer/model/ModelWriter.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "common/Scrambler.h"
#include "designer/model/FileKey.h"
#include "designer/model/ModelSections.h"
#include "designer/model/PercentageWriter.h"
#include "designer/model/WritableModel.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace vantorell {
namespace {

void writeModel(RecordWriter& out, TArrIrregularities& irregularities, TArrMeasureValues& values,
                TArrMeasures& measures, TArrCategories& categories, TArrDimensions& dimensions,
                int requestedPoints, int debugMask) {
    writeHeader(out, static_cast<int>(categories.size()), requestedPoints);
    if (!measures.empty()) {
        writeMeasuresSection(out, measures);
    }
    // Categories are numbered and written only when there is also a dimension to hold them.
    const bool withCategories = !dimensions.empty() && !categories.empty();
    WrittenCategories written;
    // Spans are sized to the dimensions even when no category is numbered, so the percentage
    // writer's per-dimension span lookups stay within the vector.
    written.spans.resize(dimensions.size());
    if (!dimensions.empty()) {
        writeDimensionsSection(out, dimensions);
        if (withCategories) {
            written = numberCategories(categories, dimensions, debugMask);
        }
    }
    // The percentages are made on worker threads while the categories are written. Every
    // measure has its block, so that its totals are kept also in a model without categories.
    std::optional<PercentageSection> percentages;
    if (!measures.empty()) {
        // This is constructed only after numberCategories, because it reads the category
        // identifiers and spans in `written`.
        percentages.emplace(out, measures, values, irregularities, written, dimensions, debugMask);
    }
    if (withCategories) {
        writeCategoriesSection(out, categories, written);
    }
    if (percentages) {
        percentages->write(out);
    }
    writeTrailer(out, requestedPoints);
}

}  // namespace

std::string strWriteFileKey(const std::string& password, bool usePassword) {
    try {
        return strFileKeyForm(password, usePassword);
    } catch (const ScramblerError&) {
        throw ModelWriteError(
            "The password cannot protect a copy of the model: it may hold only the characters "
            "from the blank to \"~\".");
    }
}

namespace {

template <typename Records>
std::string namesRefusal(const Records& records) {
    for (const auto& record : records) {
        // Each record's name is checked before its code, matching the order in which the file
        // holds them.
        for (const std::string* text : {&record.strName.str(), &record.strCode.str()}) {
            std::string refusal = strProtectedRecordRefusal(*text);
            if (!refusal.empty()) {
                return refusal;
            }
        }
    }
    return std::string();
}

}  // namespace

std::string strProtectedCopyRefusal(const ModelArrays& model) {
    // The order is measures, dimensions, then categories, as in MEAS, DIM and CAT, so the first
    // refusal found is the first one the file would meet.
    std::string refusal = namesRefusal(model.measures);
    if (refusal.empty()) {
        refusal = namesRefusal(model.dimensions);
    }
    if (refusal.empty()) {
        refusal = namesRefusal(model.categories);
    }
    return refusal;
}

bool flgWriteModelDigest(std::string& digest, bool includeInDigest,
                         TArrIrregularities& irregularities, TArrMeasureValues& values,
                         TArrMeasures& measures, TArrCategories& categories,
                         TArrDimensions& dimensions, int requestedPoints, int debugMask) {
    // With no file and no key, writeModel still runs in full, so identifiers, leaf numbers and the
    // leaf chain are assigned as in a file write.
    RecordWriter out(nullptr, std::string(), includeInDigest);
    writeModel(out, irregularities, values, measures, categories, dimensions, requestedPoints,
               debugMask);
    digest = out.nulFinishChecksum();
    return true;
}

bool flgWriteModelFile(const std::string& path, const std::string& fileKey, mode_t mode,
                       std::string& digest, bool includeInDigest,
                       TArrIrregularities& irregularities, TArrMeasureValues& values,
                       TArrMeasures& measures, TArrCategories& categories,
                       TArrDimensions& dimensions, int requestedPoints, int debugMask,
                       std::string* reason) {
    try {
        AtomicFile file(path, mode);
        RecordWriter out(&file, fileKey, includeInDigest);
        writeModel(out, irregularities, values, measures, categories, dimensions, requestedPoints,
                   debugMask);
        // The checksum is finished before commit, and `digest` is set only after commit succeeds,
        // so a failure at any step leaves it unchanged.
        std::string result = out.nulFinishChecksum();
        file.commit();
        digest = std::move(result);
        return true;
    } catch (const ModelWriteError&) {
        throw;
    } catch (const std::runtime_error& error) {
        if (reason != nullptr) {
            *reason = error.what();
        }
        return false;
    }
}

}  // namespace vantorell
