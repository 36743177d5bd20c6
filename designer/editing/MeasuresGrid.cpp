/*
 * Reads and lays out the measures grid. It covers type lookups by column heading, which cells
 * apply to a row, filling lists from the grid or from the model's measure array, and setting up
 * the heading row. Type and irregularity type numbers are the positions of a cell's text in the
 * fixed lists, with -1 for anything not found, and the availability rules build on those numbers.
 * Record lookups by name scan from the end, so the last of duplicate names wins.
 */
#include "designer/editing/MeasuresGrid.h"

#include "designer/editing/grid/GridLookups.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"

namespace vantorell {
namespace {

template <std::size_t N>
int positionIn(const std::array<const char*, N>& items, const std::string& text) {
    for (std::size_t i = 0; i < N; ++i) {
        // The comparison is exact and case-sensitive, and the first matching position is returned.
        if (text == items[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <typename Records>
int lastIndexByName(const Records& records, const std::string& name) {
    // The scan runs backward, so with duplicate names the highest index is returned.
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        if (records[static_cast<std::size_t>(i)].strName.str() == name) {
            return i;
        }
    }
    return -1;
}

}  // namespace

int intMeasureIndexGetByName(const TArrMeasures& measures, const std::string& name) {
    return lastIndexByName(measures, name);
}

int intDimensionIndexGetByName(const TArrDimensions& dimensions, const std::string& name) {
    return lastIndexByName(dimensions, name);
}

void nulCbxFillListFromMeasureGrid(const StringGrid& sgdMeasures, const std::string& nameHeading,
                                   ComboBox& combo, int typeNumber, const std::string& typeHeading,
                                   const std::string& excludedName) {
    combo.clearItems();
    const int nameCol = intGridColumnIndexGetByHeading(sgdMeasures, nameHeading);
    // A heading that is not found, or an empty grid, leaves the list empty, since it was cleared
    // first.
    if (nameCol < 0 || !flgMeasuresHasValues(sgdMeasures)) {
        return;
    }
    for (int r = sgdMeasures.fixedRows(); r < sgdMeasures.rowCount(); ++r) {
        const std::string& name = sgdMeasures.cell(nameCol, r);
        if (name != excludedName &&
            intMeasuresGetTypeNumber(sgdMeasures, typeHeading, r) == typeNumber) {
            combo.addItem(name);
        }
    }
}

void nulCbxFillListFromMeasureArray(const TArrMeasures& measures, char type, ComboBox& combo) {
    combo.clearItems();
    for (const TMeasureRecord& m : measures) {
        if (m.chrType == type) {
            combo.addItem(m.strName.str());
        }
    }
}

bool flgMeasuresHasValues(const StringGrid& sgdMeasures) {
    return !flgGridIsEmpty(sgdMeasures);
}

std::string strMeasuresForText(const StringGrid& sgdMeasures, const std::string& nodeName) {
    // The current row of the grid is used, whichever row the caller is working on.
    return nodeName + " and " + sgdMeasures.cell(kMeasuresName, sgdMeasures.row());
}

int intMeasuresGetTypeNumber2(const std::string& text) {
    return positionIn(kMeasureTypeTexts, text);
}

int intMeasuresGetTypeNumber(const StringGrid& sgdMeasures, const std::string& typeHeading,
                             int row) {
    const int col = intGridColumnIndexGetByHeading(sgdMeasures, typeHeading);
    // A missing heading gives -1, the same as an unknown type text.
    return col < 0 ? -1 : intMeasuresGetTypeNumber2(sgdMeasures.cell(col, row));
}

int intMeasuresGetTypeNumber(const StringGrid& sgdMeasures, int row) {
    return intMeasuresGetTypeNumber2(sgdMeasures.cell(kMeasuresType, row));
}

int intMeasuresGetIrregTypeNumber(const StringGrid& sgdMeasures, int row) {
    // Rows that are not Independent have no irregularity type, so their text is never looked up.
    if (intMeasuresGetTypeNumber(sgdMeasures, row) != kMeasureTypeIndependent) {
        return -1;
    }
    return positionIn(kMeasureIrregTypeTexts, sgdMeasures.cell(kMeasuresIrregularityType, row));
}

bool flgMeasuresIsCellAvailable(const StringGrid& sgdMeasures, int col, int row) {
    switch (col) {
        case kMeasuresPosTotal:
        case kMeasuresNegTotal:
        case kMeasuresIrregularityType:
            return intMeasuresGetTypeNumber(sgdMeasures, row) == kMeasureTypeIndependent;
        case kMeasuresGlobalPercentage:
            // Only an Independent row with "Vary by Global Percentage" qualifies. Any other row
            // gets -1 and is unavailable.
            return intMeasuresGetIrregTypeNumber(sgdMeasures, row) == 0;
        case kMeasuresSourceMeasure:
        case kMeasuresWeightingDimension:
            // An unknown type (-1) also counts as not Independent, so such a row offers the source
            // and weighting cells.
            return intMeasuresGetTypeNumber(sgdMeasures, row) != kMeasureTypeIndependent;
        default:
            return true;
    }
}

std::string strMeasuresTypeTextGet(char type) {
    switch (type) {
        case 'I':
            return kMeasureTypeTexts[kMeasureTypeIndependent];
        case 'W':
            return kMeasureTypeTexts[kMeasureTypeWeighted];
        default:
            return {};
    }
}

std::string strMeasuresIrregTypeTextGet(int type) {
    // Negative numbers and numbers past the four items give the empty text instead of indexing out
    // of range.
    if (type < 0 || type >= static_cast<int>(kMeasureIrregTypeTexts.size())) {
        return {};
    }
    return kMeasureIrregTypeTexts[static_cast<std::size_t>(type)];
}

void nulSgdMeasuresHeadingsSet(StringGrid& sgdMeasures) {
    sgdMeasures.setFixedRows(1);
    // The fixed heading row needs a data row below it, so a grid of 0 or 1 rows grows to 2, while
    // larger grids keep their rows.
    if (sgdMeasures.rowCount() < 2) {
        sgdMeasures.setRowCount(2);
    }
    sgdMeasures.setColCount(kMeasuresColumnCount);
    sgdMeasures.setFixedCols(0);
    for (int c = 0; c < kMeasuresColumnCount; ++c) {
        sgdMeasures.setCell(c, 0, kMeasuresHeadings[static_cast<std::size_t>(c)]);
    }
    nulGridColumnsWidthSet(sgdMeasures, 0, kMeasuresColumnCount - 1, 20);
}

}  // namespace vantorell
