/*
 * Checks a model's arrays before a save and throws ModelWriteError for the first record that could
 * not be written and read back as saved. The entry point runs four passes in a fixed order:
 * categories against dimensions, measures against measures and dimensions, value records against
 * all three arrays, and irregularity records against measures and dimensions. The loops compare
 * only indices and numbers. A message string is built only when a record is refused, and refusing
 * throws, which ends the whole check.
 */
#include "designer/model/WritableModel.h"

#include <string>
#include <vector>

#include "designer/model/RecordWriter.h"

namespace vantorell {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Takes a signed 64-bit index so a negative index is rejected before the cast to size_t, where -1
// would become a huge value.
bool inRange(std::int64_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Every refusal goes through here and never returns, so code after a refuse call runs only when
// its check passed.
[[noreturn]] void refuse(const std::string& what, const std::string& why) {
    throw ModelWriteError(what + " cannot be saved in a model file: " + why);
}

std::string categoryNamed(const TCategoryRecord& c) {
    return "The category " + quoted(c.strName.str());
}

// Run over every category and every value record of a model before each save: the checks
// only compare numbers, and a message is made only for the record refused.
void requireCategories(const TArrCategories& categories, const TArrDimensions& dimensions) {
    // Marks the dimensions that have already had a run of categories. Meeting such a dimension
    // again at the start of a new run means its categories are split, as in dimensions 0, 0, 1, 0.
    std::vector<bool> seen(dimensions.size(), false);
    for (std::size_t k = 0; k < categories.size(); ++k) {
        const TCategoryRecord& c = categories[k];
        const std::int32_t d = c.intParentDimensionIndex;
        if (!inRange(d, dimensions.size())) {
            refuse(categoryNamed(c),
                   "it belongs to the dimension number " + std::to_string(d) +
                       ", but the model's dimensions are numbered 0 to " +
                       std::to_string(static_cast<long long>(dimensions.size()) - 1) + ".");
        }
        // A category starts a run when it is first in the array or follows a category of another
        // dimension.
        const bool first = k == 0 || categories[k - 1].intParentDimensionIndex != d;
        // Indexing seen with d is in range here, because an out-of-range d was refused above.
        if (first && seen[static_cast<std::size_t>(d)]) {
            refuse(categoryNamed(c),
                   "the categories of the dimension " +
                       quoted(dimensions[static_cast<std::size_t>(d)].strName.str()) +
                       " do not lie together.");
        }
        seen[static_cast<std::size_t>(d)] = true;
        const std::int32_t level = c.bytLevelNumber;
        // The first category of a run may lie only at level 1; a later one may lie at most one
        // below its predecessor, so after level 2 the next may be at 1, 2 or 3.
        const std::int32_t highest = first ? 1 : categories[k - 1].bytLevelNumber + 1;
        // The depth limit is tested before the step rule, so a category that is too deep gets the
        // message naming the limit.
        if (level > kDeepestCategoryLevel) {
            refuse(categoryNamed(c),
                   "it lies at level " + std::to_string(level) + ", deeper than the " +
                       std::to_string(kDeepestCategoryLevel) + " levels a model holds.");
        }
        if (level < 1 || level > highest) {
            refuse(categoryNamed(c),
                   "it lies at level " + std::to_string(level) +
                       ", where categories lie at level 1 or more, each at most one level "
                       "below the category before it and the first of a dimension at "
                       "level 1.");
        }
    }
}

void requireMeasures(const TArrMeasures& measures, const TArrDimensions& dimensions) {
    for (const TMeasureRecord& m : measures) {
        const std::string what = "The measure " + quoted(m.strName.str());
        if (m.dblPosTotal < 0 || m.dblNegTotal < 0) {
            refuse(what,
                   "its totals are held as numbers not below 0, the negative total as its "
                   "size.");
        }
        // Only weighted measures, type 'W', refer to a source measure and a weighting dimension.
        // For other measures the global percentage is tested instead, and only when the
        // irregularity type is 0.
        if (m.chrType == 'W') {
            if (!inRange(m.intSourceMeasureIndex, measures.size())) {
                refuse(what, "its source measure, number " +
                                 std::to_string(m.intSourceMeasureIndex) +
                                 ", is not a measure of the model.");
            }
            if (!inRange(m.intWeightingDimensionIndex, dimensions.size())) {
                refuse(what, "its weighting dimension, number " +
                                 std::to_string(m.intWeightingDimensionIndex) +
                                 ", is not a dimension of the model.");
            }
        } else if (m.intIrregularityType == 0 && m.intGlobalPercent < 0) {
            refuse(what, "its global percentage " + std::to_string(m.intGlobalPercent) +
                             " is below 0, and a file reads a negative number there as the "
                             "start of a list of irregularities.");
        }
    }
}

void requireValues(const TArrMeasureValues& values, const TArrMeasures& measures,
                   const TArrCategories& categories, const TArrDimensions& dimensions) {
    // The dimension of each category, side by side: the category records are too large to
    // stay in the cache while millions of value records refer to them.
    std::vector<std::int32_t> dimensionOf(categories.size());
    for (std::size_t c = 0; c < categories.size(); ++c) {
        dimensionOf[c] = categories[c].intParentDimensionIndex;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TMeasureValueRecord& v = values[i];
        // A valid record costs four comparisons and no string. The dimension test reads the side
        // array, so the large category record is not touched.
        if (inRange(v.intMeasureIndex, measures.size()) &&
            inRange(v.intDimensionIndex, dimensions.size()) &&
            inRange(v.intCategoryIndex, categories.size()) &&
            dimensionOf[static_cast<std::size_t>(v.intCategoryIndex)] == v.intDimensionIndex) {
            continue;
        }
        // From here on the record is refused. The first failing index, in the order measure,
        // dimension, category, chooses the message. The final refuse covers both a category out of
        // range and a category of another dimension.
        const std::string what = "The value record number " + std::to_string(i);
        if (!inRange(v.intMeasureIndex, measures.size())) {
            refuse(what, "its measure, number " + std::to_string(v.intMeasureIndex) +
                             ", is not a measure of the model.");
        }
        if (!inRange(v.intDimensionIndex, dimensions.size())) {
            refuse(what, "its dimension, number " + std::to_string(v.intDimensionIndex) +
                             ", is not a dimension of the model.");
        }
        refuse(what, "its category, number " + std::to_string(v.intCategoryIndex) +
                         ", is not a category of its dimension.");
    }
}

void requireIrregularities(const TArrIrregularities& irregularities, const TArrMeasures& measures,
                           const TArrDimensions& dimensions) {
    for (std::size_t i = 0; i < irregularities.size(); ++i) {
        const TIrregularityRecord& r = irregularities[i];
        if (!inRange(r.intMeasureIndex, measures.size()) ||
            !inRange(r.intDimensionIndex, dimensions.size())) {
            refuse("The irregularity record number " + std::to_string(i),
                   "it refers to the measure number " + std::to_string(r.intMeasureIndex) +
                       " and the dimension number " + std::to_string(r.intDimensionIndex) +
                       ", which the model does not hold.");
        }
    }
}

}  // namespace

void requireWritableModel(const TArrIrregularities& irregularities, const TArrMeasureValues& values,
                          const TArrMeasures& measures, const TArrCategories& categories,
                          const TArrDimensions& dimensions) {
    // The passes run in this order, so when several records fail, the one reported comes from the
    // first failing pass.
    requireCategories(categories, dimensions);
    requireMeasures(measures, dimensions);
    requireValues(values, measures, categories, dimensions);
    requireIrregularities(irregularities, measures, dimensions);
}

}  // namespace vantorell
