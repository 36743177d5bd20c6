/*
 * Fills the import dialog's two grids from the file being imported and from the current model, and
 * turns them back into the merge choices on Ok. The constructor gives both grids their headings
 * and sends their select-cell, edit-mask, click and list events to the cell handlers. FormShow
 * reads the file into arrImport and then fills the grids: one dimensions row per imported
 * dimension, with a new name and code proposed only where the current tree already holds them, and
 * one measures row per current measure. btnOkClick ends any open edit, reads the rows back and
 * checks the names, and only then stores the choices and sets flgOkPressed. result hands the model
 * over only when that flag is set.
 */
#include "designer/editing/importmeasures/ImportDialogState.h"

#include <charconv>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/EditorEnterKey.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"
#include "designer/editing/importmeasures/ImportDimsCatsCells.h"
#include "designer/editing/importmeasures/ImportMeasuresCells.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

constexpr int kColumnExtra = 23;  // pixels beside a column's widest text

// Resets a grid to one heading row, no fixed column and `columns` columns, clears it, and writes
// the headings into row 0. `headings` must hold at least `columns` texts. The in-place editor is
// switched off first so that no edit stays open over cells that are being cleared.
void nulHeadingsSet(StringGrid& grid, int columns, const char* const* headings) {
    grid.setEditorMode(false);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setColCount(columns);
    nulGridClear(grid);
    nulGridRowSet(grid, 0, 0, {headings, headings + columns});
}

constexpr long long kLastNumber = 1000000;

// The text made for the smallest n from 1 that `taken` does not hold (for 1000000 when all
// are), as strTreeCalcNextName and strTreeCalcNextCode find it over the dimensions.
template <class Make>
std::string strFirstFree(const std::unordered_set<std::string>& taken, Make make) {
    // Example: `taken` holds "Age 1" and "Age 2", so 1 and 2 are skipped and "Age 3" is returned.
    // The bound limits the search to 999999 lookups.
    long long n = 1;
    while (n < kLastNumber && taken.count(make(n)) != 0) {
        ++n;
    }
    return make(n);
}

// The current tree's dimension names and codes and every code it holds, found in one walk
// over the tree, so that the proposals cost no further walk whatever the number of imported
// dimensions.
class TreeValues {
public:
    // names_ and dimensionCodes_ come only from the chain of top-level siblings. codes_ comes from
    // the getNext walk, so a clash is found against any node that walk visits.
    explicit TreeValues(const NodeTree& tree) {
        for (const TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNextSibling()) {
            names_.insert(n->text());
            dimensionCodes_.insert(strNodeCode(*n));
        }
        for (const TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
            codes_.insert(strNodeCode(*n));
        }
    }

    // Empty unless a dimension of the tree has the name; then the name, a blank and the
    // smallest number that no dimension has in its name.
    std::string strProposedName(const std::string& name) const {
        // A name the tree lacks gives an empty proposal, and on Ok an empty new name means the
        // imported name is used. Example: the tree holds "Age" and "Age 1", so "Age" gives "Age
        // 2".
        if (names_.count(name) == 0) {
            return {};
        }
        const std::string base = name + " ";
        return strFirstFree(names_, [&base](long long n) { return base + std::to_string(n); });
    }
    // Empty unless a node of the tree has the code; then the code and the smallest number no
    // dimension has in its code.
    std::string strProposedCode(const std::string& code) const {
        // The clash test uses codes_, but the numbered replacement is searched among dimension
        // codes only.
        if (codes_.count(code) == 0) {
            return {};
        }
        return strFirstFree(dimensionCodes_,
                            [&code](long long n) { return strCodeNumbered(code, n); });
    }

private:
    std::unordered_set<std::string> names_;
    std::unordered_set<std::string> dimensionCodes_;
    std::unordered_set<std::string> codes_;
};

// `row` is shown as it is given, so each caller converts its position to the number the user sees.
// The "\r" characters break the message into lines.
void nulNameTakenReport(const std::string& importName, const std::string& name, int row,
                        const std::string& holder, const char* where) {
    showMessage(dialogCaption(MessageIcon::Error),
                "Sorry, the Import Dimension " + importName + " would be added as " + name +
                    ", \rwhich is already being used by row " + std::to_string(row) + " (i.e. " +
                    holder + ") \r" + where,
                MessageIcon::Error, kButtonCancel);
}

