/*
 * A scripted cube tool for tests. FakeCubeTool hands out application and report objects only for
 * installed programmatic ids, and every member those objects run goes through call(), which can
 * log the call and throws for the member named in failingMember. FakeReport opens a cube from the
 * tool's cubes and keeps a row list that starts as the dimension's own row and grows as rows are
 * drilled. saveAs writes that list as comma-separated text, whose values are either a category's
 * own values or sums over its children. newReport must come before any member that reads the cube,
 * and rowsAdd must come before the row members.
 */
#include "tests/support/FakeCube.h"

#include <algorithm>

#include "designer/model/ModelNumbers.h"
#include "designer/model/NumberReading.h"
#include "platform/FileSystem.h"

namespace vantorell::test {
namespace {

// Keeps only the names added, in order; columnsAdd and rowsAdd read the first of them.
class FakeList : public CubeCategoryList {
public:
    explicit FakeList(FakeCubeTool& tool) : tool_(tool) {}
    void add(int position, const std::string& name) override {
        tool_.call("add", std::to_string(position) + " " + name);
        names.push_back(name);
    }
    void setShareOf(bool shareOf) override { tool_.call("setShareOf", shareOf ? "1" : "0"); }
    std::vector<std::string> names;

private:
    FakeCubeTool& tool_;
};

// A dynamic_cast to a reference throws std::bad_cast when the list was not made by this fake.
const FakeList& asFake(const CubeCategoryList& list) {
    return dynamic_cast<const FakeList&>(list);
}

// Declared ahead because sumsOf and valuesOf call each other, recursing down the category tree.
std::vector<std::string> valuesOf(const FakeCategory& c, std::size_t measures);

// The sums of the categories' values, as texts.
std::vector<std::string> sumsOf(const std::vector<FakeCategory>& categories, std::size_t measures) {
    std::vector<double> sums(measures, 0.0);
    for (const FakeCategory& c : categories) {
        const std::vector<std::string> v = valuesOf(c, measures);
        for (std::size_t m = 0; m < measures; ++m) {
            double x = 0.0;
            // A value text that does not parse counts as 0; for example, leaves holding "2" and
            // "x" give a sum of 2.
            sums[m] += flgParseDouble(v[m], x) ? x : 0.0;
        }
    }
    std::vector<std::string> texts;
    for (const double s : sums) {
        texts.push_back(floatText(s).str());
    }
    return texts;
}

// The value texts of a category: its own, or its children's sums.
std::vector<std::string> valuesOf(const FakeCategory& c, std::size_t measures) {
    // Own values win even when children exist. The values are padded with "0" or cut to the
    // measure count, so {"5"} with two measures becomes {"5","0"}, and a leaf with no values gives
    // "0" for each measure.
    if (!c.values.empty() || c.children.empty()) {
        std::vector<std::string> v = c.values;
        v.resize(measures, "0");
        return v;
    }
    return sumsOf(c.children, measures);
}

class FakeReport : public CubeReport {
public:
    explicit FakeReport(FakeCubeTool& tool) : tool_(tool) {}

