/*
 * Round-trips model arrays through the protected model writer and reader, and compares two sets
 * field by field, giving gtest assertion results that name the first difference. writtenAndRead
 * takes the model by value, writes it to the named file in that file's own folder and reads it
 * back into the caller's arrays; sameModel is then applied to the pair. modelDigest calls the
 * writer only for the digest it fills.
 */
#include "tests/support/ModelCompare.h"

#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "platform/FileSystem.h"

namespace vantorell::test {

::testing::AssertionResult writtenAndRead(const std::string& file, ModelArrays model,
                                          ModelArrays& read) {
    // The writer and the reader take the folder and the file as separate arguments; the folder is
    // taken from the file's own path.
    const std::string folder = extractFilePath(file);
    std::string digest;
    // The digest the writer fills is not used here; only the success flag matters.
    if (!flgWriteFile(folder, file, "", "", 0, digest, true, true, true, model, 0)) {
        return ::testing::AssertionFailure() << file << " was not written";
    }
    // The point count the reader returns is ignored, and reason carries the reader's message into
    // the failure.
    std::int32_t points = 0;
    std::string reason;
    if (!flgReadFile(folder, file, "", "", 0, false, points, read, reason)) {
        return ::testing::AssertionFailure() << reason;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameModel(const ModelArrays& a, const ModelArrays& b) {
    // Sizes are checked first so the loops below can index both sets with the same i. Any size
    // mismatch fails without saying which array differs.
    if (a.dimensions.size() != b.dimensions.size() || a.categories.size() != b.categories.size() ||
        a.measures.size() != b.measures.size() || a.values.size() != b.values.size() ||
        a.irregularities.size() != b.irregularities.size()) {
        return ::testing::AssertionFailure() << "array sizes differ";
    }
    // Records are compared position by position, so the same records in another order count as
    // different. Doubles are compared exactly, with no tolerance.
    for (std::size_t i = 0; i < a.dimensions.size(); ++i) {
        const TDimensionRecord& x = a.dimensions[i];
        const TDimensionRecord& y = b.dimensions[i];
        if (x.strName != y.strName || x.strCode != y.strCode || x.strFileId != y.strFileId ||
            x.intCategoryCount != y.intCategoryCount ||
            x.intFirstCategoryIndex != y.intFirstCategoryIndex ||
            x.intLeafCount != y.intLeafCount || x.intLeafBase != y.intLeafBase) {
            return ::testing::AssertionFailure() << "dimension " << i << " differs";
        }
    }
    for (std::size_t i = 0; i < a.categories.size(); ++i) {
        const TCategoryRecord& x = a.categories[i];
        const TCategoryRecord& y = b.categories[i];
        if (x.strName != y.strName || x.strCode != y.strCode || x.strFileId != y.strFileId ||
            x.bytLevelNumber != y.bytLevelNumber ||
            x.intParentDimensionIndex != y.intParentDimensionIndex ||
            x.intLeafNumber != y.intLeafNumber) {
            return ::testing::AssertionFailure()
                   << "category " << i << " differs: \"" << x.strName.str() << "\" / \""
                   << y.strName.str() << "\"";
        }
    }
    // Fields not named in these conditions play no part in the comparison.
    for (std::size_t i = 0; i < a.measures.size(); ++i) {
        const TMeasureRecord& x = a.measures[i];
        const TMeasureRecord& y = b.measures[i];
        if (x.strName != y.strName || x.strCode != y.strCode || x.strFileId != y.strFileId ||
            x.chrType != y.chrType || x.dblPosTotal != y.dblPosTotal ||
            x.dblNegTotal != y.dblNegTotal || x.intIrregularityType != y.intIrregularityType ||
            x.intGlobalPercent != y.intGlobalPercent ||
            x.intSourceMeasureIndex != y.intSourceMeasureIndex ||
            x.intWeightingDimensionIndex != y.intWeightingDimensionIndex ||
            x.intFirstValueIndex != y.intFirstValueIndex) {
            return ::testing::AssertionFailure() << "measure " << i << " differs";
        }
    }
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const TMeasureValueRecord& x = a.values[i];
        const TMeasureValueRecord& y = b.values[i];
        if (x.intMeasureIndex != y.intMeasureIndex || x.intDimensionIndex != y.intDimensionIndex ||
            x.intCategoryIndex != y.intCategoryIndex || x.intPercentage != y.intPercentage ||
            x.intNegPercentage != y.intNegPercentage || x.dblMinimumRatio != y.dblMinimumRatio ||
            x.dblMaximumRatio != y.dblMaximumRatio || x.dblAverageRatio != y.dblAverageRatio) {
            // Only the share fields appear in the message, even when the ratios are what differ.
            return ::testing::AssertionFailure()
                   << "value " << i << " differs: shares " << x.intPercentage << "/"
                   << x.intNegPercentage << " read as " << y.intPercentage << "/"
                   << y.intNegPercentage;
        }
    }
    for (std::size_t i = 0; i < a.irregularities.size(); ++i) {
        const TIrregularityRecord& x = a.irregularities[i];
        const TIrregularityRecord& y = b.irregularities[i];
        if (x.intMeasureIndex != y.intMeasureIndex || x.intDimensionIndex != y.intDimensionIndex ||
            x.dblStandardIrregularity != y.dblStandardIrregularity ||
            x.dblInterFamilyIrregularity != y.dblInterFamilyIrregularity ||
            x.intIrregularityFamilyNumber != y.intIrregularityFamilyNumber) {
            return ::testing::AssertionFailure() << "irregularity " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// The model is a copy, so nothing the writer does to its arrays reaches the caller. A writer
// failure is only recorded by EXPECT_TRUE, and the digest is returned either way.
std::string modelDigest(ModelArrays model, int requestedPoints) {
    std::string digest;
    EXPECT_TRUE(flgWriteFile("/nonexistent/", "", "", "", 0, digest, true, false, true, model,
                             requestedPoints));
    return digest;
}

}  // namespace vantorell::test
