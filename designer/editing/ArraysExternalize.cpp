// Externalize: the five model arrays built from the working copy. Every reference a model
// file needs is resolved first, so that a measure the file could not carry is refused before
// the arrays change.
#include <optional>

#include "designer/editing/ArraysConversion.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/model/NumberReading.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

// One measure row as the arrays take it, and how its values are gathered.
struct MeasurePlan {
    // The record that goes into the measures array as it stands.
    TMeasureRecord record;
    // The grid's type number for the row; a negative number means the measure gets no value
    // records.
    int type = -1;
    // Read from the grid even when its cell is unavailable; a value above 0 makes one irregularity
    // record per dimension node.
    int irregularityType = -1;
};

// Refusal of a cell the model cannot take.
std::nullopt_t refuse(const std::string& what, const std::string& measure, const std::string& text,
                      const std::string& why) {
    // Returning nullopt lets plan() refuse in a single `return refuse(...)`.
    showMessage("Error",
                "Sorry, the " + what + " of the measure " + measure + " (i.e. " + text + ") " + why,
                MessageIcon::Error);
    return std::nullopt;
}

// Refusal of a weighted measure whose reference names nothing it may name, most often
// because what it named was removed: the measure, and what to do.
std::nullopt_t refuseReference(const std::string& measure, const std::string& column,
                               const std::string& text, const std::string& expected,
                               const std::string& remedy) {
    // An empty reference is told as missing, and any other as naming the wrong thing. For example:
    // "Sorry, the Source Measure of the measure Cost (i.e. Price) is not an independent measure of
    // the model."
    const std::string what = text.empty()
                                 ? "Sorry, the measure " + measure + " has no " + column + "."
                                 : "Sorry, the " + column + " of the measure " + measure +
                                       " (i.e. " + text + ") is not " + expected + ".";
    showMessage("Error", what + "\r\r" + remedy, MessageIcon::Error);
    return std::nullopt;
}

// Checks one grid row at a time and turns it into a MeasurePlan. References are resolved against
// the dimension list built in this same call. It holds references, so it must not outlive the grid
// or that list.
class Planner {
public:
    Planner(const StringGrid& grid, const TArrDimensions& dimensions)
        : grid_(grid), dimensions_(dimensions) {}

    std::optional<MeasurePlan> plan(int row) {
        MeasurePlan p;
        TMeasureRecord& m = p.record;
        const std::string& name = grid_.cell(kMeasuresName, row);
        m.strName = name;
        m.strCode = grid_.cell(kMeasuresCode, row);
        const std::string& type = grid_.cell(kMeasuresType, row);
        // The type is the first character of the cell, or a space when the cell is empty.
        m.chrType = type.empty() ? ' ' : type.front();
        // Every number starts at 0, so a cell that is unavailable leaves 0 in the record.
        m.dblPosTotal = 0;
        m.dblNegTotal = 0;
        m.intIrregularityType = 0;
        m.intGlobalPercent = 0;
        m.intSourceMeasureIndex = 0;
        m.intWeightingDimensionIndex = 0;
        p.type = intMeasuresGetTypeNumber(grid_, row);
        p.irregularityType = intMeasuresGetIrregTypeNumber(grid_, row);

        if (available(kMeasuresPosTotal, row) &&
            !flgParseDouble(grid_.cell(kMeasuresPosTotal, row), m.dblPosTotal)) {
            return refuse("Pos. Total", name, grid_.cell(kMeasuresPosTotal, row),
                          "is not a number.");
        }
        if (available(kMeasuresNegTotal, row) &&
            !flgParseDouble(grid_.cell(kMeasuresNegTotal, row), m.dblNegTotal)) {
            return refuse("Neg. Total", name, grid_.cell(kMeasuresNegTotal, row),
                          "is not a number.");
        }
        if (available(kMeasuresIrregularityType, row)) {
            m.intIrregularityType = p.irregularityType;
        }
        if (available(kMeasuresGlobalPercentage, row) &&
            !flgParseInteger(grid_.cell(kMeasuresGlobalPercentage, row), m.intGlobalPercent)) {
            return refuse("Global Percentage", name, grid_.cell(kMeasuresGlobalPercentage, row),
                          "is not a whole number.");
        }
        if (available(kMeasuresSourceMeasure, row)) {
            const std::string& source = grid_.cell(kMeasuresSourceMeasure, row);
            // The source must be a measure row of this grid with an independent type. Its index
            // counts from the first data row: with 1 fixed row and the source found in row 3, the
            // index is 2. This is also its position in the measures array.
            const int found = intGridRowFindAll(grid_, kMeasuresName, source);
            if (found < 0 || intMeasuresGetTypeNumber(grid_, found) != kMeasureTypeIndependent) {
                return refuseReference(name, "Source Measure", source,
                                       "an independent measure of the model",
                                       "Choose an independent measure as its Source Measure.");
            }
            m.intSourceMeasureIndex = found - grid_.fixedRows();
        }
        if (available(kMeasuresWeightingDimension, row)) {
            const std::string& dimension = grid_.cell(kMeasuresWeightingDimension, row);
            // Looked up by name in the new dimensions; a negative index means no dimension has
            // that name.
            m.intWeightingDimensionIndex = intDimensionIndexGetByName(dimensions_, dimension);
            if (m.intWeightingDimensionIndex < 0) {
                return refuseReference(
                    name, "Weighting Dimension", dimension, "a dimension of the model",
                    "Choose one of the model's dimensions as its Weighting Dimension, or give "
                    "it another Type.");
            }
        }
        return p;
    }

private:
    // Which cells apply to a row is decided by flgMeasuresIsCellAvailable, not here.
    bool available(int col, int row) const { return flgMeasuresIsCellAvailable(grid_, col, row); }