    void newReport(const std::string& cubeFile, int kind) override {
        tool_.call("newReport", cubeFile + " " + std::to_string(kind));
        const auto found = tool_.cubes.find(cubeFile);
        // Only report kind 1 opens. An unknown file or any other kind throws before cube_ is set,
        // so every later member that reads the cube throws as well.
        if (found == tool_.cubes.end() || kind != 1) {
            throw CubeAutomationError("The cube " + cubeFile + " cannot be opened.");
        }
        cube_ = &found->second;
    }
    void setExplorerMode(bool on) override { tool_.call("setExplorerMode", on ? "1" : "0"); }
    void setVisible(bool visible) override { tool_.call("setVisible", visible ? "1" : "0"); }
    std::unique_ptr<CubeCategoryList> categoryList() override {
        tool_.call("categoryList");
        return std::make_unique<FakeList>(tool_);
    }
    int dimensionLineCount() override {
        tool_.call("dimensionLineCount");
        return static_cast<int>(cube().dimensions.size());
    }
    std::string dimensionLineItemName(int d) override {
        tool_.call("dimensionLineItemName", std::to_string(d));
        // Item numbers are 1-based, so d = 1 is the first dimension; at() throws std::out_of_range
        // past the end.
        return cube().dimensions.at(static_cast<std::size_t>(d - 1)).name;
    }
    void columnsRemove() override {
        tool_.call("columnsRemove");
        columns_ = 0;
    }
    void columnsAdd(const CubeCategoryList& list) override {
        // The column is named after the list's first name; an empty list makes at(0) throw
        // std::out_of_range.
        tool_.call("columnsAdd", asFake(list).names.at(0));
        columns_ = 1;
    }
    void columnsItemAddLowestLevelCategories(int column, bool shareOf) override {
        tool_.call("columnsItemAddLowestLevelCategories",
                   std::to_string(column) + " " + (shareOf ? "1" : "0"));
        // The column count becomes the number of measures; shareOf is only logged.
        columns_ = static_cast<int>(cube().measures.size());
    }
    int columnsCount() override {
        tool_.call("columnsCount");
        return columns_;
    }
    void rowsRemove() override {
        tool_.call("rowsRemove");
        rows_.clear();
    }
    void rowsAdd(const CubeCategoryList& list) override {
        const std::string& name = asFake(list).names.at(0);
        tool_.call("rowsAdd", name);
        const auto& dims = cube().dimensions;
        const auto found = std::find_if(dims.begin(), dims.end(),
                                        [&](const FakeDimension& d) { return d.name == name; });
        if (found == dims.end()) {
            throw CubeAutomationError("No dimension " + name + ".");
        }
        dimension_ = &*found;
        // The rows restart as the single, undrilled row of the dimension itself.
        rows_ = {Row{nullptr, false}};
    }
    int rowsCount() override {
        tool_.call("rowsCount");
        return static_cast<int>(rows_.size());
    }
    std::string rowsItemName(int r) override {
        tool_.call("rowsItemName", std::to_string(r));
        const Row& row = rowAt(r);
        // A row without a category is the dimension's own row, so row 1 right after rowsAdd
        // carries the dimension's name.
        return row.category ? row.category->name : dimension_->name;
    }
    bool rowsItemCanDrillDown(int r) override {
        tool_.call("rowsItemCanDrillDown", std::to_string(r));
        const Row& row = rowAt(r);
        // A row drills down at most once, and only when it has children. The dimension row's
        // children are the dimension's top categories.
        return !row.drilled && !childrenOf(row).empty();
    }
    void rowsItemDrillDown(int r) override {
        tool_.call("rowsItemDrillDown", std::to_string(r));
        Row& row = rowAt(r);
        row.drilled = true;
        std::vector<Row> added;
        for (const FakeCategory& child : childrenOf(row)) {
            added.push_back(Row{&child, false});
        }
        // Inserting at index r puts the children directly after the 1-based row r, in their own
        // order. For example, rows [Region] with row 1 drilled over North and South become
        // [Region, North, South].
        rows_.insert(rows_.begin() + r, added.begin(), added.end());
    }
    void saveAs(const std::string& file, int format) override {
        tool_.call("saveAs", file + " " + std::to_string(format));
        // The format is checked after the call is logged, so the log still shows the attempt with
        // a wrong format.
        if (format != 3) {
            throw CubeAutomationError("Unknown export format.");
        }
        const std::size_t m = cube().measures.size();
        // The header lines hold the file's name, then "Report", then one quoted field with each
        // dimension name followed by a comma and the measures dimension. The next line has an
        // empty first cell, the quoted measures heading and each quoted measure.
        std::string text = "\"" + extractFileName(file) + "\"\r\n\"Report\"\r\n\"";
        for (const FakeDimension& d : cube().dimensions) {
            text += d.name + ",";
        }
        text += cube().measuresDimension + "\"\r\n,\"" + cube().measuresHeading + "\"";
        for (const std::string& measure : cube().measures) {
            text += ",\"" + measure + "\"";
        }
        text += "\r\n";
        for (const Row& row : rows_) {
            // The dimension row sums its top categories. Each row line gives the name, the total
            // over all its measures and then each measure's text; for example, North with 3 and 4
            // writes "North", floatText of 7, then 3,4.
            const std::vector<std::string> values =
                row.category ? valuesOf(*row.category, m) : sumsOf(dimension_->categories, m);
            text += "\"" + (row.category ? row.category->name : dimension_->name) + "\",";
            double sum = 0.0;
            for (const std::string& v : values) {
                double x = 0.0;
                sum += flgParseDouble(v, x) ? x : 0.0;
            }
            text += floatText(sum).str();
            for (const std::string& v : values) {
                text += "," + v;
            }
            text += "\r\n";
        }
        writeFileAtomically(file, text);
    }
    void close() override { tool_.call("close"); }

private:
    struct Row {
        const FakeCategory* category;  // nullptr: the dimension's own row
        bool drilled;
    };
    const FakeCubeData& cube() const {
        if (cube_ == nullptr) {
            throw CubeAutomationError("No cube is open.");
        }
        return *cube_;
    }
    Row& rowAt(int r) {
        // Rows are numbered 1 to rowsCount(); any other number throws CubeAutomationError instead
        // of indexing out of range.
        if (r < 1 || static_cast<std::size_t>(r) > rows_.size()) {
            throw CubeAutomationError("No row " + std::to_string(r) + ".");
        }
        return rows_[static_cast<std::size_t>(r - 1)];
    }
    const std::vector<FakeCategory>& childrenOf(const Row& row) const {
        // Dereferences dimension_, so it needs a prior rowsAdd.
        return row.category ? row.category->children : dimension_->categories;
    }

