// List file into a plain model file.
#include <algorithm>
#include <string_view>

#include "designer/model/ListConversion.h"
#include "designer/model/ListConversionItems.h"
#include "designer/model/ModelNumbers.h"
#include "designer/model/TextFields.h"
#include "platform/FileSystem.h"

namespace vantorell {
namespace {

// Builds the whole model file in memory, every line ended by "\r\n", so nothing reaches the disk
// until the text is complete.
class ModelText {
public:
    explicit ModelText(const ListContents& list) {
        // Each item takes its name, code and identifier, and a leaf one value per measure.
        std::size_t bytes = 64;
        for (const ListItem& item : list.items) {
            bytes += item.name.size() + item.code.size() + 40;
        }
        // Adds half the item estimate again for each measure (at least one), for the value lines;
        // e.g. 100 bytes and 3 measures reserve 100 + 150 = 250 bytes.
        text_.reserve(bytes + bytes / 2 * std::max<std::size_t>(1, list.measures.size()));
    }

    void line(std::string_view text) {
        text_.append(text);
        text_.append("\r\n");
    }
    // An identifier line is the kind letter followed by the number, e.g. 'C' and 12 give "C12".
    void line(char kind, std::size_t ordinal) {
        text_ += kind;
        line(integerText(static_cast<long long>(ordinal)).view());
    }
    // Name, code and identifier; a parent's name follows ">".
    void record(std::string_view name, std::string_view code, char kind, std::size_t ordinal,
                bool parent = false) {
        // The ">" is appended before line(name), so it ends up on the name's own line.
        if (parent) {
            text_ += '>';
        }
        line(name);
        line(code);
        line(kind, ordinal);
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

void writeMeasures(const ListContents& list, ModelText& out) {
    out.line("MEAS");
    if (list.measures.empty()) {
        // With no measures, a dummy measure stands in, and writePercentages writes a single block
        // for it.
        out.record("Dummy", "DUM", 'M', 1);
    }
    for (std::size_t i = 0; i < list.measures.size(); ++i) {
        out.record(list.measures[i], list.measureCodes[i], 'M', i + 1);
    }
    out.line("*");
}

void writeDimensions(const ListContents& list, ModelText& out) {
    out.line("DIM");
    if (!list.dimensionsFromFile()) {
        out.record(list.titleName, list.titleCode, 'D', 1);
    } else {
        // Counting top-level items in file order gives the same D numbers that writeCategories and
        // writePercentages assign to them.
        std::size_t l = 0;
        for (const ListItem& item : list.items) {
            if (item.depth == 0) {
                out.record(item.name, item.modelCode, 'D', ++l);
            }
        }
    }
    out.line("*");
}

// Groups closed between an item and the next one at `depth`.
std::size_t closings(const ListItem& before, int depth) {
    // A parent's group is still open when the next item comes, so it counts one level deeper; e.g.
    // a parent at depth 1 followed by an item at depth 0 gives 1 + 1 - 0 = 2 closings.
    return static_cast<std::size_t>(before.depth + (before.parent ? 1 : 0) - depth);
}

// Each "*" closes one level; under "$$" the closing of a top-level item's group closes its
// dimension.
void writeCategories(const ListContents& list, ModelText& out) {
    const bool fromFile = list.dimensionsFromFile();
    out.line("CAT");
    if (!fromFile) {
        // Without "$$" all categories belong to the single dimension D1.
        out.line('D', 1);
    }
    std::size_t j = 0;
    std::size_t k = 0;
    std::size_t l = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const ListItem& item = list.items[i];
        if (i > 0) {
            for (std::size_t n = closings(list.items[i - 1], item.depth); n > 0; --n) {
                out.line("*");
            }
        }
        if (fromFile && item.depth == 0) {
            // Under "$$" a top-level item writes only its dimension's identifier, and j and k skip
            // it, so the C and H numbers match the made codes counted in cutTexts.
            out.line('D', ++l);
        } else if (item.parent) {
            ++k;
            out.record(item.name, item.modelCode, 'H', k, true);
        } else {
            ++j;
            out.record(item.name, item.modelCode, 'C', j);
        }
    }
    // Closes every group still open after the last item; under "$$" this includes the last
    // dimension's group.
    for (std::size_t n = closings(list.items.back(), 0); n > 0; --n) {
        out.line("*");
    }
    // Closes D1; the final star ends the section.
    if (!fromFile) {
        out.line("*");
    }
    out.line("*");
}

// One independent block per measure (the dummy's with "1" for every leaf): total 100, global
// percentage 10, then every dimension's leaves with their values.
void writePercentages(const ListContents& list, ModelText& out) {
    const bool fromFile = list.dimensionsFromFile();
    out.line("PER");
    const std::size_t measures = list.measures.empty() ? 1 : list.measures.size();
    for (std::size_t m = 0; m < measures; ++m) {
        out.line('M', m + 1);
        // Only the blocks after the first are marked "IND".
        if (m > 0) {
            out.line("IND");
        }
        out.line("100");
        out.line("10");
        if (!fromFile) {
            out.line('D', 1);
        }
        std::size_t j = 0;
        std::size_t l = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const ListItem& item = list.items[i];
            if (fromFile && item.depth == 0) {
                // A star ends the previous dimension's leaves before the next dimension starts.
                if (l > 0) {
                    out.line("*");
                }
                out.line('D', ++l);
            } else if (!item.parent) {
                out.line('C', ++j);
                out.line(list.measures.empty() ? std::string_view("1")
                                               : floatText(list.value(i, m)).view());
            }
        }
        // The first star closes the last dimension's leaves, the second closes this measure's
        // block.
        out.line("*");
        out.line("*");
    }
    out.line("*");
}

}  // namespace

void nulConvertListToModel(const std::string& listFile, const std::string& modelFile) {
    ListContents list;
    // The list is read and checked whole before any output, and the file is written only at the
    // end, so an error leaves modelFile untouched.
    readListFile(listFile, list);
    ModelText out(list);
    out.line("VT0200");
    writeMeasures(list, out);
    writeDimensions(list, out);
    writeCategories(list, out);
    writePercentages(list, out);
    out.line("OUT");
    out.line("4096");
    out.line("END");
    writeFileAtomically(modelFile, out.text());
}

}  // namespace vantorell
