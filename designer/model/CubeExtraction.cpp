/*
 * Drives the cube tool through automation to turn a cube into a model file. A Session owns the
 * application and report objects. extractModel lays out the measures as columns, then for each
 * dimension sets it as rows, drills them and saves a comma-separated export. It then reads every
 * export back and builds the model's INFO, MEAS, DIM, CAT, PER and OUT sections in memory. Only
 * once the whole text is built does an AtomicFile replace the model file, and the Session's
 * destructor removes the exports and shuts the tool down however the extraction ends.
 */
#include "designer/model/CubeExtraction.h"

#include <charconv>
#include <memory>

#include "designer/model/CheckedIntegers.h"
#include "designer/model/CubeDimensionRows.h"
#include "designer/model/CubeExport.h"
#include "designer/model/DebugMessage.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/PendingMessages.h"

namespace vantorell {
namespace {

constexpr int kDebugTotals = 64;
constexpr int kReportKindCube = 1;
constexpr int kExportCommaSeparated = 3;
constexpr int kGlobalPercent = 10;

struct Generation {
    const char* application;
    const char* report;
};
// Automation class names, tried in this order by the creation routine below, with the first pair
// first.
constexpr Generation kGenerations[] = {
    {"CognosPowerPlay.Application", "CognosPowerPlay.Report"},
    {"PowerPlay.Application", "PowerPlay.Report"},
};

// The export path of dimension d. The folder is joined with no separator, so it must already end
// in one; e.g. d = 2 gives the folder followed by "t01t2.asc".
std::string exportFile(const std::string& programFolder, std::size_t d) {
    return programFolder + "t01t" + std::to_string(d) + ".asc";
}

// General format with 16 significant digits, "." as separator; no "-0".
std::string numberText(double value) {
    // Both 0 and -0 compare equal to 0.0, so neither reaches to_chars and "-0" never appears.
    // General format drops trailing zeros, so 0.1 gives "0.1".
    if (value == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    return std::string(buffer, result.ptr);
}

// A measure or dimension name that would read as a comment or end its section gets a "~"
// in front, as category names do.
std::string listedName(const std::string& name) {
    const std::string filtered = strCubeNameFilter(name);
    // The check runs on the filtered name, so "*" becomes "~*" and "<Total" becomes "~<Total".
    if (filtered == "*" || (!filtered.empty() && filtered.front() == '<')) {
        return "~" + filtered;
    }
    return filtered;
}

// Accumulates the model text in memory with CRLF line ends, so nothing reaches disk until the
// caller writes it in one go.
class ModelText {
public:
    void line(const std::string& text) {
        text_ += text;
        text_ += "\r\n";
    }
    // Appends a block untouched, so its lines must already carry their own line ends.
    void lines(const std::string& block) { text_ += block; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// For each dimension: its drilled report rows, the category numbering and lines built from them,
// and its parsed export.
struct ExtractedDimension {
    std::vector<TCubeRow> rows;
    TCubeCategories categories;
    TCubeExport exported;
};

// Closes the report, quits the cube tool and removes the work files when the extraction
// ends, also through an error; errors of the clean-up itself are not the caller's.
class Session {
public:
    Session(std::unique_ptr<CubeApplication> application, std::unique_ptr<CubeReport> report,
            std::string programFolder)
        : application_(std::move(application)),
          report_(std::move(report)),
          programFolder_(std::move(programFolder)) {}
    // Runs on normal exit and during unwinding. Exports 0 to dimensions_ are deleted first, then
    // the report is closed, then the tool quits; an automation failure in one step is swallowed so
    // the next step still runs.
    ~Session() {
        for (std::size_t d = 0; d <= dimensions_; ++d) {
            deleteFile(exportFile(programFolder_, d));
        }
        try {
            report_->close();
        } catch (const CubeAutomationError&) {
        }
        try {
            application_->quit();
        } catch (const CubeAutomationError&) {
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    CubeApplication& application() { return *application_; }
    CubeReport& report() { return *report_; }
    // Set before any export is saved, so a failure part-way through the loop still has every
    // written export deleted.
    void setDimensionCount(std::size_t count) { dimensions_ = count; }

private:
    std::unique_ptr<CubeApplication> application_;
    std::unique_ptr<CubeReport> report_;
    std::string programFolder_;
    std::size_t dimensions_ = 0;
};

// Builds a category list that holds only `name`, with share-of turned off; the caller owns it and
// hands it to the columns or rows.
std::unique_ptr<CubeCategoryList> listOf(CubeReport& report, const std::string& name) {
    std::unique_ptr<CubeCategoryList> list = report.categoryList();
    list->add(0, name);
    list->setShareOf(false);
    return list;
}

// The values of one category row for measure m: the positive value, and with the negative
// column the negative one as a magnitude.
void valueLines(ModelText& out, const std::string& id, double value, bool negativeColumn) {
    // E.g. value -3 with the negative column writes the id, "0", "3"; value 2 writes the id, "2",
    // "0". Without the negative column, a negative value shows only as "0".
    out.line(id);
    out.line(numberText(value >= 0.0 ? value : 0.0));
    if (negativeColumn) {
        out.line(numberText(value < 0.0 ? -value : 0.0));
    }
}

// Writes the PER section. For each measure it gives the total, then for each dimension the value
// of every leaf row (C ids) and every parent row (H ids), with each group closed by "*".
void writePercentages(ModelText& out, const std::vector<ExtractedDimension>& dims,
                      std::size_t measureCount, int debugMask, const TCubeProgress& report) {
    out.line("PER");
    for (std::size_t m = 0; m < measureCount; ++m) {
        out.line("M" + std::to_string(m + 1));
        if (m > 0) {
            out.line("IND");
        }
        // Totals come from the first export only; with no dimensions every total is 0.
        const double total = dims.empty() ? 0.0 : dims.front().exported.totals[m];
        // A negative total goes with a positive total of its magnitude and a negative total of
        // twice that, so the two sides net to the cube's total.
        const bool negativeColumn = total < 0.0;
        // E.g. a total of -5 writes "-10" then "5"; a total of 7 writes just "7".
        if (negativeColumn) {
            out.line(numberText(2.0 * total));
            out.line(numberText(-total));
        } else {
            out.line(numberText(total));
        }
        out.line(std::to_string(kGlobalPercent));
        for (std::size_t d = 0; d < dims.size(); ++d) {
            const ExtractedDimension& dim = dims[d];
            nulDebugMessage("Dimension line: " + dim.exported.totalLine, kDebugTotals, debugMask);
            out.line("D" + std::to_string(d + 1));
            const TCubeCategories& cats = dim.categories;
            for (std::size_t i = 0; i < cats.leafRows.size(); ++i) {
                // Leaf ids continue from firstLeaf, so firstLeaf 12 gives C12, C13 and so on. A
                // row index at or past the export's rowCount reads as 0.
                valueLines(out, "C" + std::to_string(cats.firstLeaf + static_cast<int>(i)),
                           dim.exported.value(static_cast<std::size_t>(cats.leafRows[i]), m),
                           negativeColumn);
            }
            for (std::size_t i = 0; i < cats.parentRows.size(); ++i) {
                valueLines(out, "H" + std::to_string(cats.firstParent + static_cast<int>(i)),
                           dim.exported.value(static_cast<std::size_t>(cats.parentRows[i]), m),
                           negativeColumn);
            }
            out.line("*");
        }
        out.line("*");
        // Covers 85 to 99 over the measures; e.g. with 3 measures it reports 89, 94 and 99.
        report(85 + static_cast<int>(14 * (m + 1) / measureCount));
    }
    out.line("*");
}

}  // namespace

bool flgCreatePowerPlay(std::unique_ptr<CubeApplication>& application,
                        std::unique_ptr<CubeReport>& report) {
    // Both outputs are cleared first, so a false return leaves nothing from an earlier call.
    application.reset();
    report.reset();
    // The later pair is tried only when the application object cannot be created. Once one is
    // created, the result rests on its report alone.
    for (const Generation& generation : kGenerations) {
        application = cubeAutomation().createApplication(generation.application);
        if (application) {
            report = cubeAutomation().createReport(generation.report);
            if (!report) {
                // Drops the application so that a failed report never leaves half a pair.
                application.reset();
            }
            return report != nullptr;
        }
    }
    return false;
}

std::int32_t intExtractedPoints(const std::vector<std::int32_t>& leafCounts,
                                std::int32_t categoryTotal, std::int32_t measureCount) {
    // The product is taken in double, so many large leaf counts cannot overflow before the range
    // checks.
    double product = 1.0;
    for (const std::int32_t count : leafCounts) {
        product *= static_cast<double>(count);
    }
    const bool tooLarge = product >= 2'000'000'000.0;
    const std::int32_t floor = intCheckedMultiply(intCheckedAdd(categoryTotal, 100, "the points"),
                                                  measureCount, "the points");
    std::int32_t points = floor;
    // E.g. leaf counts {100, 200}, category total 303 and 2 measures give a floor of 806; the
    // product 20000 lies in range, so points = 20000. With leaf counts {10, 20} and category total
    // 35, the product 200 is below the floor of 270, which then rises to 5000.
    if (!tooLarge && product >= floor && product <= 50'000.0) {
        points = static_cast<std::int32_t>(product);
    }
    return points < 5000 ? 5000 : points;
}

namespace {

void extractModel(Session& session, const std::string& programFolder, const std::string& cubeFile,
                  const std::string& modelFile, int debugMask,
                  const std::string& measuresDimensionName, const TCubeProgress& report) {
    CubeReport& cube = session.report();
    // Opens the cube as a new report and hides it before the layout is changed.
    cube.newReport(cubeFile, kReportKindCube);
    cube.setExplorerMode(false);
    cube.setVisible(false);
    const std::unique_ptr<CubeCategoryList> measures = listOf(cube, measuresDimensionName);
    // The columns become the measures dimension's lowest-level categories, so columnCount serves
    // as the measure count for the points.
    cube.columnsRemove();
    cube.columnsAdd(*measures);
    cube.columnsItemAddLowestLevelCategories(1, false);
    const std::int32_t columnCount = cube.columnsCount();
    if (session.application().isVisible()) {
        session.application().minimize();
    }
    processMessages();
    report(5);

    // A negative line count is taken as no dimensions.
    const int dimensionLine = cube.dimensionLineCount();
    const std::size_t dimensionCount =
        dimensionLine > 0 ? static_cast<std::size_t>(dimensionLine) : 0;
    session.setDimensionCount(dimensionCount);
    std::vector<ExtractedDimension> dims(dimensionCount);
    std::int32_t leafNumber = 0;
    std::int32_t parentNumber = 0;
    std::int32_t categoryTotal = 0;
    std::vector<std::int32_t> leafCounts;
    // Each dimension in turn replaces the rows, is drilled to its full tree and is saved as export
    // d + 1. leafNumber and parentNumber go to every dimension in turn for its category numbering.
    for (std::size_t d = 0; d < dimensionCount; ++d) {
        const std::string name = cube.dimensionLineItemName(static_cast<int>(d + 1));
        const std::unique_ptr<CubeCategoryList> rows = listOf(cube, name);
        cube.rowsRemove();
        cube.rowsAdd(*rows);
        ExtractedDimension& dim = dims[d];
        dim.rows = arrCubeRowsDrill(cube, debugMask);
        processMessages();
        dim.categories = nulCubeCategoriesMake(dim.rows, leafNumber, parentNumber);
        cube.saveAs(exportFile(programFolder, d + 1), kExportCommaSeparated);
        // Counts each dimension's rows plus one, so 4 and 6 rows give 12; each step is checked
        // against the Integer range.
        categoryTotal =
            intCheckedAdd(categoryTotal,
                          intCheckedAdd(intCheckedCount(dim.rows.size(), "the category total"), 1,
                                        "the category total"),
                          "the category total");
        leafCounts.push_back(intCheckedCount(dim.categories.leafRows.size(), "the leaf count"));
        report(5 + static_cast<int>(45 * (d + 1) / dimensionCount));
    }
    const std::int32_t points = intExtractedPoints(leafCounts, categoryTotal, columnCount);

    // Every export names the dimensions alike; the measures come from the first.
    std::vector<std::string> dimensionNames;
    // Reading starts only once every export is saved. Dimension 1 is read on its own headings, and
    // the rest reuse its measure columns through `first`.
    for (std::size_t d = 0; d < dimensionCount; ++d) {
        dims[d].exported =
            cubeExportRead(readWholeFile(exportFile(programFolder, d + 1)), measuresDimensionName,
                           d == 0 ? nullptr : &dims[0].exported);
        // Only the last export's names survive the loop; its last field, the measures dimension,
        // is dropped.
        dimensionNames = dims[d].exported.dimensionNames;
        if (!dimensionNames.empty()) {
            dimensionNames.pop_back();  // the measures dimension
        }
        report(50 + static_cast<int>(19 * (d + 1) / dimensionCount));
    }
    // Raised before any model text reaches the file, so an existing model stays as it was.
    if (dimensionNames.size() != dimensionCount) {
        throw CubeExtractionError("The cube's exports name " +
                                  std::to_string(dimensionNames.size()) +
                                  " dimensions where the cube has " +
                                  std::to_string(dimensionCount) + "; no model was written.");
    }
    // A static empty list keeps the reference valid when there are no dimensions.
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& measureNames =
        dims.empty() ? kNone : dims.front().exported.measureNames;
    const std::size_t measureCount = measureNames.size();

    ModelText out;
    // Every section opens with its keyword and ends with a "*" line; INFO gives the category total
    // and the points.
    out.line("VT0200");
    out.line("INFO");
    out.line("NCAT");
    out.line(std::to_string(categoryTotal));
    out.line("NPOI");
    out.line(std::to_string(points));
    out.line("*");
    out.line("MEAS");
    // Each measure gets three lines: its listed name, a code built from "M<n>M" and its filtered
    // name, and its id, such as M1.
    for (std::size_t m = 0; m < measureCount; ++m) {
        const std::string number = std::to_string(m + 1);
        const std::string name = listedName(measureNames[m]);
        out.line(name);
        out.line(strCubeCode("M" + number + "M", strCubeNameFilter(measureNames[m])));
        out.line("M" + number);
    }
    out.line("*");
    out.line("DIM");
    for (std::size_t d = 0; d < dimensionNames.size(); ++d) {
        const std::string number = std::to_string(d + 1);
        out.line(listedName(dimensionNames[d]));
        out.line(strCubeCode("D" + number + "D", strCubeNameFilter(dimensionNames[d])));
        out.line("D" + number);
    }
    out.line("*");
    report(70);
    out.line("CAT");
    // The category lines were built during drilling; here they are only framed by D<n> and "*".
    for (std::size_t d = 0; d < dimensionCount; ++d) {
        out.line("D" + std::to_string(d + 1));
        out.lines(dims[d].categories.lines);
        out.line("*");
        report(70 + static_cast<int>(15 * (d + 1) / dimensionCount));
    }
    out.line("*");
    writePercentages(out, dims, measureCount, debugMask, report);
    report(99);
    out.line("OUT");
    out.line(std::to_string(points));
    out.line("END");

    // Written and committed last, so the model file is replaced only once the text is whole.
    AtomicFile file(modelFile);
    file.write(out.text());
    file.commit();
}

}  // namespace

bool flgExtractModelFromCube(const std::string& programFolder, const std::string& cubeFile,
                             const std::string& modelFile, int debugMask,
                             const std::string& measuresDimensionName,
                             const TCubeProgress& progress) {
    // Wraps the caller's callback so that every report call can skip an empty one.
    const TCubeProgress report = [&progress](int percent) {
        if (progress) {
            progress(percent);
        }
    };
    report(0);
    std::unique_ptr<CubeApplication> application;
    std::unique_ptr<CubeReport> cubeReport;
    // Returns with no progress after 0 and no model file when the tool cannot be started.
    if (!flgCreatePowerPlay(application, cubeReport)) {
        return false;
    }
    {
        // The block ends the Session, and with it the clean-up, before 100 is reported. An
        // exception from extractModel passes through after the same clean-up.
        Session session(std::move(application), std::move(cubeReport), programFolder);
        extractModel(session, programFolder, cubeFile, modelFile, debugMask, measuresDimensionName,
                     report);
    }
    report(100);
    return true;
}

void nulConvertCubeToModel(const std::string& programFolder, const std::string& cubeFile,
                           const std::string& modelFile, int debugMask,
                           const TCubeProgress& progress) {
    // Turns a tool that cannot be started into an exception, so this form returns only once a
    // model is written.
    if (!flgExtractModelFromCube(programFolder, cubeFile, modelFile, debugMask,
                                 kMeasuresDimensionName, progress)) {
        throw CubeExtractionError(
            "The cube tool is not installed on this computer, so no model can be extracted "
            "from a cube.");
    }
}

}  // namespace vantorell