// Two dimensions of one name would make a weighting dimension ambiguous once saved: every
// included dimension needs a name that neither the tree nor another included one has.
bool flgDimensionNamesFree(const NodeTree& tree, const StringGrid& grid,
                           const TArrImportDimensionsTranslation& choices) {
    // Top-level names mapped to their nodes, so that a clash can report the node's position and
    // text.
    std::unordered_map<std::string, const TreeNode*> dimensions;
    for (const TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNextSibling()) {
        dimensions.emplace(n->text(), n);
    }
    // Each included name mapped to the first grid row that takes it.
    std::unordered_map<std::string, int> rows;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const TImportDimensionsTranslation& choice = choices[i];
        if (!choice.flgInclude) {
            continue;
        }
        // An empty new name means the imported name itself would be added.
        const std::string& name = !choice.strNewDimensionName.empty()
                                      ? choice.strNewDimensionName
                                      : choice.strImportDimensionName;
        // The choices were built one per data row, so index i is grid row fixedRows + i. For
        // example, with one heading row, i = 0 is row 1.
        const int row = grid.fixedRows() + static_cast<int>(i);
        if (const auto it = dimensions.find(name); it != dimensions.end()) {
            // absoluteIndex counts from 0, and the +1 makes it a position counted from 1 for the
            // message.
            nulNameTakenReport(choice.strImportDimensionName, name, it->second->absoluteIndex() + 1,
                               it->second->text(),
                               "in the current models Dimensions/Category Tree.");
            return false;
        }
        // emplace fails on a repeated name and keeps the earlier row. Example: rows 1 and 3 both
        // resolve to "Region", so at row 3 the message names row 1 and its import dimension. Only
        // the first clash is reported.
        if (const auto [it, added] = rows.emplace(name, row); !added) {
            nulNameTakenReport(choice.strImportDimensionName, name, it->second,
                               grid.cell(kImportDimension, it->second),
                               "in the Import Dimension/Category Grid.");
            return false;
        }
    }
    return true;
}

}  // namespace

// Examples: "" and "12a" give 0 because of invalid input or unread characters, "0" gives 0 because
// of the limit > 0 test, "12" gives 12, and "99999999999" is out of range and gives INT32_MAX.
// from_chars accepts no leading blank or '+'.
std::int32_t intCategoryLimitGet(const std::string& text) {
    std::int32_t limit = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (ec == std::errc::result_out_of_range) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return ec == std::errc() && end == text.data() + text.size() && limit > 0 ? limit : 0;
}

// The handlers capture `this`. The grids and the list are members, so they cannot outlive the
// state, and the deleted copy keeps a copy from holding handlers bound to another object.
ImportDialogState::ImportDialogState(EditorState& editorsIn) : editors(editorsIn) {
    nulHeadingsSet(sgdDimsCatsImport, kDimsCatsImportColumnCount, kDimsCatsImportHeadings.data());
    nulHeadingsSet(sgdMeasuresImport, kMeasuresImportColumnCount, kMeasuresImportHeadings.data());
    sgdDimsCatsImport.onSelectCell = [this](int col, int row) {
        return sgdDimsCatsImportSelectCell(*this, col, row);
    };
    sgdDimsCatsImport.onGetEditMask = [this](int col, int row) {
        return sgdDimsCatsImportGetEditMask(*this, col, row);
    };
    sgdMeasuresImport.onSelectCell = [this](int col, int row) {
        return sgdMeasuresImportSelectCell(*this, col, row);
    };
    sgdMeasuresImport.onGetEditMask = [this](int col, int row) {
        return sgdMeasuresImportGetEditMask(*this, col, row);
    };
    // The icons of the first columns follow the current row.
    sgdDimsCatsImport.onClick = [this] { sgdDimsCatsImport.refresh(); };
    sgdMeasuresImport.onClick = [this] { sgdMeasuresImport.refresh(); };
    cbxImportMeasures.onKeyDown = [this](int& key, ShiftState shift) {
        cbxImportMeasuresKeyDown(*this, key, shift);
    };
    cbxImportMeasures.onExit = [this] { cbxImportMeasuresExit(*this); };
}

