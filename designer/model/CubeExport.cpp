/*
 * Parses a cube export's text into dimension names, measure names and columns, a totals row and a
 * flat table of measure values. The first four lines are heading: the third holds the dimension
 * names and the fourth the column headings. The fifth line holds the totals and each later
 * non-blank line a data row, whose label may run over several lines.
 */
#include "designer/model/CubeExport.h"

#include "common/TrimBlanks.h"
#include "designer/model/NumberReading.h"
#include "designer/model/TextFields.h"

namespace vantorell {
namespace {

// A row's label ends in a double quote followed by a comma.
bool labelEnds(std::string_view line) {
    return line.find("\",") != std::string_view::npos;
}

// The values of a row line, measure m (from 0) into out[m].
void rowValues(std::string_view line, const std::vector<std::size_t>& columns, TArrString& fields,
               std::string& rest, double* out) {
    strAfterQuotedComma(line, rest);
    int count = 0;
    nulSplitCsvLine(rest, fields, count);
    for (std::size_t m = 0; m < columns.size(); ++m) {
        const std::size_t column = columns[m];
        double v = 0.0;
        // A column beyond the line's fields, or a value that does not parse, counts as 0.
        if (column <= static_cast<std::size_t>(count) && flgParseDouble(fields[column], v)) {
            out[m] = v;
        } else {
            out[m] = 0.0;
        }
    }
}

}  // namespace

TCubeExport cubeExportRead(const std::string& text, const std::string& measuresDimensionName,
                           const TCubeExport* first) {
    TCubeExport result;
    TextLines lines(text);
    std::string_view line;
    std::string_view head[4];
    for (std::string_view& h : head) {
        if (!lines.next(h)) {
            h = {};
        }
    }

    std::string_view names = trimBlanks(head[2]);
    if (!names.empty() && names.front() == '"') {
        names.remove_prefix(1);
    }
    if (!names.empty() && names.back() == '"') {
        names.remove_suffix(1);
    }
    // A line without commas still yields one name, which is empty when the line is.
    for (std::size_t start = 0;;) {
        const std::size_t comma = names.find(',', start);
        result.dimensionNames.emplace_back(names.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }

    TArrString fields;
    int count = 0;
    if (first == nullptr) {
        // The heading line starts with the label's column.
        nulSplitCsvLine("x" + std::string(head[3]), fields, count);
        // Rows lose their label before splitting, so heading field i matches value field i - 1.
        // Empty headings and the measures dimension's own column are not measures.
        for (int i = 2; i <= count; ++i) {
            if (!fields[i].empty() && fields[i] != measuresDimensionName) {
                result.measureNames.push_back(fields[i]);
                result.measureColumns.push_back(static_cast<std::size_t>(i - 1));
            }
        }
    } else {
        // A later export reuses the first export's measure layout, and its own heading line is not
        // read.
        result.measureNames = first->measureNames;
        result.measureColumns = first->measureColumns;
    }
    const std::vector<std::size_t>& columns = result.measureColumns;
    const std::size_t m = columns.size();
    result.measureCount = m;

    std::string rest;
    if (lines.next(line)) {
        result.totalLine = std::string(line);
        result.totals.resize(m);
        rowValues(line, columns, fields, rest, result.totals.data());
    } else {
        result.totals.assign(m, 0.0);
    }
    std::string joined;
    while (lines.next(line)) {
        if (trimBlanks(line).empty()) {
            continue;
        }
        if (!labelEnds(line)) {
            joined = line;
            // Lines are appended until the label's closing quote and comma appear; if the text
            // ends first, the row is taken as it stands.
            while (!labelEnds(joined) && lines.next(line)) {
                joined += line;
            }
            line = joined;
        }
        // Each row adds m values, so row r's measure k sits at r * m + k.
        result.values.resize(result.values.size() + m);
        rowValues(line, columns, fields, rest, result.values.data() + result.values.size() - m);
        ++result.rowCount;
    }
    return result;
}

}  // namespace vantorell