    const StringGrid& grid_;
    const TArrDimensions& dimensions_;
};

// A tree node in pre-order, with the counters of the walk: the dimension it belongs to and,
// for a category, its index among all categories.
struct WalkStep {
    // The node itself; the walk keeps it so values and irregularities can be read from it later.
    const TreeNode* node;
    // Index into the new dimensions; for a category this is the dimension last met before it.
    int dimension;
    int category;  // -1 for a dimension
};

}  // namespace

// Works in three phases. First it walks the tree into new dimension and category lists. Then it
// plans every measure row; any refusal returns false before an output changes. Only then are the
// outputs replaced and the values gathered along the recorded walk.
bool nulExternalizeReaderWriterArrays(EditorState& editors, TArrDimensions& dimensions,
                                      TArrCategories& categories, std::string& checksum,
                                      const std::string& logCaption, const std::string& logFileName,
                                      TArrIrregularities& irregularities, TArrMeasureValues& values,
                                      TArrMeasures& measures, DigestTaking digestTaking) {
    // The busy cursor lasts until the function returns, on every path.
    BusyCursor busy(editors);
    const StringGrid& grid = editors.sgdMeasures;

    TArrDimensions newDimensions;
    TArrCategories newCategories;
    std::vector<WalkStep> walk;
    walk.reserve(static_cast<std::size_t>(editors.tvwDimsCats.count()));
    for (const TreeNode* n = editors.tvwDimsCats.getFirstNode(); n != nullptr; n = n->getNext()) {
        const int level = n->level();
        // Level 0 is a dimension; any deeper node is a category of the dimension last seen. For
        // example, the tree A, a1 (1), a2 (2), B, b1 (1) gives dimensions [A, B]. It gives
        // categories a1 (parent 0, level 1), a2 (parent 0, level 2) and b1 (parent 1, level 1),
        // with category indices 0, 1 and 2. A category met before any dimension gets parent -1.
        if (level == 0) {
            TDimensionRecord& d = newDimensions.emplace_back();
            d.strName = n->text();
            // A node without data gets an empty code.
            d.strCode = nodeData(*n) != nullptr ? nodeData(*n)->strCode : std::string();
            walk.push_back({n, static_cast<int>(newDimensions.size()) - 1, -1});
        } else {
            TCategoryRecord& c = newCategories.emplace_back();
            c.strName = n->text();
            c.strCode = nodeData(*n) != nullptr ? nodeData(*n)->strCode : std::string();
            c.bytLevelNumber = level;
            c.intParentDimensionIndex = static_cast<int>(newDimensions.size()) - 1;
            walk.push_back(
                {n, c.intParentDimensionIndex, static_cast<int>(newCategories.size()) - 1});
        }
    }

    std::vector<MeasurePlan> plans;
    // When flgMeasuresHasValues is false, no row is planned, and the measures, values and
    // irregularities arrays end up empty.
    if (flgMeasuresHasValues(grid)) {
        Planner planner(grid, newDimensions);
        for (int row = grid.fixedRows(); row < grid.rowCount(); ++row) {
            std::optional<MeasurePlan> plan = planner.plan(row);
            // The first refused row ends the whole externalize, so the caller's arrays stay as
            // they were.
            if (!plan) {
                return false;
            }
            plans.push_back(std::move(*plan));
        }
    }

    // Nothing below can refuse; from here the outputs are replaced.
    dimensions = std::move(newDimensions);
    categories = std::move(newCategories);
    measures.clear();
    values.clear();
    irregularities.clear();
    measures.reserve(plans.size());
    // Plans follow the grid's rows, so measure k is data row k. This is the same numbering as
    // intSourceMeasureIndex.
    for (const MeasurePlan& plan : plans) {
        measures.push_back(plan.record);
    }
    for (std::size_t m = 0; m < plans.size(); ++m) {
        const MeasurePlan& plan = plans[m];
        const int k = static_cast<int>(m);
        // A measure of unknown type keeps its record but gets no values or irregularities.
        if (plan.type < 0) {
            continue;
        }
        const bool independent = plan.type == kMeasureTypeIndependent;
        // An independent measure visits every dimension and category. For a weighted one, a
        // dimension node with categories is skipped as well.
        for (const WalkStep& step : walk) {
            // A weighted measure takes the leaves of its weighting dimension only.
            if (!independent && (step.dimension != plan.record.intWeightingDimensionIndex ||
                                 step.node->hasChildren())) {
                continue;
            }
            if (step.category < 0) {
                // Only measures with an irregularity type above 0 get one record per visited
                // dimension node.
                if (plan.irregularityType > 0) {
                    const TIrregularitiesWorksetItem* item = irregularityItem(*step.node, k);
                    const TIrregularitiesWorksetItem none;
                    // A node with no stored item still yields a record, filled with the default
                    // item's values.
                    const TIrregularitiesWorksetItem& w = item != nullptr ? *item : none;
                    irregularities.push_back({k, step.dimension, w.dblStandardIrregularity,
                                              w.dblInterFamilyIrregularity,
                                              w.intIrregularityFamilyNumber});
                }
                continue;
            }
            const TMeasureValuesWorksetItem* item = measureValueItem(*step.node, k);
            const TMeasureValuesWorksetItem none;
            const TMeasureValuesWorksetItem& w = item != nullptr ? *item : none;
            // One record per visited category. Independent measures fill the percentages and
            // weighted ones the ratios; the other fields keep the record's defaults.
            TMeasureValueRecord& v = values.emplace_back();
            v.intMeasureIndex = k;
            v.intDimensionIndex = step.dimension;
            v.intCategoryIndex = step.category;
            if (independent) {
                v.intPercentage = w.intPercentage;
                v.intNegPercentage = w.intNegPercentage;
            } else {
                v.dblMaximumRatio = w.dblMaximumRatio;
                v.dblAverageRatio = w.dblAverageRatio;
                v.dblMinimumRatio = w.dblMinimumRatio;
            }
        }
    }

    // The log shows the digest of what it lists, so with the log on it is taken here anyway.
    const bool logged = editors.intArrayDebugFlags > 0;
    // For example, with ByTheWrite and array debug flags of 0 the checksum stays empty; with flags
    // of 1 the digest is taken here.
    checksum =
        digestTaking == DigestTaking::Now || logged
            ? strChecksumGet(editors, dimensions, categories, irregularities, values, measures)
            : std::string();
    if (logged) {
        // The log file lies in the settings folder, under the given file name.
        nulArraysLogAppend(editors, editors.strSettingsFolder + logFileName, logCaption, dimensions,
                           checksum, irregularities, values, measures, categories);
    }
    return true;
}

}  // namespace vantorell