// Everything is reset before the read, so a showing after a failed or cancelled one starts empty.
bool ImportDialogState::FormShow() {
    flgOkPressed = false;
    cbxImportMeasures.close();
    cbxImportMeasures.setVisible(false);
    arrImport.clear();
    arrImportDimensionsTranslation.clear();
    arrImportMeasuresTranslation.clear();
    bool read = false;
    std::string why;
    {
        // The busy cursor lives only for the read, so it is gone before any error message appears.
        // An exception becomes the message's reason instead of leaving FormShow.
        BusyCursor busy(editors);
        std::int32_t points = 0;
        try {
            read = flgReadFile(editors.strProgramFolder, strImportFile, "", "",
                               editors.intReaderWriterDebugFlags, true, points, arrImport, why);
        } catch (const std::exception& error) {
            why = error.what();
        }
    }
    if (!read) {
        // Nothing from a failed read is kept.
        arrImport.clear();
        std::string text =
            "Fatal error encountered while attempting to read file " + strImportFile + ".";
        if (!why.empty()) {
            text += "\r\r" + why;
        }
        showMessage(kImportFileCaption, text, MessageIcon::Error);
        return false;
    }

    BusyCursor busy(editors);
    StringGrid& dimensions = sgdDimsCatsImport;
    // Between beginUpdate and endUpdate the view gets one reset for all the rows instead of one
    // change per row.
    dimensions.beginUpdate();
    nulHeadingsSet(dimensions, kDimsCatsImportColumnCount, kDimsCatsImportHeadings.data());
    const TreeValues tree(editors.tvwDimsCats);
    for (const TDimensionRecord& d : arrImport.dimensions) {
        // Each row starts included, with the proposals (empty where there is no clash) and a limit
        // of "0", which intCategoryLimitGet reads as no limit.
        nulGridRowAdd(dimensions, {d.strName.str(), "True", tree.strProposedName(d.strName),
                                   tree.strProposedCode(d.strCode), "0"});
    }
    // Widths are set after the rows are filled, so each column fits its widest text plus
    // kColumnExtra pixels.
    nulGridColumnsWidthSet(dimensions, 0, dimensions.colCount() - 1, kColumnExtra);
    dimensions.endUpdate();
    // This move goes through onSelectCell. On the Include column that handler switches editing off
    // and records the cell's text.
    dimensions.setCurrentCell(kImportInclude, dimensions.fixedRows());

    StringGrid& measures = sgdMeasuresImport;
    measures.beginUpdate();
    nulHeadingsSet(measures, kMeasuresImportColumnCount, kMeasuresImportHeadings.data());
    const StringGrid& current = editors.sgdMeasures;
    // The current measures are read only when their grid holds data. Each Import Measure cell
    // starts blank, which Ok turns into -1.
    if (flgMeasuresHasValues(current)) {
        for (int r = current.fixedRows(); r < current.fixedRows() + current.dataRowCount(); ++r) {
            nulGridRowAdd(measures,
                          {current.cell(kMeasuresName, r), current.cell(kMeasuresType, r), ""});
        }
    }
    nulGridColumnsWidthSet(measures, 0, measures.colCount() - 1, kColumnExtra);
    measures.endUpdate();
    // The measures grid opens on the column the user fills in.
    measures.setCurrentCell(kImportMeasure, measures.fixedRows());
    return true;
}

bool ImportDialogState::btnOkClick() {
    // An open name or code edit is ended as if Enter were pressed, so it gets the same clash check
    // before the rows are read.
    nulGridEditEndByEnter(*this, sgdDimsCatsImport, sgdDimsCatsImportKeyPress);
    if (cbxImportMeasures.grid() != nullptr) {
        // While the list is laid over a cell, its exit handler runs before the measures are read.
        cbxImportMeasuresExit(*this);
    }
    const StringGrid& dimensions = sgdDimsCatsImport;
    TArrImportDimensionsTranslation chosenDimensions;
    for (int r = dimensions.fixedRows(); r < dimensions.fixedRows() + dimensions.dataRowCount();
         ++r) {
        // Include counts only when the text is exactly "True".
        chosenDimensions.push_back({dimensions.cell(kImportDimension, r),
                                    dimensions.cell(kImportInclude, r) == "True",
                                    dimensions.cell(kImportNewDimensionName, r),
                                    dimensions.cell(kImportNewDimensionCode, r),
                                    intCategoryLimitGet(dimensions.cell(kImportCategoryLimit, r))});
    }
    if (!flgDimensionNamesFree(editors.tvwDimsCats, dimensions, chosenDimensions)) {
        // Nothing is stored and flgOkPressed stays false (FormShow cleared it), so the dialog
        // stays open.
        return false;
    }
    const StringGrid& measures = sgdMeasuresImport;
    TArrImportMeasuresTranslation chosenMeasures;
    for (int r = measures.fixedRows(); r < measures.fixedRows() + measures.dataRowCount(); ++r) {
        const std::string& name = measures.cell(kImportMeasure, r);
        // A blank cell gives -1. Otherwise the row's choice is intMeasureIndexGetByName for that
        // name in the imported measures.
        chosenMeasures.push_back(name.empty() ? -1
                                              : intMeasureIndexGetByName(arrImport.measures, name));
    }
    // The choices are stored only after every check has passed.
    arrImportDimensionsTranslation = std::move(chosenDimensions);
    arrImportMeasuresTranslation = std::move(chosenMeasures);
    flgOkPressed = true;
    return true;
}

ImportDialogResult ImportDialogState::result() {
    ImportDialogResult r;
    r.confirmed = flgOkPressed;
    r.fileName = strImportFile;
    if (flgOkPressed) {
        // The model is moved out and then cleared, so the dialog keeps none of it, and a second
        // call hands over an empty model. The translations are copied and stay.
        r.model = std::move(arrImport);
        arrImport.clear();
        r.measures = arrImportMeasuresTranslation;
        r.dimensions = arrImportDimensionsTranslation;
    }
    return r;
}

}  // namespace vantorell
