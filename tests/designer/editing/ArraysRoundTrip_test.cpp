// The working copy and the model arrays: internalize then externalize gives the arrays and
// the digest back; what externalize produces from the tree and the measures grid; what
// internalize refuses.
#include <gtest/gtest.h>

#include "designer/editing/ArraysConversion.h"
#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "tests/support/ModelBuilder.h"
#include "tests/support/ModelDump.h"
#include "tests/support/RandomModel.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEditors.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using namespace test;

// True only when all five arrays are empty. The tests use it to check that internalize drains its
// input and that an empty model externalizes to nothing.
bool empty(const ModelArrays& m) {
    return m.dimensions.empty() && m.categories.empty() && m.measures.empty() && m.values.empty() &&
           m.irregularities.empty();
}

// Each test gets its own temporary program folder, message catcher and editors. The editors are
// declared last because they are built from program.path(), which must already exist.
class ArraysRoundTripTest : public ::testing::Test {
protected:
    // Internalize and externalize twice: the first pass gives the same working copy and
    // digest, the second the very same arrays.
    void expectRoundTrip(const ModelArrays& model) {
        ModelArrays copy = model;
        // The digest is computed on a copy, which leaves model exactly as given for the
        // internalize call and the dump comparisons below.
        const std::string digest = strChecksumGet(editors, copy);
        ASSERT_TRUE(editors.internalize(model));
        EXPECT_EQ(editors.checksum, digest);
        const ModelArrays first = editors.externalize();
        EXPECT_EQ(editors.checksum, digest);
        // The first pass is compared only through dumpEditorFields, since the first externalize
        // may differ from the input in what that dump leaves out. After internalizing that output
        // again, the second externalize must match it completely.
        EXPECT_EQ(dumpEditorFields(first), dumpEditorFields(model));

        ASSERT_TRUE(editors.internalize(first));
        EXPECT_EQ(editors.checksum, digest);
        const ModelArrays second = editors.externalize();
        EXPECT_EQ(dumpModel(second), dumpModel(first));
    }

    TempFolder program;
    TestMessages messages;
    TestEditors editors{program.path()};
};

// The seeds are fixed, so each random model is reproducible, and SCOPED_TRACE names the seed of
// any failing model.
TEST_F(ArraysRoundTripTest, RandomModels) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        expectRoundTrip(randomModel(seed));
    }
}

TEST_F(ArraysRoundTripTest, TheSmallModel) {
    expectRoundTrip(smallModel());
}

TEST_F(ArraysRoundTripTest, TheExampleModel) {
    ModelArrays model;
    std::int32_t points = 0;
    ASSERT_TRUE(flgReadFile(sourcePath("examples/sales.vtm"), points, model));
    // The point count read from the file is copied into the editors before the round trip, so the
    // editors' state matches what the file describes.
    editors.intRequestedPoints = points;
    expectRoundTrip(model);
}

// Five empty arrays give an empty tree and a measures grid without values. Externalizing that
// gives five empty arrays again, with the same digest as the empty arrays.
TEST_F(ArraysRoundTripTest, AnEmptyModelGivesFiveEmptyArraysAndTheEmptyDigest) {
    ModelArrays none;
    const std::string digest = strChecksumGet(editors, none);
    ASSERT_TRUE(editors.internalize({}));
    EXPECT_EQ(editors.checksum, digest);
    EXPECT_EQ(editors.tvwDimsCats.count(), 0);
    EXPECT_FALSE(flgMeasuresHasValues(editors.sgdMeasures));
    EXPECT_TRUE(empty(editors.externalize()));
    EXPECT_EQ(editors.checksum, digest);
}

