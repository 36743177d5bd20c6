// "Arrays.log" and the elapsed time of the status bar.
#include "designer/editing/ArraysLog.h"

#include <gtest/gtest.h>

#include "designer/editing/ArraysConversion.h"
#include "designer/editing/ElapsedTime.h"
#include "designer/model/rtnFiles.h"
#include "platform/FileSystem.h"
#include "tests/support/ModelBuilder.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEditors.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using namespace test;

// Each value here hits a formatting edge of the log. The second dimension's name is longer than
// the name column and pushes its row wider. Ports has a two-digit level. The Units total has three
// decimals and is rounded to two (12345678901.126 becomes 12345678901.13). The irregularity type
// is negative.
ModelArrays loggedModel() {
    ModelArrays m;
    m.dimensions = {dimension("Region", "REG"),
                    dimension("A name longer than twenty-five bytes", "X")};
    // The arguments are name, code, level and parent dimension index, as the expected rows show
    // (North at level 1 of dimension 0, Ports at level 12 of dimension 1).
    m.categories = {category("North", "N", 1, 0), category("Ports", "P", 12, 1)};
    TMeasureRecord units = weighted("Units", "UNI", 0, 1);
    units.dblPosTotal = 12345678901.126;
    units.dblNegTotal = -0.5;
    units.intIrregularityType = -1;
    units.intGlobalPercent = 100;
    m.measures = {independent("Sales", "SAL", 1250.5, 20, 2, 0), units};
    // The ratios passed as 1/3, 2.5 and 1.25 appear in the log as 2.50, 1.25 and 0.33, so the
    // log's column order differs from the argument order. The share record prints its ratios as
    // 0.00.
    m.values = {share(0, 0, 0, 1000000, 1000000), ratios(1, 1, 1, 1.0 / 3, 2.5, 1.25)};
    // Irregularity values are printed with three decimals (0.250, 0.500), unlike the two used for
    // totals and ratios.
    m.irregularities = {irregularity(0, 0, 0.25, 0.5, 1)};
    return m;
}

// Every line ends in CRLF and sections are separated by a line holding one space. Names and codes
// are right-aligned in fixed-width fields that grow when a value does not fit (1000000,
// 12345678901.13). Each row starts with its index and a colon, and the checksum closes the dump.
const char* const kLoggedModel =
    " \r\n"
    "--------------------------------------------------------\r\n"
    "Internalizing for file load... /models/sales.vtm\r\n"
    " \r\n"
    "Logged: 2024-Mar-05 @ 14:07:09\r\n"
    " \r\n"
    "[Dimensions]\r\n"
    " Idx:                   strName,                   strCode \r\n"
    "   0:                    Region,                       REG \r\n"
    "   1: A name longer than twenty-five bytes,                         X \r\n"
    " \r\n"
    "[Categories]\r\n"
    " Idx:                   strName,                   strCode, bytLevelNumber, "
    "intParentDimensionIndex \r\n"
    "   0:                     North,                         N,  1,   0 \r\n"
    "   1:                     Ports,                         P, 12,   1 \r\n"
    " \r\n"
    "[Measures]\r\n"
    " Idx:                   strName,                   strCode, chrType,   dblPosTotal,   "
    "dblNegTotal, intIrregularityType, intGlobalPercent, intSourceMeasureIndex, "
    "intWeightingDimensionIndex \r\n"
    "   0:                     Sales,                       SAL, I,    1250.50,      20.00,  2,   "
    "0,   0,   0 \r\n"
    "   1:                     Units,                       UNI, W, 12345678901.13,      -0.50, "
    "-1, 100,   0,   1 \r\n"
    " \r\n"
    "[MeasureValues]\r\n"
    " Idx: intMeasureIndex, intDimensionIndex, intCategoryIndex, intPercentage, intNegPercentage, "
    "dblMaximumRatio dblAverageRatio, dblMinimumRatio, \r\n"
    "   0:  0,  0,  0, 1000000, 1000000, 0.00 0.00, 0.00, \r\n"
    "   1:  1,  1,  1,  0,  0, 2.50 1.25, 0.33, \r\n"
    " \r\n"
    "[Irregularities]\r\n"
    " Idx: intMeasureIndex, intDimensionIndex, dblStandardIrregularity, "
    "dblInterFamilyIrregularity, intIrregularityFamilyNumber \r\n"
    "   0:  0,  0, 0.250, 0.500,  1 \r\n"
    " \r\n"
    "CheckSum: 0123abcd\r\n";

// The arguments come in the order dimensions, checksum, irregularities, values, measures,
// categories. The text prints dimensions, categories, measures, values, irregularities and then
// the checksum, with the caption and the fixed time stamp at the top.
TEST(ArraysLogTest, LayoutOfOneDump) {
    const ModelArrays m = loggedModel();
    EXPECT_EQ(strArraysLogText("Internalizing for file load... /models/sales.vtm", fixedLocalTime(),
                               m.dimensions, "0123abcd", m.irregularities, m.values, m.measures,
                               m.categories),
              kLoggedModel);
}

