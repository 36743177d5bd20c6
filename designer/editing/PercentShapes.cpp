/*
 * Fills the percent column of the measure values grid with one of eight shapes and balances it to
 * 1,000,000. nulShapeApply checks the selected measure, saves the grids, unlocks all rows and
 * hands the column to nulShapeWrite through ShapeRows, which numbers the data rows 1..n and clamps
 * every value written. Rising, falling and curving shapes come from dblLinearValueGet and
 * dblCurveValueGet. Peak and valley build one half with HalfCurve, balance it to 500,000, mirror
 * it and then balance the whole.
 */
#include "designer/editing/PercentShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/GridBalancing.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/ShareGroup.h"

namespace vantorell {
namespace {

enum class Shape { Level, Rising, Falling, CurvingUp, CurvingDown, Peak, Valley, Random };

std::int64_t intTrunc(double value) {
    return static_cast<std::int64_t>(std::trunc(value));
}

// The group's rows numbered 1..n, as the shapes count them.
class ShapeRows {
public:
    ShapeRows(EditorState& editors, int col)
        : editors_(editors),
          grid_(editors.sgdMeasureValues),
          col_(col),
          n_(editors.sgdMeasureValues.dataRowCount()) {}

    int n() const { return n_; }
    void set(int i, std::int64_t share) {
        // Clamping to 0 .. kFullShare keeps every written value a valid share, whatever the curve
        // gives.
        grid_.setCell(col_, row(i), std::to_string(std::clamp<std::int64_t>(share, 0, kFullShare)));
    }
    std::int64_t get(int i) const { return intMeasureValuesPercentGet(grid_, row(i)); }
    void balance(int first, int last, bool fromEnd, std::int64_t target) {
        nulGridMeasureValuesBalanceToNPercent(editors_, row(first), row(last), fromEnd, target);
    }

private:
    // Shape row 1 is the first data row; e.g. with one fixed row, shape row i is grid row i.
    int row(int i) const { return grid_.fixedRows() + i - 1; }

    EditorState& editors_;
    StringGrid& grid_;
    int col_;
    int n_;
};

// Each half rises along the curve towards the middle row (n / 2 rows of it; an odd group's
// middle row counts in both halves) and is balanced to 50 %.
struct HalfCurve {
    // For n = 5: odd, mid 2.5, level 200,000, top about 223,607 (half of 1,000,000 / √5) and count
    // 2; for n = 4: mid 2, level 250,000, top 500,000 and count 2.
    explicit HalfCurve(int n)
        : odd(n % 2 == 1),
          mid(static_cast<float>(n / 2 + (n % 2) * 0.5)),
          level(static_cast<float>(1e6 / n)),
          top(static_cast<float>(odd ? 1e6 / std::sqrt(n) / 2 : 1e6 / std::sqrt(n))),
          count(std::max(1, n / 2)) {}

    std::int64_t g(int i) const {
        return intTrunc(dblCurveValueGet(static_cast<float>(i), level, mid, top));
    }
    // At a = mid the curve reaches top, so this is twice the truncated top: about 447,212 for n =
    // 5, which is why an odd group's top is halved first.
    std::int64_t middle() const { return 2 * intTrunc(dblCurveValueGet(mid, level, mid, top)); }