// Internalize keeps the existing status text and appends its own elapsed time and record counts.
// The small model's 2 dimensions and 9 categories make 11 tree nodes.
TEST_F(ArraysRoundTripTest, InternalizeEmptiesTheArraysAndReportsTheirCounts) {
    ModelArrays model = smallModel();
    editors.setStatusText("Read: 00:00:01.250");
    std::string checksum;
    ASSERT_TRUE(nulInternalizeReaderWriterArrays(editors, model, checksum, {}, {}, false, "x",
                                                 "Arrays.log"));
    EXPECT_TRUE(empty(model));
    EXPECT_EQ(editors.statusText(),
              "Read: 00:00:01.250, Internalize: 00:00:00.000 (2 Dimensions, 9 Categories, "
              "2 Measures, 2 Irregularities, 13 Measure Values)");
    EXPECT_EQ(editors.tvwDimsCats.count(), 11);
    // Grid row 0 holds the headers, so row 2 is the second measure.
    EXPECT_EQ(editors.sgdMeasures.cell(kMeasuresName, 2), "Units");
}

// The grid has a header row plus one row per measure (5 rows for 4 measures). Index fields are
// shown as names: source index 1 shows Cost, and the out-of-range indexes -1 and 5 show empty
// cells. The independent measures' zero indexes show Sales and Region.
TEST_F(ArraysRoundTripTest, TheMeasuresGridShowsEveryField) {
    ModelArrays model;
    model.dimensions = {dimension("Region", "REG")};
    // The arguments after name and code are positive total, negative total, irregularity type and
    // global percent. Cost's type 3 is shown as "Vary by Dim. + Up to 3 Families", and its global
    // percent of -1 is shown as 0.
    model.measures = {independent("Sales", "S", 1250.5, 20, 0, 40),
                      independent("Cost", "C", 7, 0, 3, -1), weighted("Units", "U", 1, 0),
                      weighted("Broken", "B", -1, 5)};
    ASSERT_TRUE(editors.internalize(model));
    const StringGrid& grid = editors.sgdMeasures;
    const std::vector<std::vector<std::string>> rows = {
        {"Sales", "S", "Independent", "1250.5", "20", "Vary by Global Percentage", "40", "Sales",
         "Region"},
        {"Cost", "C", "Independent", "7", "0", "Vary by Dim. + Up to 3 Families", "0", "Sales",
         "Region"},
        {"Units", "U", "Weighted", "0", "0", "Vary by Global Percentage", "0", "Cost", "Region"},
        {"Broken", "B", "Weighted", "0", "0", "Vary by Global Percentage", "0", "", ""},
    };
    ASSERT_EQ(grid.rowCount(), 5);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // cell takes column then row, and rows are offset by one to skip the header row.
            EXPECT_EQ(grid.cell(static_cast<int>(c), static_cast<int>(r) + 1), rows[r][c])
                << "row " << r << " column " << c;
        }
    }
}

// Region (North, South), Product (Hardware > Laptops, Desktops; Services), Empty (none).
ModelArrays threeDimensions() {
    // Laptops and Desktops are level-2 children of Hardware, the last level-1 node of Product
    // above them. The Empty dimension has no categories at all.
    ModelArrays m;
    m.dimensions = {dimension("Region", "REG"), dimension("Product", "PRD"),
                    dimension("Empty", "EMP")};
    m.categories = {category("North", "N", 1, 0),      category("South", "S", 1, 0),
                    category("Hardware", "HW", 1, 1),  category("Laptops", "LAP", 2, 1),
                    category("Desktops", "DSK", 2, 1), category("Services", "SRV", 1, 1)};
    m.measures = {independent("Sales", "SAL", 100, 0, 1, 0), weighted("Units", "UNI", 0, 1),
                  weighted("Visits", "VIS", 0, 2)};
    // Each sibling group's shares add up to 1000000. North and South give 600000 + 400000.
    // Hardware and Services give 700000 + 300000. Laptops and Desktops, under Hardware, give
    // 250000 + 750000. In each group the first member takes the whole negative share.
    m.values = {share(0, 0, 0, 600000, 1000000), share(0, 0, 1, 400000, 0),
                share(0, 1, 2, 700000, 1000000), share(0, 1, 3, 250000, 1000000),
                share(0, 1, 4, 750000, 0),       share(0, 1, 5, 300000, 0)};
    // Units is weighted by Product, so its ratio records go only to Product's leaves: Laptops,
    // Desktops and Services (indexes 3, 4, 5), never to Hardware.
    m.values.push_back(ratios(1, 1, 3, 0.5, 2, 1));
    m.values.push_back(ratios(1, 1, 4, 0.25, 1.5, 0.75));
    m.values.push_back(ratios(1, 1, 5, 1, 3, 2));
    // There is one irregularity record for Sales per dimension, with standard irregularities 0,
    // 0.25 and 0.5, including one for the dimension without categories.
    for (int d = 0; d < 3; ++d) {
        m.irregularities.push_back(irregularity(0, d, 0.25 * d, 0, 0));
    }
    return m;
}