    FakeCubeTool& tool_;
    const FakeCubeData* cube_ = nullptr;
    const FakeDimension* dimension_ = nullptr;
    int columns_ = 0;
    std::vector<Row> rows_;
};

class FakeApplication : public CubeApplication {
public:
    explicit FakeApplication(FakeCubeTool& tool) : tool_(tool) {}
    bool isVisible() override {
        tool_.call("isVisible");
        // The answer is the tool's applicationVisible field, which the test sets.
        return tool_.applicationVisible;
    }
    void minimize() override { tool_.call("minimize"); }
    void quit() override { tool_.call("quit"); }

private:
    FakeCubeTool& tool_;
};

}  // namespace

void FakeCubeTool::call(const std::string& member, const std::string& arguments) {
    // The call is logged before the failure check, so the failing member still appears in calls.
    if (logCalls) {
        calls.push_back(arguments.empty() ? member : member + " " + arguments);
    }
    // An empty failingMember makes no member fail.
    if (!failingMember.empty() && member == failingMember) {
        throw CubeAutomationError("The cube tool failed in " + member + ".");
    }
}

std::unique_ptr<CubeApplication> FakeCubeTool::createApplication(
    const std::string& programmaticId) {
    // An id that is not in installed gives nullptr and is not added to created; only successful
    // creations are recorded.
    if (installed.count(programmaticId) == 0) {
        return nullptr;
    }
    created.push_back(programmaticId);
    return std::make_unique<FakeApplication>(*this);
}

std::unique_ptr<CubeReport> FakeCubeTool::createReport(const std::string& programmaticId) {
    if (installed.count(programmaticId) == 0) {
        return nullptr;
    }
    created.push_back(programmaticId);
    return std::make_unique<FakeReport>(*this);
}

FakeCategory fakeLeaf(const std::string& name, std::vector<std::string> values) {
    // A leaf has values and no children, while fakeParent has children and no values, so a
    // parent's values are its children's sums.
    return FakeCategory{name, std::move(values), {}};
}

FakeCategory fakeParent(const std::string& name, std::vector<FakeCategory> children) {
    return FakeCategory{name, {}, std::move(children)};
}

}  // namespace vantorell::test