    bool odd;
    float mid;
    float level;
    float top;
    int count;  // i = 1 .. count lie within mid, and 1 always
};

void nulPeakWrite(ShapeRows& rows) {
    const int n = rows.n();
    const HalfCurve half(n);
    for (int i = 1; i <= half.count; ++i) {
        rows.set(i, half.g(i));
    }
    if (half.odd) {
        const int middle = (n + 1) / 2;
        rows.set(middle, half.middle());
        rows.balance(1, middle, false, 500'000);
        // Doubling after the half is balanced makes the totals meet: rows 1..middle - 1 plus the
        // middle sum to 500,000, the mirror repeats those rows, so the group comes to twice
        // 500,000 before the final balancing.
        rows.set(middle, 2 * rows.get(middle));
    } else {
        rows.balance(1, n / 2, false, 500'000);
    }
    // For an odd group the mirror starts past the middle; e.g. n = 5 copies row 2 to row 4 and row
    // 1 to row 5.
    for (int k = n / 2 + 1 + (half.odd ? 1 : 0); k <= n; ++k) {
        rows.set(k, rows.get(n + 1 - k));
    }
    // Clamping and integer rounding can leave the group slightly off 1,000,000, so it is balanced
    // once more as a whole.
    rows.balance(1, n, false, 1'000'000);
}

void nulValleyWrite(ShapeRows& rows) {
    const int n = rows.n();
    const HalfCurve half(n);
    for (int i = 1; i <= half.count; ++i) {
        // The curve rises towards the last row; e.g. n = 5 fills rows 3 and 4 here, and row 5 then
        // gets the doubled top.
        rows.set(n / 2 + i, half.g(i));
    }
    if (half.odd) {
        const int middle = (n + 1) / 2;
        // The middle row is doubled after the half is balanced, so it enters with half its
        // value and stays the lowest.
        rows.set(middle, rows.get(middle) / 2);
        rows.set(n, half.middle());
        rows.balance(middle, n, false, 500'000);
        rows.set(middle, 2 * rows.get(middle));
        // Rounding in the balancing may still lift it a little above its neighbours; what
        // it gives up goes to the first row in the final balancing.
        if (middle < n && rows.get(middle) > rows.get(middle + 1)) {
            rows.set(middle, rows.get(middle + 1));
        }
    } else {
        rows.balance(n / 2 + 1, n, false, 500'000);
    }
    // Row 1 takes row n, row 2 takes row n - 1, and so on; an odd group's middle row is not
    // copied.
    for (int k = 1; k <= n / 2; ++k) {
        rows.set(k, rows.get(n + 1 - k));
    }
    rows.balance(1, n, false, 1'000'000);
}

void nulShapeWrite(EditorState& editors, ShapeRows& rows, Shape shape) {
    const int n = rows.n();
    const double level = 1e6 / n;
    const auto fn = static_cast<float>(n);
    const auto fLevel = static_cast<float>(level);
    const auto fTop = static_cast<float>(1e6 / std::sqrt(n));
    bool fromEnd = false;
    switch (shape) {
        case Shape::Level:
            for (int i = 1; i <= n; ++i) {
                // Rounded evenly, e.g. n = 3 gives 333,333 each, and the final balancing supplies
                // the missing 1.
                rows.set(i, std::llrint(level));
            }
            break;
        case Shape::Rising:
        case Shape::Falling:
            fromEnd = shape == Shape::Falling;
            for (int i = 1; i <= n; ++i) {
                // For n = 4 the line gives 125,000, 250,000, 375,000 and 500,000 (top being
                // 1,000,000 / √4), 1,250,000 in all, which the balancing takes back to 1,000,000;
                // Falling writes the same values in reverse row order.
                rows.set(fromEnd ? n + 1 - i : i,
                         intTrunc(dblLinearValueGet(static_cast<float>(i), fn, fTop)));
            }
            break;
        case Shape::CurvingUp:
        case Shape::CurvingDown:
            fromEnd = shape == Shape::CurvingDown;
            for (int i = 1; i <= n; ++i) {
                rows.set(fromEnd ? n + 1 - i : i,
                         intTrunc(dblCurveValueGet(static_cast<float>(i), fLevel, fn, fTop)));
            }
            break;
        case Shape::Random: {
            // Once the level rounds to 0 for very large groups, the bound is still kept at 1.
            const int bound = static_cast<int>(std::max<long long>(1, std::llrint(level)));
            for (int i = 1; i <= n; ++i) {
                rows.set(i, editors.randomNumber(bound) + 1);
            }
            break;
        }
        case Shape::Peak:
            nulPeakWrite(rows);
            // Peak and valley balance themselves, so they skip the shared balancing below.
            return;
        case Shape::Valley:
            nulValleyWrite(rows);
            return;
    }
    rows.balance(1, n, fromEnd, 1'000'000);
}

void nulShapeApply(EditorState& editors, Shape shape) {
    const StringGrid& measures = editors.sgdMeasures;
    // The shapes need a tree and measures with values, and the selected measure row must be
    // independent; otherwise nothing changes.
    if (!flgDimsCatsAndMeasuresHasValues(editors.tvwDimsCats, measures) ||
        intMeasuresGetTypeNumber(measures, measures.row()) != kMeasureTypeIndependent) {
        return;
    }
    nulGridsSaveValues(editors);
    // Every row is unlocked before writing, so the balancing may move each row of the group.
    tbnMeasureValuesUnlockAllClick(editors);
    const int col = intMeasureValuesPercentColumn(editors.sgdMeasureValues);
    // With no data rows n would be 0, and every shape divides by it.
    if (col < 0 || editors.sgdMeasureValues.dataRowCount() == 0) {
        return;
    }
    ShapeRows rows(editors, col);
    nulShapeWrite(editors, rows, shape);
    nulSgdMeasureValuesSave(editors, editors.flgMeasureValuesShowNegatives);
}

}  // namespace

double dblLinearValueGet(float a, float b, float c) {
    // The quotient c / b is formed in long double before it is scaled by a.
    return static_cast<double>(static_cast<long double>(c) / b * a);
}

double dblCurveValueGet(float a, float b, float c, float d) {
    const long double e2 = std::exp(2.0L);
    return static_cast<double>(b + (static_cast<long double>(d) - b) / e2 * std::exp(2.0L * a / c));
}

void tbnMeasureValuesLevelClick(EditorState& editors) {
    nulShapeApply(editors, Shape::Level);
}
void tbnMeasureValuesRisingClick(EditorState& editors) {
    nulShapeApply(editors, Shape::Rising);
}
void tbnMeasureValuesFallingClick(EditorState& editors) {
    nulShapeApply(editors, Shape::Falling);
}
void tbnMeasureValuesCurvingUpClick(EditorState& editors) {
    nulShapeApply(editors, Shape::CurvingUp);
}
void tbnMeasureValuesCurvingDownClick(EditorState& editors) {
    nulShapeApply(editors, Shape::CurvingDown);
}
void tbnMeasureValuesPeakClick(EditorState& editors) {
    nulShapeApply(editors, Shape::Peak);
}
void tbnMeasureValuesValleyClick(EditorState& editors) {
    nulShapeApply(editors, Shape::Valley);
}
void tbnMeasureValuesRandomClick(EditorState& editors) {
    nulShapeApply(editors, Shape::Random);
}

}  // namespace vantorell
