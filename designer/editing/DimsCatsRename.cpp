/*
 * Checks and applies the in-place edits of node names and codes. Each check runs in the same
 * order: blank test, cut to the byte limit, the unchanged case, the model-text rules, then the
 * duplicate search. A refusal writes the node's current value back into the caller's text and
 * shows a message box. An accepted name is passed on to the measure-value panels and the
 * weighting-dimension cells, while an accepted code is stored straight into the node's data.
 */
#include "designer/editing/DimsCatsRename.h"

#include "common/ShortString.h"
#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/model/SmallRoutines.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

void sorry(const std::string& text) {
    showMessage("Error", text, MessageIcon::Error);
}

// The emptiness test: nothing but blanks, tabs and non-breaking spaces.
bool flgBlank(const std::string& text) {
    return strBlanksNormalize(text).empty();
}

}  // namespace

std::string strValueUsedMessage(const std::string& text, int row, const std::string& name) {
    return "Sorry, the value entered (i.e. " + text + "), \ris already being used by row " +
           std::to_string(row) + " (i.e. " + name + ").";
}

std::string strDimsCatsDuplicateMessage(const std::string& text, const TreeNode& holder) {
    // The row is the node's absolute index plus one, so the tree's first node reads as row 1.
    return strValueUsedMessage(text, holder.absoluteIndex() + 1, holder.text());
}

std::string strModelTextRefusal(const std::string& text, bool code) {
    const char* what = code ? "code" : "name";
    // A line break is tested first, so a text with both a break and a leading "<" gets the
    // line-break message.
    if (text.find_first_of("\r\n") != std::string::npos) {
        return std::string("Sorry, a ") + what + " cannot hold a line break.";
    }
    if (!text.empty() && text.front() == '<') {
        return std::string("Sorry, a ") + what + " cannot begin with \"<\".";
    }
    if (!code && text == "*") {
        return "Sorry, a name cannot be \"*\" alone.";
    }
    return {};
}

std::string strDimsCatsNameRefusal(const std::string& name) {
    if (std::string refusal = strModelTextRefusal(name, false); !refusal.empty()) {
        return refusal;
    }
    // Only names are refused for a leading ">"; codes go through the shared rules alone.
    if (!name.empty() && name.front() == '>') {
        return "Sorry, a name cannot begin with \">\".";
    }
    return {};
}

std::string strDimsCatsCodeRefusal(const std::string& code) {
    return strModelTextRefusal(code, true);
}

std::string strDimsCatsLeafRefusal(const TreeNode& node) {
    // An empty name yields no refusal here.
    if (node.text().empty() || node.text().front() != '>') {
        return {};
    }
    return "Sorry, the item (i.e. " + node.text() +
           ") cannot be left without subcategories: \ra category without subcategories cannot "
           "have a name that begins with \">\". Rename it first.";
}

TreeNode* tneDimsCatsSiblingNamed(TreeNode& firstSibling, const std::string& name,
                                  const TreeNode* skipped) {
    // Only siblings from firstSibling onward are searched, so the caller passes the group's first
    // node; skipped keeps a node from matching its own name.
    for (TreeNode* n = &firstSibling; n != nullptr; n = n->getNextSibling()) {
        if (n != skipped && n->text() == name) {
            return n;
        }
    }
    return nullptr;
}

bool flgDimsCatsValidateNode(TreeNode& node, std::string& text) {
    if (flgBlank(text)) {
        text = node.text();
        sorry(kValueRequiredMessage);
        return false;
    }
    // Cutting before the comparison means an over-long entry whose first 80 bytes equal the
    // current name counts as unchanged.
    text = cutUtf8(text, kNameLimit);
    // An unchanged name skips the refusal rules, so a ">" name read from a file can be kept.
    if (text == node.text()) {
        return true;  // nothing changes, whatever the name came from
    }
    if (const std::string refusal = strDimsCatsNameRefusal(text); !refusal.empty()) {
        text = node.text();
        sorry(refusal);
        return false;
    }
    if (const TreeNode* other = tneTreeIsValueUnique(node, text, 0, true)) {
        // The message is built before text is reset, because it quotes the refused text.
        const std::string message = strDimsCatsDuplicateMessage(text, *other);
        text = node.text();
        sorry(message);
        return false;
    }
    return true;
}

void tvwDimsCatsEdited(EditorState& editors, TreeNode& node, std::string& text) {
    if (!flgDimsCatsValidateNode(node, text) || text == node.text()) {
        return;
    }
    // Both calls run while the node still has its old name, since they find the cells to change by
    // node.text().
    nulMeasureValuesAndIrregularitiesNodeRenamed(editors, node, text);
    nulWeightingDimensionReplace(editors, node, text);
}

void nulWeightingDimensionReplace(EditorState& editors, const TreeNode& node,
                                  const std::string& replacement) {
    // Only a dimension can be a weighting dimension: a category that shares a dimension's
    // name leaves the measures alone.
    if (node.level() == 0) {
        StringGrid& measures = editors.sgdMeasures;
        // Only the weighting-dimension column is searched, from the first non-fixed row to the
        // last row.
        nulGridCellsReplace(measures, kMeasuresWeightingDimension, kMeasuresWeightingDimension,
                            measures.fixedRows(), measures.rowCount() - 1, node.text(),
                            replacement);
    }
}

void lvwDimsCatsEdited(EditorState& editors, TreeNode& node, std::string& text) {
    TDimsCatsData* data = nodeData(node);
    if (data == nullptr) {
        return;
    }
    // A copy, because data->strCode is overwritten below.
    const std::string caption = data->strCode;
    if (flgBlank(text)) {
        text = caption;
        sorry(kValueRequiredMessage);
    } else if (text = cutUtf8(text, kCodeLimit); text != caption) {
        if (const std::string refusal = strDimsCatsCodeRefusal(text); !refusal.empty()) {
            text = caption;
            sorry(refusal);
        } else if (const TreeNode* other = tneTreeIsValueUnique(node, text, 1, true)) {
            const std::string message = strDimsCatsDuplicateMessage(text, *other);
            text = caption;
            sorry(message);
        }
    }
    // Stored on every path: a refused or blank entry has already been set back to the old code, so
    // storing it changes nothing.
    data->strCode = text;
    nulDimsCatsDisplayCodes(editors);
}

}  // namespace vantorell