// Writing twice to the same path must append the second dump after the first instead of replacing
// the file. A folder that does not exist makes the write throw.
TEST(ArraysLogTest, DumpsAreAppended) {
    TempFolder folder;
    const ModelArrays m = loggedModel();
    const std::string path = folder.file("Arrays.log");
    for (int i = 0; i < 2; ++i) {
        nulArraysLogWrite(path, "Internalizing for file load... /models/sales.vtm", m.dimensions,
                          "0123abcd", m.irregularities, m.values, m.measures, m.categories,
                          fixedLocalTime());
    }
    EXPECT_EQ(folder.read("Arrays.log"), std::string(kLoggedModel) + kLoggedModel);
    // The "none" folder is never created inside the temporary folder, so the file cannot be
    // opened.
    EXPECT_THROW(
        nulArraysLogWrite(folder.file("none/Arrays.log"), "x", m.dimensions, "", m.irregularities,
                          m.values, m.measures, m.categories, fixedLocalTime()),
        FileIoError);
}

// Internalizing with the editors' default flags writes no log. With intArrayDebugFlags set to 1,
// internalize and then externalize each append one dump, in call order, to Arrays.log in the
// program folder.
TEST(ArraysLogTest, ConversionsLogWhenTheArrayDebugMaskIsSet) {
    TempFolder program;
    TestMessages messages;
    TestEditors editors(program.path());
    ASSERT_TRUE(editors.internalize(smallModel()));
    EXPECT_FALSE(fileExists(program.file("Arrays.log")));

    editors.intArrayDebugFlags = 1;
    ModelArrays given = smallModel();
    // A copy is kept because internalizing drains the given arrays, and the expected internalize
    // dump must show them as they were passed in.
    const ModelArrays copy = given;
    std::string checksum;
    ASSERT_TRUE(nulInternalizeReaderWriterArrays(editors, given, checksum, {}, {}, false,
                                                 "Internalizing for file load... a.vtm",
                                                 "Arrays.log"));
    ModelArrays out;
    std::string outChecksum;
    ASSERT_TRUE(nulExternalizeReaderWriterArrays(
        editors, out, outChecksum, "Externalizing for file save... a.vtm", "Arrays.log"));
    // The expected text is built with the same builder and fixedLocalTime. It therefore matches
    // only if both conversions stamp their dumps from that same fixed time, and only if their
    // checksums are the ones they returned.
    EXPECT_EQ(program.read("Arrays.log"),
              strArraysLogText("Internalizing for file load... a.vtm", fixedLocalTime(),
                               copy.dimensions, checksum, copy.irregularities, copy.values,
                               copy.measures, copy.categories) +
                  strArraysLogText("Externalizing for file save... a.vtm", fixedLocalTime(),
                                   out.dimensions, outChecksum, out.irregularities, out.values,
                                   out.measures, out.categories));
}

// The editors point at a folder that does not exist. A failed log write must become a message
// naming the full path, while both conversions still succeed.
TEST(ArraysLogTest, ALogThatCannotBeWrittenIsReportedAndTheConversionGoesOn) {
    TempFolder program;
    TestMessages messages;
    TestEditors editors(program.path() + "missing/");
    editors.intArrayDebugFlags = 1;
    // Expectations are registered before the call that raises them; the second one, for
    // externalize, is added only after internalize has used up the first.
    messages.expectContaining("The model arrays could not be written to the log file \"" +
                              program.path() + "missing/Arrays.log\".");
    ASSERT_TRUE(editors.internalize(smallModel()));
    messages.expectContaining("could not be written");
    ModelArrays out;
    std::string checksum;
    EXPECT_TRUE(nulExternalizeReaderWriterArrays(editors, out, checksum, "x", "Arrays.log"));
    // Externalize still fills the arrays (the small model's two measures) and the checksum even
    // though its log write failed.
    EXPECT_EQ(out.measures.size(), 2u);
    EXPECT_FALSE(checksum.empty());
}

// Elapsed time is formatted as hours, minutes, seconds and milliseconds. For example 3723456 ms is
// 1 h, 2 min, 3 s and 456 ms, giving 01:02:03.456. Hours are not limited to two digits (360000000
// ms gives 100), and a negative span is shown as zero.
TEST(ElapsedTimeTest, HoursMinutesSecondsAndThreeDigitsOfMilliseconds) {
    using std::chrono::milliseconds;
    // A default time point is used as the start, since only the difference between the two
    // arguments matters.
    const std::chrono::steady_clock::time_point start{};
    const std::pair<long long, const char*> cases[] = {
        {0, "00:00:00.000"},     {1005, "00:00:01.005"},    {1250, "00:00:01.250"},
        {59999, "00:00:59.999"}, {3723456, "01:02:03.456"}, {360000000, "100:00:00.000"},
        {-5, "00:00:00.000"},
    };
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(strElapsedTimeGet(start + milliseconds(ms), start), text) << ms;
    }
}

}  // namespace
}  // namespace vantorell
