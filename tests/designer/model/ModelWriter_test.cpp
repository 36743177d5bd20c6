/*
 * Tests of flgWriteFile on the small model: the bytes it saves against a golden file, the digest
 * it returns when only the digest is asked for, the numbering it writes back into the arrays, the
 * sections and values chosen by the model's shape, the texts and references it refuses with
 * ModelWriteError, and failures of the file itself. Each test builds its own TempFolder and fresh
 * copies of test::smallModel(). A save is checked by splitting the saved file into its
 * CRLF-separated records and comparing runs of them. The refusal and failure tests also check that
 * the target keeps its previous contents, the passed digest is untouched and the folder holds no
 * extra entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "designer/engineclient/ProtectedModelWriter.h"
#include "platform/FileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ModelBuilder.h"
#include "tests/support/ModelCompare.h"
#include "tests/support/ModelInvariants.h"
#include "tests/support/RecordLayer.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using test::TempFolder;

// The points value of every save unless a case passes its own; SectionsFollowTheModelsShape passes
// 7, which then appears after both NPOI and OUT in the records.
constexpr int kPoints = test::kSmallModelPoints;

// Forwards the debug mask, points and optional reason to flgWriteFile with the three flags set
// true, and returns its result; a non-null reason receives the text the failure tests compare.
bool savePlain(const TempFolder& program, ModelArrays& model, const std::string& file,
               std::string& digest, int debugMask = 0, int points = kPoints,
               std::string* reason = nullptr) {
    return flgWriteFile(program.path(), file, "", "", debugMask, digest, true, true, true, model,
                        points, reason);
}

// The model is taken by value because flgWriteFile rewrites identifiers, leaf numbers and work
// fields in the arrays it gets, as the next test shows, so the caller's model stays as it was.
std::string digestOnly(ModelArrays model, int points = kPoints) {
    // Starts as a text no digest can equal, so a call that returned true without setting the
    // digest fails the comparisons that use it.
    std::string digest = "unset";
    // With the fourth flag false and no file name, the call only computes the digest; the folder
    // that does not exist is never needed for that, since the call is expected to succeed.
    EXPECT_TRUE(
        flgWriteFile("/nonexistent/", "", "", "", 0, digest, true, false, true, model, points));
    return digest;
}

// The records of the plain file the model saves to.
std::vector<std::string> savedRecords(ModelArrays model, int points = kPoints) {
    // Each call saves into its own temporary folder, so calls never see each other's files.
    TempFolder dir;
    std::string digest;
    EXPECT_TRUE(savePlain(dir, model, dir.file("m.vtm"), digest, 0, points));
    return test::crlfLines(dir.read("m.vtm"));
}

// The `count` records that follow the first occurrence of `after` in the section `section`.
std::vector<std::string> recordsAfter(const std::vector<std::string>& records,
                                      const std::string& section, const std::string& after,
                                      std::size_t count) {
    // The search for `after` begins at the first `section` record, so an equal text earlier in the
    // file is skipped: "M1" also follows "REV" in the MEAS section, but searched from "PER" the
    // one in the PER section is found.
    const auto start = std::find(records.begin(), records.end(), section);
    const auto it = std::find(start, records.end(), after);
    // At least count + 1 records must start at `after`, itself and the count that follow; with 3
    // records left and count 3 only 2 follow, so it fails. A missing section makes start the end,
    // which fails the same way.
    if (it == records.end() || static_cast<std::size_t>(records.end() - it) <= count) {
        ADD_FAILURE() << "no " << count << " records after " << after;
        return {};
    }
    // Copies exactly the count records after `after`, not `after` itself.
    return std::vector<std::string>(it + 1, it + 1 + static_cast<std::ptrdiff_t>(count));
}

TEST(ModelWriterTest, SmallModelMatchesTheGoldenFile) {
    TempFolder dir;
    ModelArrays model = test::smallModel();
    ASSERT_TRUE(test::modelArraysValid(model));
    std::string digest;
    ASSERT_TRUE(savePlain(dir, model, dir.file("small.vtm"), digest));
    EXPECT_EQ(dir.read("small.vtm"),
              readWholeFile(test::sourcePath("tests/designer/data/small_model.vtm")));
    // The digest of a real save must equal the digest-only result for an unchanged model, so both
    // paths hash the same records.
    EXPECT_EQ(digest, digestOnly(test::smallModel()));

    // Saving again, unchanged, gives the same bytes and digest.
    std::string again;
    ASSERT_TRUE(savePlain(dir, model, dir.file("again.vtm"), again));
    EXPECT_EQ(dir.read("again.vtm"), dir.read("small.vtm"));
    EXPECT_EQ(again, digest);
    // Two entries, small.vtm and again.vtm: neither save left a temporary file behind.
    EXPECT_EQ(findEntries(dir.path() + "*").size(), 2u) << "no temporary file is left behind";
}

// Every stale value set below is overwritten by the digest-only call, so the numbering is computed
// on each save and never taken from the arrays.
TEST(ModelWriterTest, IdentifiersLeafNumbersAndChainAreStoredEvenForTheDigestAlone) {
    ModelArrays model = test::smallModel();
    for (TCategoryRecord& c : model.categories) {
        c.strFileId = "stale";
        c.intLeafNumber = 99;
        c.intNextLeafIndex = 99;
    }
    model.measures[0].intFirstValueIndex = 42;
    model.measures[1].intFirstValueIndex = 42;
    std::string digest;
    ASSERT_TRUE(
        flgWriteFile("/nonexistent/", "", "", "", 0, digest, true, false, true, model, kPoints));

    const std::vector<std::string> ids = {"C1D1", "C1D2", "C1D3", "H2D1", "H2D2",
                                          "C2D4", "C2D5", "C2D6", "C2D7"};
    // Leaves are numbered from 0 within each dimension while the two parents, categories 3 and 4,
    // get -1 and -2.
    const std::vector<int> leafNumbers = {0, 1, 2, -1, -2, 0, 1, 2, 3};
    // Each leaf points at the next leaf's index, across dimensions too: leaf 2 of the first
    // dimension points at 5, the first leaf of the second; the last leaf ends the chain with -2,
    // and the parents keep the stale 99.
    const std::vector<int> next = {1, 2, 5, 99, 99, 6, 7, 8, -2};
    for (std::size_t i = 0; i < model.categories.size(); ++i) {
        EXPECT_EQ(model.categories[i].strFileId.str(), ids[i]) << i;
        EXPECT_EQ(model.categories[i].intLeafNumber, leafNumbers[i]) << i;
        EXPECT_EQ(model.categories[i].intNextLeafIndex, next[i]) << i;
    }
    EXPECT_EQ(model.dimensions[0].strFileId.str(), "D1");
    EXPECT_EQ(model.dimensions[1].strFileId.str(), "D2");
    EXPECT_EQ(model.dimensions[0].intLeafLastIndex, 0);  // the model's first leaf
    EXPECT_EQ(model.measures[0].strFileId.str(), "M1");
    EXPECT_EQ(model.measures[1].strFileId.str(), "M2");
    EXPECT_EQ(model.measures[0].intFirstValueIndex, 0);
    // The second measure's value records start at index 9 of the values array, the first measure's
    // at 0.
    EXPECT_EQ(model.measures[1].intFirstValueIndex, 9);
    // The absolute values written are kept in the work fields, parents included.
    EXPECT_DOUBLE_EQ(model.values[3].dblWorkPercentage, 150000.3);
    EXPECT_DOUBLE_EQ(model.values[3].dblWorkNegPercentage, 500000);
    EXPECT_DOUBLE_EQ(model.values[8].dblWorkPercentage, 450000);
    // Computed from a fresh model, so the rewritten fields do not change the digest.
    EXPECT_EQ(digest, digestOnly(test::smallModel()));
}

TEST(ModelWriterTest, SectionsFollowTheModelsShape) {
    const ModelArrays full = test::smallModel();
    const std::vector<std::string> header = {"VT0200", "INFO", "NCAT"};
    struct Case {
        const char* name;
        std::function<void(ModelArrays&)> shape;
        std::vector<std::string> expected;
    } cases[] = {
        {"empty",
         [](ModelArrays& m) { m.clear(); },
         {"VT0200", "INFO", "NCAT", "0", "NPOI", "7", "*", "OUT", "7", "END"}},
        {"measures only",
         [](ModelArrays& m) {
             m.clear();
             m.measures = {test::smallModel().measures[0]};
         },
         {"VT0200",  "INFO", "NCAT", "0", "NPOI", "7",   "*",      "MEAS",
          "Revenue", "REV",  "M1",   "*", "PER",  "M1",  "-20000", "1250000.5",
          "-1",      "2",    "*",    "*", "*",    "OUT", "7",      "END"}},
        {"no categories",
         [](ModelArrays& m) {
             m.categories.clear();
             m.values.clear();
             m.irregularities.clear();
             m.measures.resize(1);
             m.dimensions.resize(1);
         },
         {"VT0200",  "INFO", "NCAT", "0",      "NPOI",      "7",      "*",   "MEAS",
          "Revenue", "REV",  "M1",   "*",      "DIM",       "Region", "REG", "D1",
          "*",       "PER",  "M1",   "-20000", "1250000.5", "-1",     "2",   "D1",
          "0",       "0",    "*",    "*",      "*",         "OUT",    "7",   "END"}},
        {"no measures",
         [](ModelArrays& m) {
             m.measures.clear();
             m.values.clear();
             m.irregularities.clear();
             m.dimensions.resize(1);
             m.categories.resize(2);
         },
         {"VT0200", "INFO", "NCAT", "2",   "NPOI", "7",     "*",  "DIM",  "Region",
          "REG",    "D1",   "*",    "CAT", "D1",   "North", "N",  "C1D1", "South",
          "S",      "C1D2", "*",    "*",   "OUT",  "7",     "END"}},
    };
    // The records show the rules: INFO, NCAT and NPOI are always written and END closes the file,
    // MEAS comes only with measures, DIM only with dimensions, CAT only with categories, PER only
    // with measures, and each section ends with "*".
    for (const Case& c : cases) {
        ModelArrays model = full;
        c.shape(model);
        EXPECT_EQ(savedRecords(model, 7), c.expected) << c.name;
    }
}

TEST(ModelWriterTest, IrregularitiesByType) {
    struct Case {
        int type;
        std::function<void(TArrIrregularities&)> change;
        std::vector<std::string> expected;  // after the positive total
    } cases[] = {
        {0, [](TArrIrregularities& r) { r.clear(); }, {"37", "D1", "C1D1"}},
        {1, [](TArrIrregularities&) {}, {"-1", "1", "D1", "15", "D2", "10", "*"}},
        {2, [](TArrIrregularities&) {}, {"-1", "2", "D1", "15", "1", "5", "D2", "10", "0", "*"}},
        {3,
         [](TArrIrregularities& r) {
             // A family number other than 0 makes the D2 entry carry a third number, the
             // inter-family irregularity 0.25 written as 25.
             r[1].intIrregularityFamilyNumber = 2;
             r[1].dblInterFamilyIrregularity = 0.25;
         },
         {"-1", "3", "D1", "15", "1", "5", "D2", "10", "2", "25", "*"}},
        // Missing records are written as zeros, so the list keeps one entry per dimension.
        {3,
         [](TArrIrregularities& r) { r.erase(r.begin()); },
         {"-1", "3", "D1", "0", "0", "D2", "10", "0", "*"}},
        {1, [](TArrIrregularities& r) { r.clear(); }, {"-1", "1", "D1", "0", "D2", "0", "*"}},
    };
    // Each expected run starts after the positive total in the PER section: type 0 writes the
    // global percentage and goes straight on to the dimension runs, while types 1 to 3 write -1,
    // the type and then one entry per dimension closed by "*".
    for (const Case& c : cases) {
        ModelArrays model = test::smallModel();
        // The global percentage is set for every case but appears only in the type 0 run.
        model.measures[0].intIrregularityType = c.type;
        model.measures[0].intGlobalPercent = 37;
        c.change(model.irregularities);
        EXPECT_EQ(recordsAfter(savedRecords(model), "PER", "1250000.5", c.expected.size()),
                  c.expected)
            << "type " << c.type;
    }
}

// The totals run reads the negative total first, negated, then the positive total and -1; with a
// negative total of 0 the negative is left out.
TEST(ModelWriterTest, NegativeColumnFollowsTheTotals) {
    struct Case {
        double positive;
        double negative;
        std::vector<std::string> totals;  // after "M1"
        std::vector<std::string> region;  // the Region run
    } cases[] = {
        {1250000.5,
         20000,
         {"-20000", "1250000.5", "-1"},
         {"D1", "C1D1", "500000", "-200000", "C1D2", "300000", "-800000", "C1D3", "200000", "0",
          "*"}},
        {1250000.5,
         0,
         {"1250000.5", "-1"},
         {"D1", "C1D1", "500000", "C1D2", "300000", "C1D3", "200000", "*"}},
        // The negative column comes with every negative total, also without a positive one.
        {0,
         20000,
         {"-20000", "0", "-1"},
         {"D1", "C1D1", "500000", "-200000", "C1D2", "300000", "-800000", "C1D3", "200000", "0",
          "*"}},
    };
    for (const Case& c : cases) {
        ModelArrays model = test::smallModel();
        model.measures[0].dblPosTotal = c.positive;
        model.measures[0].dblNegTotal = c.negative;
        const std::vector<std::string> records = savedRecords(model);
        EXPECT_EQ(recordsAfter(records, "PER", "M1", c.totals.size()), c.totals);
        const auto per = std::find(records.begin(), records.end(), "PER");
        // With a negative total each category of the Region run carries a second, negated number,
        // as 500000 then -200000 for C1D1; without one, each category has a single number.
        const auto run = std::search(per, records.end(), c.region.begin(), c.region.end());
        EXPECT_NE(run, records.end()) << "positive " << c.positive << " negative " << c.negative;
    }
}

TEST(ModelWriterTest, TextsTheReaderWouldMisreadAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::function<void(ModelArrays&)> change;
    } refused[] = {
        {"comment-like measure name", [](ModelArrays& m) { m.measures[0].strName = "<Revenue>"; }},
        {"comment-like dimension code", [](ModelArrays& m) { m.dimensions[1].strCode = "<P"; }},
        {"comment-like leaf name", [](ModelArrays& m) { m.categories[0].strName = "<none>"; }},
        {"closer as a leaf name", [](ModelArrays& m) { m.categories[8].strName = "*"; }},
        {"closer as a dimension name", [](ModelArrays& m) { m.dimensions[0].strName = "*"; }},
        {"parent mark on a leaf", [](ModelArrays& m) { m.categories[5].strName = ">Laptops"; }},
        {"line break", [](ModelArrays& m) { m.categories[2].strCode = "W\r\nX"; }},
        {"infinite total",
         [](ModelArrays& m) {
             m.measures[0].dblPosTotal = std::numeric_limits<double>::infinity();
         }},
        {"undefined ratio",
         [](ModelArrays& m) {
             m.values[10].dblAverageRatio = std::numeric_limits<double>::quiet_NaN();
         }},
        {"infinite irregularity",
         [](ModelArrays& m) {
             m.irregularities[0].dblStandardIrregularity = std::numeric_limits<double>::infinity();
         }},
        // References the reader could not follow, or would follow elsewhere.
        {"source measure 77", [](ModelArrays& m) { m.measures[1].intSourceMeasureIndex = 77; }},
        {"weighting dimension -3",
         [](ModelArrays& m) { m.measures[1].intWeightingDimensionIndex = -3; }},
        {"parent dimension 9", [](ModelArrays& m) { m.categories[4].intParentDimensionIndex = 9; }},
        {"categories of a dimension apart",
         [](ModelArrays& m) { std::swap(m.categories[2], m.categories[3]); }},
        {"a level skipped", [](ModelArrays& m) { m.categories[5].bytLevelNumber = 4; }},
        {"a dimension starting below its top level",
         [](ModelArrays& m) { m.categories[0].bytLevelNumber = 2; }},
        {"level 0", [](ModelArrays& m) { m.categories[8].bytLevelNumber = 0; }},
        {"deeper than a model holds",
         [](ModelArrays& m) {
             // Keeps the three leaves of the first dimension and chains kDeepestCategoryLevel + 1
             // levels, each one deeper, under the second, so only the depth limit is broken.
             m.categories.resize(3);
             for (int level = 1; level <= kDeepestCategoryLevel + 1; ++level) {
                 TCategoryRecord c;
                 c.strName = "Level " + std::to_string(level);
                 c.bytLevelNumber = level;
                 c.intParentDimensionIndex = 1;
                 m.categories.push_back(c);
             }
         }},
        {"negative global percentage",
         [](ModelArrays& m) {
             m.measures[0].intIrregularityType = 0;
             m.measures[0].intGlobalPercent = -1;
         }},
        {"negative positive total", [](ModelArrays& m) { m.measures[0].dblPosTotal = -5; }},
        {"negative negative total", [](ModelArrays& m) { m.measures[0].dblNegTotal = -5; }},
        {"value of measure 2", [](ModelArrays& m) { m.values[0].intMeasureIndex = 2; }},
        {"value of dimension 2", [](ModelArrays& m) { m.values[0].intDimensionIndex = 2; }},
        {"value of a category elsewhere", [](ModelArrays& m) { m.values[0].intCategoryIndex = 4; }},
        {"irregularity of dimension 5",
         [](ModelArrays& m) { m.irregularities[1].intDimensionIndex = 5; }},
    };
    // One target is shared by all cases, so each case also proves the earlier refused ones left it
    // untouched.
    TempFolder dir;
    const std::string target = dir.write("model.vtm", "previous contents");
    for (const Case& c : refused) {
        ModelArrays model = test::smallModel();
        c.change(model);
        std::string digest = "previous digest";
        // The throw happens before anything replaces the target, so the file and the digest passed
        // in both keep their previous values.
        EXPECT_THROW(savePlain(dir, model, target, digest), ModelWriteError) << c.name;
        EXPECT_EQ(digest, "previous digest");
        EXPECT_EQ(dir.read("model.vtm"), "previous contents") << c.name;
        EXPECT_EQ(findEntries(dir.path() + "*").size(), 1u) << c.name;
        // The change digest is still available for such a model.
        EXPECT_EQ(digestOnly(model).size(), 64u);
    }

    // Parents are written after ">", which keeps such names; a code may be "*".
    ModelArrays model = test::smallModel();
    // Parent names are written after ">", so "<Hardware>" and "*" cannot be misread there, and a
    // code of "*" is accepted as well.
    model.categories[3].strName = "<Hardware>";
    model.categories[4].strName = "*";
    model.categories[5].strCode = "*";
    std::string digest;
    ASSERT_TRUE(savePlain(dir, model, target, digest));
    const std::vector<std::string> records = test::crlfLines(dir.read("model.vtm"));
    EXPECT_EQ(
        recordsAfter(records, "CAT", "D2", 7),
        (std::vector<std::string>{"><Hardware>", "HW", "H2D1", ">*", "CMP", "H2D2", "Laptops"}));
    // The record after "Laptops" is its code, written as "*".
    EXPECT_EQ(recordsAfter(records, "CAT", "Laptops", 1), (std::vector<std::string>{"*"}));
}

TEST(ModelWriterTest, RefusalsNameTheRecordAndWhy) {
    TempFolder dir;
    const std::string target = dir.file("model.vtm");
    struct Case {
        std::function<void(ModelArrays&)> change;
        const char* message;
    } cases[] = {
        {[](ModelArrays& m) { m.measures[1].intSourceMeasureIndex = 77; },
         "The measure \"Units\" cannot be saved in a model file: its source measure, number 77, "
         "is not a measure of the model."},
        {[](ModelArrays& m) { m.measures[1].intWeightingDimensionIndex = -3; },
         "The measure \"Units\" cannot be saved in a model file: its weighting dimension, "
         "number -3, is not a dimension of the model."},
        {[](ModelArrays& m) { m.categories[4].intParentDimensionIndex = 9; },
         "The category \"Computers\" cannot be saved in a model file: it belongs to the "
         "dimension number 9, but the model's dimensions are numbered 0 to 1."},
        {[](ModelArrays& m) { m.categories[5].bytLevelNumber = kDeepestCategoryLevel + 1; },
         "The category \"Laptops\" cannot be saved in a model file: it lies at level 129, "
         "deeper than the 128 levels a model holds."},
        {[](ModelArrays& m) { m.values[2].intCategoryIndex = 4; },
         "The value record number 2 cannot be saved in a model file: its category, number 4, "
         "is not a category of its dimension."},
        {[](ModelArrays& m) {
             // With the category set to -1, the message names the value record's measure.
             m.values[1].intCategoryIndex = -1;
             m.values[1].intMeasureIndex = 2;
         },
         "The value record number 1 cannot be saved in a model file: its measure, number 2, is "
         "not a measure of the model."},
    };
    // Each message names the record by its name or index, the bad number, and for a dimension
    // index the valid range: 0 to 1 for the two dimensions.
    for (const Case& c : cases) {
        ModelArrays model = test::smallModel();
        c.change(model);
        std::string digest;
        try {
            savePlain(dir, model, target, digest);
            ADD_FAILURE() << "saved: " << c.message;
        } catch (const ModelWriteError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A model whose measures have no categories to spread over keeps their totals, irregularity
// settings and global percentage: every measure has its block.
TEST(ModelWriterTest, MeasuresWithoutCategoriesKeepTheirTotals) {
    struct Case {
        const char* name;
        int dimensions;
        int irregularityType;
    } cases[] = {{"no dimensions", 0, 0},
                 {"no dimensions, irregular", 0, 2},
                 {"dimensions without categories", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMeasureRecord m = test::smallModel().measures[0];
        m.dblPosTotal = 500;
        m.dblNegTotal = 20.25;
        m.intIrregularityType = c.irregularityType;
        // The global percentage is only given for type 0; the irregular types keep 0.
        m.intGlobalPercent = c.irregularityType == 0 ? 15 : 0;
        ModelArrays model;
        model.measures = {m, m};
        model.measures[1].strName = "Units";
        model.measures[1].dblNegTotal = 0;
        model.dimensions.resize(static_cast<std::size_t>(c.dimensions));
        for (int d = 0; d < c.dimensions; ++d) {
            model.dimensions[static_cast<std::size_t>(d)].strName = "D" + std::to_string(d);
            // Two irregularity records per dimension, only for irregular types; with no dimensions
            // none are added, and the read-back count must still match.
            for (int k = 0; k < 2 && c.irregularityType != 0; ++k) {
                model.irregularities.push_back(test::irregularity(k, d, 0.25, 0.5, 1));
            }
        }
        TempFolder dir;
        ModelArrays read;
        ASSERT_TRUE(test::writtenAndRead(dir.file("m.vtm"), model, read));
        ASSERT_EQ(read.measures.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(read.measures[i].dblPosTotal, 500);
            // Compared per measure, since the second measure's negative total is set to 0 above.
            EXPECT_EQ(read.measures[i].dblNegTotal, model.measures[i].dblNegTotal);
            EXPECT_EQ(read.measures[i].intIrregularityType, c.irregularityType);
            EXPECT_EQ(read.measures[i].intGlobalPercent, m.intGlobalPercent);
        }
        EXPECT_EQ(read.irregularities.size(), model.irregularities.size());
        EXPECT_TRUE(read.values.empty());
    }
}

// Under a file-size limit (a full disk, a quota) the write fails, reports it with the
// system's reason, keeps the old file and the digest, and leaves no temporary file.
TEST(ModelWriterTest, AWriteOverAFileSizeLimitKeepsTheOldFile) {
    TempFolder dir;
    const std::string target = dir.write("model.vtm", "previous contents");
    // The lambda runs under a 512-byte file-size limit, below the small model's saved size, and
    // reports true only if the save failed, kept the digest and gave the system's text for the
    // error.
    EXPECT_TRUE(test::flgRunUnderFileSizeLimit(512, [&] {
        ModelArrays model = test::smallModel();
        std::string digest = "previous digest";
        std::string reason;
        return !savePlain(dir, model, target, digest, 0, kPoints, &reason) &&
               digest == "previous digest" &&
               reason == "cannot write " + target + ": File too large";
    })) << "the write reported success, or not why it failed";
    // Checked after the limit is lifted: the old contents survive the failed write.
    EXPECT_EQ(dir.read("model.vtm"), "previous contents");
    EXPECT_EQ(findEntries(dir.path() + "*").size(), 1u);
}

// One digest is shared by all three cases, so none of them may overwrite it.
TEST(ModelWriterTest, FailedWritesReportFailureWithTheReasonAndKeepTheDigest) {
    TempFolder dir;
    ModelArrays model = test::smallModel();
    std::string digest = "previous digest";
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {dir.file("missing/model.vtm"),
         "cannot create a file in " + dir.file("missing/") + ": No such file or directory"},
        {"", ""},
        {dir.path(), "cannot write " + dir.path() + ": not a regular file"},  // a folder
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(savePlain(dir, model, c.file, digest, 0, kPoints, &reason)) << c.file;
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(digest, "previous digest");
    // The cases write nothing the folder keeps, not even a temporary file.
    EXPECT_TRUE(findEntries(dir.path() + "*").empty());
}

TEST(ModelWriterTest, DebugMessages) {
    ModelArrays model = test::smallModel();
    {
        test::TestMessages messages;
        // The level messages compare each category with the next: the levels run 1, 1, 1, 1, 2, 3,
        // 3, 2, 1 over the nine categories, giving eight comparisons, the one at 3 being the step
        // from a leaf to the parent Hardware.
        messages.expect("Output of 9 categories.");
        for (const char* line :
             {"1 to next: 1 at 0", "1 to next: 1 at 1", "1 to next: 1 at 2", "1 to next: 2 at 3",
              "2 to next: 3 at 4", "3 to next: 3 at 5", "3 to next: 2 at 6", "2 to next: 1 at 7"}) {
            messages.expect(std::string("Comparing current level ") + line);
        }
        messages.expect("Processing Revenue")
            .expect("Processing independent measure.")
            .expect("Processing Units")
            .expect("Processing weighted measure.");
        std::string digest;
        // Only these three mask bits produce messages; the call's result and digest are not
        // checked here.
        flgWriteFile("/nonexistent/", "", "", "", 4 | 16 | 2048, digest, true, false, true, model,
                     kPoints);
    }
    {
        test::TestMessages messages;  // other bits: no message
        std::string digest;
        flgWriteFile("/nonexistent/", "", "", "", 1 | 2 | 8 | 32 | 64 | 1024, digest, true, false,
                     true, model, kPoints);
    }
}

}  // namespace
}  // namespace vantorell
