/*
 * Renders the five model arrays as one fixed-column text dump and appends it to a file.
 * strArraysLogText writes a header with the caption and the logged time. It then writes a section
 * per array, each a line of column heads followed by one line per record with its index, and ends
 * with the checksum. Every line is built by a Line object, whose pieces are padded to their
 * widths, and nulArraysLogWrite appends the finished text in a single call.
 */
#include "designer/editing/ArraysLog.h"

#include <charconv>
#include <cstdio>

#include "designer/model/rtnFiles.h"

namespace vantorell {
namespace {

// The pieces of a line follow printf-like patterns ("%25s", "%4d", "%10.2f"): right-aligned
// in their width, "." as the decimal separator whatever the locale.
class Line {
public:
    // Appends to out as pieces are added. The destructor ends the line with CRLF, so a temporary
    // Line(out) chain ends its line at the end of the full expression.
    explicit Line(std::string& out) : out_(out) {}
    ~Line() { out_ += "\r\n"; }
    // Not copyable, so each line gets its CRLF once.
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& text(std::string_view s, std::size_t width, const char* tail) {
        // Pads on the left only, and text wider than width is written whole, never cut. Example:
        // "ab" at width 4 with tail ", " gives "  ab, ".
        if (s.size() < width) {
            out_.append(width - s.size(), ' ');
        }
        out_ += s;
        out_ += tail;
        return *this;
    }
    Line& integer(long long value, std::size_t width, const char* tail) {
        return text(std::to_string(value), width, tail);
    }
    // std::to_chars writes "." whatever the locale, and a failed conversion becomes "?". Example:
    // 3.14159 with 2 decimals at width 10 gives six spaces, then "3.14".
    Line& fixed(double value, int decimals, std::size_t width, const char* tail) {
        char buffer[400];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                             std::chars_format::fixed, decimals);
        return text(ec == std::errc()
                        ? std::string_view(buffer, static_cast<std::size_t>(end - buffer))
                        : std::string_view("?"),
                    width, tail);
    }

private:
    std::string& out_;
};

// Width 0 adds no padding, so the text is written as given, as a whole line.
void line(std::string& out, std::string_view text) {
    Line(out).text(text, 0, "");
}

// A column's head, in the column's width, and what follows it.
struct ColumnHead {
    std::string_view text;
    std::size_t width;
    const char* tail;
};

// The line of a section's column heads.
void columnHeads(std::string& out, std::initializer_list<ColumnHead> heads) {
    // One Line for all heads, so they share one line.
    Line line(out);
    for (const ColumnHead& head : heads) {
        line.text(head.text, head.width, head.tail);
    }
}

std::string loggedText(const std::tm& t) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 0 to 11 falls back to the first, so the table is never read out of range.
    // tm_year counts from 1900.
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Logged: %04d-%s-%02d @ %02d:%02d:%02d", t.tm_year + 1900,
                  months[month], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

}  // namespace

