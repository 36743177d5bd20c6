/*
 * Turns the outcome of ending a numeric grid edit into true or false, and tells the user when the
 * typed text was refused.
 */
#include "designer/editing/NumericCommit.h"

#include "designer/editing/grid/GridNumericEdit.h"
#include "platform/MessageService.h"

namespace vantorell {

std::string strNotANumberMessage(const std::string& text) {
    return "Sorry, the value entered (i.e. " + text + ") is not a number.";
}

bool flgGridNumericEditCommit(StringGrid& grid, std::int64_t scale, std::int64_t limit,
                              const std::string& previousText) {
    // The typed text is read before the edit ends, because a refused edit puts the previous text
    // back and the message must quote what was typed.
    const std::string typed = grid.cell(grid.col(), grid.row());
    switch (nulGridNumericEditEnd(grid, scale, limit, previousText)) {
        case NumericEditEnd::Stored:
            return true;
        case NumericEditEnd::Refused:
            showMessage("Error", strNotANumberMessage(typed), MessageIcon::Error);
            return false;
        case NumericEditEnd::NotEditing:
            break;
    }
    return false;
}

}  // namespace vantorell