TEST_F(ArraysRoundTripTest, WeightedMeasuresTakeTheLeavesOfTheirWeightingDimensionOnly) {
    expectRoundTrip(threeDimensions());
    // Visits is weighted by the Empty dimension, which has no leaves, so it produces no value
    // records. The Units records carry a zero percentage.
    const ModelArrays out = editors.externalize();
    std::vector<int> units;
    for (const TMeasureValueRecord& v : out.values) {
        EXPECT_NE(v.intMeasureIndex, 2) << "a dimension without categories has no values";
        if (v.intMeasureIndex == 1) {
            units.push_back(v.intCategoryIndex);
            EXPECT_EQ(v.intPercentage, 0);
        }
    }
    EXPECT_EQ(units, (std::vector<int>{3, 4, 5}));
    // The dimension without categories is one record, with one irregularity record.
    EXPECT_EQ(out.dimensions.size(), 3u);
    EXPECT_EQ(out.irregularities.size(), 3u);
}

// Setting Sales' irregularity type through its grid text gives no irregularity records at type 0
// and one per dimension at types 1 to 3. The global percent stays 0 in every case.
TEST_F(ArraysRoundTripTest, IrregularityRecordsOnlyForIrregularityTypesAboveZero) {
    ASSERT_TRUE(editors.internalize(threeDimensions()));
    StringGrid& grid = editors.sgdMeasures;
    for (int type = 0; type < 4; ++type) {
        grid.setCell(kMeasuresIrregularityType, 1, strMeasuresIrregTypeTextGet(type));
        const ModelArrays out = editors.externalize();
        EXPECT_EQ(out.irregularities.size(), type > 0 ? 3u : 0u) << type;
        EXPECT_EQ(out.measures[0].intIrregularityType, type);
        EXPECT_EQ(out.measures[0].intGlobalPercent, 0);
    }
    grid.setCell(kMeasuresIrregularityType, 1, strMeasuresIrregTypeTextGet(2));
    // Externalize reads irregularity settings from the tree nodes, so editing the Product
    // dimension's node changes record 1, while its standard value 0.25 survives from internalize.
    irregularityItem(*editors.tvwDimsCats.topLevelItem(1), 0)->dblInterFamilyIrregularity = 0.5;
    irregularityItem(*editors.tvwDimsCats.topLevelItem(1), 0)->intIrregularityFamilyNumber = 2;
    const ModelArrays out = editors.externalize();
    ASSERT_EQ(out.irregularities.size(), 3u);
    EXPECT_EQ(out.irregularities[1].intDimensionIndex, 1);
    EXPECT_EQ(out.irregularities[1].dblStandardIrregularity, 0.25);
    EXPECT_EQ(out.irregularities[1].dblInterFamilyIrregularity, 0.5);
    EXPECT_EQ(out.irregularities[1].intIrregularityFamilyNumber, 2);
}