std::string strArraysLogText(const std::string& caption, const std::tm& logged,
                             const TArrDimensions& dimensions, const std::string& checksum,
                             const TArrIrregularities& irregularities,
                             const TArrMeasureValues& values, const TArrMeasures& measures,
                             const TArrCategories& categories) {
    std::string out;
    // An estimate of capacity only; out grows past it when lines are longer.
    out.reserve(256 + 80 * (dimensions.size() + categories.size() + measures.size()) +
                64 * (values.size() + irregularities.size()));
    // The dump opens with a blank line, a rule of 56 dashes, the caption, a blank line, the logged
    // time and another blank line, so dumps appended one after another stay apart.
    line(out, " ");
    line(out, std::string(56, '-'));
    line(out, caption);
    line(out, " ");
    line(out, loggedText(logged));
    line(out, " ");

    // Every section follows the same pattern: its name in brackets, a line of column heads, then
    // one line per record, led by its index in 4 columns.
    line(out, "[Dimensions]");
    columnHeads(out, {{"Idx", 4, ": "}, {"strName", 25, ", "}, {"strCode", 25, " "}});
    for (std::size_t i = 0; i < dimensions.size(); ++i) {
        const TDimensionRecord& d = dimensions[i];
        Line(out)
            .integer(static_cast<long long>(i), 4, ": ")
            .text(d.strName.str(), 25, ", ")
            .text(d.strCode.str(), 25, " ");
    }

    line(out, " ");
    line(out, "[Categories]");
    columnHeads(out, {{"Idx", 4, ": "},
                      {"strName", 25, ", "},
                      {"strCode", 25, ", "},
                      {"bytLevelNumber", 2, ", "},
                      {"intParentDimensionIndex", 3, " "}});
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const TCategoryRecord& c = categories[i];
        Line(out)
            .integer(static_cast<long long>(i), 4, ": ")
            .text(c.strName.str(), 25, ", ")
            .text(c.strCode.str(), 25, ", ")
            .integer(c.bytLevelNumber, 2, ", ")
            .integer(c.intParentDimensionIndex, 3, " ");
    }

    line(out, " ");
    line(out, "[Measures]");
    columnHeads(out, {{"Idx", 4, ": "},
                      {"strName", 25, ", "},
                      {"strCode", 25, ", "},
                      {"chrType", 1, ", "},
                      {"dblPosTotal", 13, ", "},
                      {"dblNegTotal", 13, ", "},
                      {"intIrregularityType", 2, ", "},
                      {"intGlobalPercent", 3, ", "},
                      {"intSourceMeasureIndex", 3, ", "},
                      {"intWeightingDimensionIndex", 3, " "}});
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const TMeasureRecord& m = measures[i];
        Line(out)
            .integer(static_cast<long long>(i), 4, ": ")
            .text(m.strName.str(), 25, ", ")
            .text(m.strCode.str(), 25, ", ")
            .text(std::string(1, m.chrType), 1, ", ")
            .fixed(m.dblPosTotal, 2, 10, ", ")
            .fixed(m.dblNegTotal, 2, 10, ", ")
            .integer(m.intIrregularityType, 2, ", ")
            .integer(m.intGlobalPercent, 3, ", ")
            .integer(m.intSourceMeasureIndex, 3, ", ")
            .integer(m.intWeightingDimensionIndex, 3, " ");
    }

    line(out, " ");
    line(out, "[MeasureValues]");
    columnHeads(out, {{"Idx", 4, ": "},
                      {"intMeasureIndex", 2, ", "},
                      {"intDimensionIndex", 2, ", "},
                      {"intCategoryIndex", 2, ", "},
                      {"intPercentage", 2, ", "},
                      {"intNegPercentage", 2, ", "},
                      {"dblMaximumRatio", 5, " "},
                      {"dblAverageRatio", 5, ", "},
                      {"dblMinimumRatio", 5, ", "}});
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TMeasureValueRecord& v = values[i];
        Line(out)
            .integer(static_cast<long long>(i), 4, ": ")
            .integer(v.intMeasureIndex, 2, ", ")
            .integer(v.intDimensionIndex, 2, ", ")
            .integer(v.intCategoryIndex, 2, ", ")
            .integer(v.intPercentage, 2, ", ")
            .integer(v.intNegPercentage, 2, ", ")
            .fixed(v.dblMaximumRatio, 2, 2, " ")
            .fixed(v.dblAverageRatio, 2, 2, ", ")
            .fixed(v.dblMinimumRatio, 2, 2, ", ");
    }

    line(out, " ");
    line(out, "[Irregularities]");
    columnHeads(out, {{"Idx", 4, ": "},
                      {"intMeasureIndex", 2, ", "},
                      {"intDimensionIndex", 2, ", "},
                      {"dblStandardIrregularity", 7, ", "},
                      {"dblInterFamilyIrregularity", 7, ", "},
                      {"intIrregularityFamilyNumber", 2, " "}});
    for (std::size_t i = 0; i < irregularities.size(); ++i) {
        const TIrregularityRecord& r = irregularities[i];
        Line(out)
            .integer(static_cast<long long>(i), 4, ": ")
            .integer(r.intMeasureIndex, 2, ", ")
            .integer(r.intDimensionIndex, 2, ", ")
            .fixed(r.dblStandardIrregularity, 3, 3, ", ")
            .fixed(r.dblInterFamilyIrregularity, 3, 3, ", ")
            .integer(r.intIrregularityFamilyNumber, 2, " ");
    }

    line(out, " ");
    // The checksum line closes the dump.
    line(out, "CheckSum: " + checksum);
    return out;
}

void nulArraysLogWrite(const std::string& path, const std::string& caption,
                       const TArrDimensions& dimensions, const std::string& checksum,
                       const TArrIrregularities& irregularities, const TArrMeasureValues& values,
                       const TArrMeasures& measures, const TArrCategories& categories,
                       const std::tm& logged) {
    // The whole dump is built first and then appended in a single call to nulFileAppendText.
    nulFileAppendText(path, strArraysLogText(caption, logged, dimensions, checksum, irregularities,
                                             values, measures, categories));
}

}  // namespace vantorell
