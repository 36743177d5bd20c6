/*
 * Computes the two point figures of a model: a minimum from the number of measures, and a
 * suggested figure that multiplies the leaf-category counts of the dimensions. The ModelArrays
 * overload only unpacks its arrays into the detailed one. intSuggestedPointsShown clamps the
 * 64-bit suggestion for a 32-bit field.
 */
#include "designer/model/SuggestedPoints.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "designer/model/CheckedIntegers.h"
#include "designer/model/DebugMessage.h"

namespace vantorell {
namespace {

constexpr std::int64_t kLargestFigure = std::numeric_limits<std::int64_t>::max();

// Gives the largest 64-bit value instead of a wrapped product; later multiplications by counts of
// 1 or more keep it there.
std::int64_t heldProduct(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kLargestFigure : product;
}

}  // namespace

std::int32_t intMinimumPoints(std::size_t measureCount, bool anyCategory) {
    const std::int32_t m = intCheckedCount(measureCount, "the minimum points");
    // For example, 3 measures with a category give 3 × 101 = 303; the checked helpers raise rather
    // than wrap.
    return intCheckedMultiply(m, anyCategory ? 101 : 100, "the minimum points");
}

bool flgGetSuggestedPoints(const TArrDimensions& /*dimensions*/, const TArrCategories& categories,
                           const TArrMeasures& measures,
                           const TArrIrregularities& /*irregularities*/,
                           const TArrMeasureValues& /*values*/, std::int32_t& minimumPoints,
                           std::int64_t& suggestedPoints, int debugMask) {
    minimumPoints = intMinimumPoints(measures.size(), !categories.empty());

    // Leaves by dimension, so that a dimension the array names twice still counts once.
    std::map<int, std::int64_t> leaves;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const TCategoryRecord& current = categories[i];
        // The last category has no successor, so it is always counted as a leaf.
        if (i + 1 < categories.size()) {
            const TCategoryRecord& next = categories[i + 1];
            if ((debugMask & kDebugLevels) != 0) {
                nulDebugMessage("Comparing current level " +
                                    std::to_string(current.bytLevelNumber) +
                                    " to next: " + std::to_string(next.bytLevelNumber) + " at " +
                                    std::to_string(i),
                                kDebugLevels, debugMask);
            }
            // A category is a parent only when the next one is deeper in the same dimension;
            // levels 1, 2, 2, 1 in one dimension make the first a parent and give three leaves.
            if (next.bytLevelNumber > current.bytLevelNumber &&
                next.intParentDimensionIndex == current.intParentDimensionIndex) {
                continue;  // a parent
            }
        }
        ++leaves[current.intParentDimensionIndex];
    }
    // A model without categories gives 0, not the empty product 1; dimensions with 3 and 4 leaves
    // give 12.
    std::int64_t product = leaves.empty() ? 0 : 1;
    for (const auto& [dimension, count] : leaves) {
        product = heldProduct(product, count);
    }
    suggestedPoints = product;
    return true;
}

bool flgGetSuggestedPoints(const ModelArrays& model, std::int32_t& minimumPoints,
                           std::int64_t& suggestedPoints, int debugMask) {
    return flgGetSuggestedPoints(model.dimensions, model.categories, model.measures,
                                 model.irregularities, model.values, minimumPoints, suggestedPoints,
                                 debugMask);
}

std::int32_t intSuggestedPointsShown(std::int64_t suggestedPoints) {
    // Anything above the 32-bit maximum, such as 5000000000, shows as 2147483647.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(suggestedPoints, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace vantorell