// A model file may give an independent measure no shares for a dimension (or only some of
// them): the editors' groups still add up to 100 %, as a new category's defaults would, so
// saving and opening again gives the model and its digest back.
TEST_F(ArraysRoundTripTest, SharesAFileDoesNotGiveBalanceAsNewCategoriesWould) {
    ModelArrays model;
    model.dimensions = {dimension("A", "A"), dimension("B", "B")};
    model.categories = {category("a1", "a1", 1, 0), category("a2", "a2", 1, 0),
                        category("b1", "b1", 1, 1), category("b11", "b11", 2, 1),
                        category("b12", "b12", 2, 1)};
    model.measures = {independent("Sales", "S", 100, 0, 0, 0)};
    // Every other group gets defaults: the first category of each sibling group takes 1000000
    // positive and negative, and the rest get 0/0. That applies to A's a1 and a2, and to b1's
    // children b11 and b12.
    model.values = {share(0, 1, 2, 1'000'000, 1'000'000)};  // b1 only; nothing for A, b11, b12
    ASSERT_TRUE(editors.internalize(model));
    const ModelArrays out = editors.externalize();
    std::vector<std::string> shares;
    for (const TMeasureValueRecord& v : out.values) {
        shares.push_back(
            out.categories[static_cast<std::size_t>(v.intCategoryIndex)].strName.str() + ":" +
            std::to_string(v.intPercentage) + "/" + std::to_string(v.intNegPercentage));
    }
    EXPECT_EQ(shares,
              (std::vector<std::string>{"a1:1000000/1000000", "a2:0/0", "b1:1000000/1000000",
                                        "b11:1000000/1000000", "b12:0/0"}));
    // The balanced output must itself survive a full round trip with its digest.
    expectRoundTrip(out);
}

