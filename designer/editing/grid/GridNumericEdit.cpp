/*
 * Opens and closes in-place numeric editing of the grid's current cell. Start saves the cell's
 * text into previousText, which the caller hands back to End or Cancel. Start and End both compute
 * optEditText, so End can tell when the editor still shows exactly what Start put there and
 * restore the saved text unchanged.
 */
#include "designer/editing/grid/GridNumericEdit.h"

#include <limits>
#include <optional>

#include "designer/editing/grid/ScaledDecimal.h"

namespace vantorell {

namespace {

// The text an edit of `cell` starts with when it keeps the cell's value; none when the cell
// holds no whole number, which is then edited as it stands.
std::optional<std::string> optEditText(const std::string& cell, std::int64_t scale) {
    const std::optional<std::int64_t> value =
        optScaledDecimal(cell, 1, std::numeric_limits<std::int64_t>::max());
    // A cell that already shows a fraction, such as 12.5, is edited as it stands, and so is any
    // text optScaledDecimal rejects.
    if (!value || cell.find('.') != std::string::npos || scale <= 0) {
        return std::nullopt;
    }
    return strScaledDecimal(*value, scale);
}

}  // namespace

void nulGridNumericEditStart(StringGrid& grid, bool replace, char32_t typed,
                             std::string& previousText, std::int64_t scale) {
    previousText = grid.cell(grid.col(), grid.row());
    // goEditing must be on first, because setEditorMode refuses to open without it.
    grid.includeOption(goEditing);
    if (replace) {
        const bool numeric = typed == U'-' || typed == U'.' || (typed >= U'0' && typed <= U'9');
        // Only ASCII characters pass the test, so the narrowing cast keeps them intact.
        grid.setCell(grid.col(), grid.row(),
                     numeric ? std::string(1, static_cast<char>(typed)) : std::string());
    } else if (const std::optional<std::string> text = optEditText(previousText, scale)) {
        grid.setCell(grid.col(), grid.row(), *text);
    }
    grid.setEditorMode(true);
}

NumericEditEnd nulGridNumericEditEnd(StringGrid& grid, std::int64_t scale, std::int64_t limit,
                                     const std::string& previousText) {
    if (!grid.editorMode()) {
        return NumericEditEnd::NotEditing;
    }
    grid.excludeOption(goEditing);
    grid.setEditorMode(false);
    const int col = grid.col();
    const int row = grid.row();
    const std::string& text = grid.cell(col, row);
    // An empty optional compares unequal to any text, so this only catches cells that started as
    // whole numbers.
    if (text == optEditText(previousText, scale)) {
        grid.setCell(col, row, previousText);
        return NumericEditEnd::Stored;
    }
    // optScaledDecimal rejects a text without digits, so these two are taken as 0 here; a lone "."
    // is still refused.
    const bool zero = text.empty() || text == "-";
    const std::optional<std::int64_t> value =
        zero ? std::optional<std::int64_t>(0) : optScaledDecimal(text, scale, limit);
    if (!value) {
        grid.setCell(col, row, previousText);
        return NumericEditEnd::Refused;
    }
    // Example: "12.5" at scale 10,000 is stored as "125000".
    grid.setCell(col, row, std::to_string(*value));
    return NumericEditEnd::Stored;
}

bool nulGridNumericEditCancel(StringGrid& grid, const std::string& previousText) {
    if (!grid.editorMode()) {
        return false;
    }
    grid.excludeOption(goEditing);
    grid.setEditorMode(false);
    grid.setCell(grid.col(), grid.row(), previousText);
    return true;
}

}  // namespace vantorell