// A category whose dimension differs from the one before it still attaches by its own parent index
// and level. Here a1 (level 2, dimension A) nests under a, b joins A's top level, and externalize
// emits the categories grouped by dimension in tree order.
TEST_F(ArraysRoundTripTest, CategoriesOutOfTreeOrderAreRebuiltUnderTheLastNodeAboveThem) {
    ModelArrays model;
    model.dimensions = {dimension("A", "A"), dimension("B", "B")};
    model.categories = {category("a", "a", 1, 0), category("x", "x", 1, 1),
                        category("a1", "a1", 2, 0), category("y", "y", 1, 1),
                        category("b", "b", 1, 0)};
    ASSERT_TRUE(editors.internalize(model));
    const TreeNode* a = editors.tvwDimsCats.topLevelItem(0);
    ASSERT_EQ(a->count(), 2);
    EXPECT_EQ(a->item(0)->item(0)->text(), "a1");
    EXPECT_EQ(a->item(1)->text(), "b");
    const ModelArrays out = editors.externalize();
    std::vector<std::string> names;
    for (const TCategoryRecord& c : out.categories) {
        names.push_back(c.strName.str() + "@" + std::to_string(c.intParentDimensionIndex));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a@0", "a1@0", "b@0", "x@1", "y@1"}));
}

// Empty codes are filled with generated ones (DIM1, CAT1, CAT2) that sit beside the existing DIM
// and CAT without repeating either, and given codes are kept.
TEST_F(ArraysRoundTripTest, EmptyCodesGetGeneratedCodesThatClashWithNoOther) {
    ModelArrays model;
    model.dimensions = {dimension("A", ""), dimension("B", "DIM")};
    model.categories = {category("a", "", 1, 0), category("b", "", 1, 0),
                        category("c", "CAT", 1, 1)};
    ASSERT_TRUE(editors.internalize(model));
    const NodeTree& tree = editors.tvwDimsCats;
    EXPECT_EQ(strNodeCode(*tree.topLevelItem(0)), "DIM1");
    EXPECT_EQ(strNodeCode(*tree.topLevelItem(0)->item(0)), "CAT1");
    EXPECT_EQ(strNodeCode(*tree.topLevelItem(0)->item(1)), "CAT2");
    EXPECT_EQ(strNodeCode(*tree.topLevelItem(1)), "DIM");
    EXPECT_EQ(strNodeCode(*tree.topLevelItem(1)->item(0)), "CAT");
}

TEST_F(ArraysRoundTripTest, ValueRecordsThatPointAtNothingAreIgnored) {
    ModelArrays model = threeDimensions();
    const ModelArrays valid = model;
    // Each bad reference is dropped without a message, including the one whose category belongs to
    // dimension 0 while the record names dimension 1. The result must equal the valid model's
    // fields.
    model.values.push_back(share(7, 0, 0, 1, 1));  // no such measure
    model.values.push_back(share(0, 0, 9, 1, 1));  // no such category
    model.values.push_back(share(0, 1, 0, 1, 1));  // a category of another dimension
    model.values.push_back(share(-1, -1, -1, 1, 1));
    model.irregularities.push_back(irregularity(0, 5, 1, 1, 1));
    ASSERT_TRUE(editors.internalize(model));
    EXPECT_EQ(dumpEditorFields(editors.externalize()), dumpEditorFields(valid));
}

// A dimension's first category must be at level 1, each next category at most one level deeper
// than the one before, and all levels within 1 to 128. The cases break this by starting at 2,
// jumping from 1 to 3, falling to 0 and going negative.
TEST_F(ArraysRoundTripTest, LevelsTheTreeCannotShowAreRefusedAndChangeNothing) {
    ASSERT_TRUE(editors.internalize(smallModel()));
    const std::string before = dumpModel(editors.externalize());
    const std::string status = editors.statusText();
    struct Case {
        std::vector<int> levels;
        int badLevel;
    };
    const Case cases[] = {{{2}, 2}, {{1, 3}, 3}, {{1, 0}, 0}, {{1, 2, 3, -4}, -4}};
    for (const Case& c : cases) {
        ModelArrays model;
        model.dimensions = {dimension("D", "D")};
        for (int level : c.levels) {
            model.categories.push_back(category("c" + std::to_string(level), "", level, 0));
        }
        const ModelArrays given = model;
        messages.expect("The model cannot be shown in the editors: the category \"c" +
                        std::to_string(c.badLevel) + "\" of the dimension \"D\" lies at level " +
                        std::to_string(c.badLevel) +
                        ", but categories lie at levels 1 to 128, each at most one level below "
                        "the category before it.");
        // A refusal must leave the checksum, the given arrays, the editors' contents and the
        // status text exactly as they were.
        std::string checksum = "unchanged";
        EXPECT_FALSE(nulInternalizeReaderWriterArrays(editors, model, checksum, {}, {}, false, "x",
                                                      "Arrays.log"));
        EXPECT_EQ(checksum, "unchanged");
        EXPECT_EQ(dumpModel(model), dumpModel(given));
        EXPECT_EQ(dumpModel(editors.externalize()), before);
        EXPECT_EQ(editors.statusText(), status);
    }

    ModelArrays stray;
    stray.dimensions = {dimension("D", "D")};
    // A parent dimension index of 3 in a model with one dimension gets its own message rather than
    // the level message.
    stray.categories = {category("lost", "", 1, 3)};
    messages.expect(
        "The model cannot be shown in the editors: the category \"lost\" belongs to no "
        "dimension.");
    EXPECT_FALSE(editors.internalize(stray));
    EXPECT_EQ(dumpModel(editors.externalize()), before);
}

// A chain of 128 categories, each one level below the last, is the deepest the tree accepts. The
// codes k1 to k128 keep every code unique even though all the names are "c".
TEST_F(ArraysRoundTripTest, TheDeepestLevelIs128) {
    ModelArrays model;
    model.dimensions = {dimension("D", "D")};
    for (int level = 1; level <= 128; ++level) {
        model.categories.push_back(category("c", "k" + std::to_string(level), level, 0));
    }
    expectRoundTrip(model);
}

// SetUp internalizes the three-dimension model. expectRefused then passes the small model's arrays
// as the output, so a refusal can be seen to leave unrelated contents untouched.
class ExternalizeRefusalTest : public ArraysRoundTripTest {
protected:
    void SetUp() override { ASSERT_TRUE(editors.internalize(threeDimensions())); }

    // Externalize refuses with the message and leaves the arrays as they were.
    void expectRefused(const std::string& message) {
        ModelArrays arrays = smallModel();
        const std::string before = dumpModel(arrays);
        std::string checksum = "unchanged";
        messages.expect(message);
        EXPECT_FALSE(
            nulExternalizeReaderWriterArrays(editors, arrays, checksum, "x", "Arrays.log"));
        EXPECT_EQ(dumpModel(arrays), before);
        EXPECT_EQ(checksum, "unchanged");
    }
};

// The message names the measure and says what to put right; an empty reference (what it
// named was removed) is told as missing.
TEST_F(ExternalizeRefusalTest, ReferencesOfWeightedMeasuresThatResolveToNothing) {
    StringGrid& grid = editors.sgdMeasures;
    // Each refusal names the problem, then adds two carriage returns and the advice on what to
    // choose.
    const std::string chooseSource = "\r\rChoose an independent measure as its Source Measure.";
    const std::string chooseDimension =
        "\r\rChoose one of the model's dimensions as its Weighting Dimension, or give it another "
        "Type.";
    // Row 2 is Units. An empty reference is reported as missing; a name that resolves to the wrong
    // kind of measure, or to no dimension, is quoted in the message.
    grid.setCell(kMeasuresSourceMeasure, 2, "");
    expectRefused("Sorry, the measure Units has no Source Measure." + chooseSource);
    grid.setCell(kMeasuresSourceMeasure, 2, "Visits");  // a weighted measure
    expectRefused(
        "Sorry, the Source Measure of the measure Units (i.e. Visits) is not an independent "
        "measure of the model." +
        chooseSource);
    grid.setCell(kMeasuresSourceMeasure, 2, "Sales");
    grid.setCell(kMeasuresWeightingDimension, 2, "Nowhere");
    expectRefused(
        "Sorry, the Weighting Dimension of the measure Units (i.e. Nowhere) is not a dimension of "
        "the model." +
        chooseDimension);
    grid.setCell(kMeasuresWeightingDimension, 2, "");
    expectRefused("Sorry, the measure Units has no Weighting Dimension." + chooseDimension);
}

TEST_F(ExternalizeRefusalTest, NumbersThatDoNotConvert) {
    StringGrid& grid = editors.sgdMeasures;
    // The Pos. Total is checked before the Neg. Total. "12,5" is accepted, and the last lines show
    // it read as 12.5, so only the empty Neg. Total is reported.
    grid.setCell(kMeasuresPosTotal, 1, "1.2.3");
    expectRefused("Sorry, the Pos. Total of the measure Sales (i.e. 1.2.3) is not a number.");
    grid.setCell(kMeasuresPosTotal, 1, "12,5");
    grid.setCell(kMeasuresNegTotal, 1, "");
    expectRefused("Sorry, the Neg. Total of the measure Sales (i.e. ) is not a number.");
    grid.setCell(kMeasuresNegTotal, 1, "0");
    // The type is set to 0 first so that the Global Percentage cell is the one under test, where
    // 4.5 is refused as not whole.
    grid.setCell(kMeasuresIrregularityType, 1, strMeasuresIrregTypeTextGet(0));
    grid.setCell(kMeasuresGlobalPercentage, 1, "4.5");
    expectRefused(
        "Sorry, the Global Percentage of the measure Sales (i.e. 4.5) is not a whole number.");
    grid.setCell(kMeasuresGlobalPercentage, 1, "45");
    const ModelArrays out = editors.externalize();
    EXPECT_EQ(out.measures[0].dblPosTotal, 12.5);
    EXPECT_EQ(out.measures[0].intGlobalPercent, 45);
}

// Units is weighted, so its unusable Pos. Total and Global Percentage cells cause no refusal. It
// externalizes with a zero total, zero global percent and irregularity type 0.
TEST_F(ExternalizeRefusalTest, CellsAWeightedMeasureDoesNotUseAreNotRead) {
    StringGrid& grid = editors.sgdMeasures;
    grid.setCell(kMeasuresPosTotal, 2, "not a number");
    grid.setCell(kMeasuresGlobalPercentage, 2, "?");
    const ModelArrays out = editors.externalize();
    EXPECT_EQ(out.measures[1].dblPosTotal, 0.0);
    EXPECT_EQ(out.measures[1].intGlobalPercent, 0);
    EXPECT_EQ(out.measures[1].intIrregularityType, 0);
}

}  // namespace
}  // namespace vantorell
