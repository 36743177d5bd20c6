/*
 * Tests for reading records from model files through RecordSource with nulReadRecord and
 * nulReadRecordSkipComments. A source built with an empty key reads plain text, where each line is
 * one record. A source built with a key reads the record layer: each record is enciphered with
 * strEncrypt, put behind two length characters, and packed into lines of kRecordLayerLineLength
 * characters, so one record can span lines and one line can end a record and start the next. The
 * tests build such files with the test::keyedRecordFile and test::keyedRecordLines helpers. They
 * check the round trip, files cut at any byte, the error that names a bad line, and the debug
 * messages under bits 512 and 1024.
 */
#include "designer/model/RecordReader.h"

#include <gtest/gtest.h>

#include "common/Scrambler.h"
#include "designer/model/FileKey.h"
#include "designer/model/ModelFileError.h"
#include "tests/support/KeyedRecords.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

// One key serves every test, so keyed files written by the helpers and the sources that read them
// agree.
const std::string kKey = strFileKeyForm("open sesame", true);

// Gives the enciphered size, which, plus the two length characters, is how much of the layer one
// record takes.
std::size_t strEncryptedLength(const std::string& record) {
    return strEncrypt(record, kKey).size();
}

// Every record the source gives, up to its end; stops after `limit` so a loop shows.
std::vector<std::string> readAll(RecordSource& source, bool skipComments = false,
                                 std::size_t limit = 100000) {
    std::vector<std::string> records;
    std::string record;
    // The limit is checked first, so a reader that never reports an end still returns, and the
    // test fails on the count instead of hanging.
    while (records.size() < limit && (skipComments ? nulReadRecordSkipComments(source, record)
                                                   : nulReadRecord(source, record))) {
        records.push_back(record);
    }
    return records;
}

// Both line ends split records. A last line without a line end is still a record. An empty file
// gives nothing, while a lone line end gives one empty record.
TEST(RecordReaderTest, PlainLinesWithEitherLineEnd) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> records;
    } cases[] = {
        {"CRLF", "VT0200\r\nMEAS\r\n\r\nEND\r\n", {"VT0200", "MEAS", "", "END"}},
        {"LF", "VT0200\nMEAS\n\nEND\n", {"VT0200", "MEAS", "", "END"}},
        {"no line end at the end", "VT0200\r\nEND", {"VT0200", "END"}},
        {"empty file", "", {}},
        {"one empty line", "\r\n", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordSource source(c.text, "", 0, "f.vtm");
        EXPECT_EQ(readAll(source), c.records);
        // The string starts out non-empty to show that a read past the end clears it.
        std::string record = "left over";
        EXPECT_FALSE(nulReadRecord(source, record));  // and again: the end stays the end
        EXPECT_EQ(record, "");
    }
}

// Any record that begins with "<" is a comment, including "<" alone and "<<x". Empty records are
// kept, in the plain form and in the keyed form alike.
TEST(RecordReaderTest, CommentsAreSkippedButEmptyRecordsAreNot) {
    const std::vector<std::string> records = {"<comment", "A", "", "<", "<<x", "B", "<last"};
    RecordSource plain(test::joinLines(records), "", 0, "f.vtm");
    EXPECT_EQ(readAll(plain, true), (std::vector<std::string>{"A", "", "B"}));
    RecordSource keyed(test::keyedRecordFile(records, kKey), kKey, 0, "f.vte");
    EXPECT_EQ(readAll(keyed, true), (std::vector<std::string>{"A", "", "B"}));
}

TEST(RecordReaderTest, RecordLayerGivesBackEveryRecord) {
    // Records that span lines, lines that end one record and start the next, the empty
    // record (two length characters of code 33), the escape characters and blanks.
    const std::vector<std::string> records = {"VT0200",
                                              "",
                                              "a `grave` and a ~tilde~ and  blanks ",
                                              std::string(300, 'x'),
                                              "",
                                              "Espresso Beans",
                                              "C1D10",
                                              std::string(64, 'y'),
                                              "z",
                                              "-125000",
                                              "END"};
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        const std::string file = test::keyedRecordFile(records, kKey, lineEnd);
        const std::vector<std::string> lines = test::keyedRecordLines(records, kKey);
        // More than six lines, so that several full lines are checked for their fixed length.
        ASSERT_GT(lines.size(), 6u);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].size(), kRecordLayerLineLength);
        }
        RecordSource source(file, kKey, 0, "f.vte");
        EXPECT_EQ(readAll(source), records);
    }
}

// The file is cut after every byte count from 0 up to one short of its size, including a cut
// inside the length characters and inside a line.
TEST(RecordReaderTest, RecordLayerCutAnywhereEndsWithoutLooping) {
    const std::vector<std::string> records = {"VT0200", std::string(150, 'r'), "", "END"};
    const std::string file = test::keyedRecordFile(records, kKey, "\n");
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        RecordSource source(file.substr(0, cut), kKey, 0, "f.vte");
        const std::vector<std::string> got = readAll(source, false, 100);
        // Fewer than 100 records shows that the reader stopped at the cut and did not loop.
        ASSERT_LT(got.size(), 100u);
        // What whole lines hold comes back unchanged; a cut line may give anything.
        const std::size_t wholeLines = cut / (kRecordLayerLineLength + 1);
        std::size_t framedBytes = wholeLines * kRecordLayerLineLength;
        std::size_t expected = 0;
        // Counts the records whose whole frame of 2 length characters and ciphertext lies within
        // the framed bytes, and stops at the first record that crosses the cut.
        for (std::size_t used = 0; expected < records.size(); ++expected) {
            used += 2 + strEncryptedLength(records[expected]);
            if (used > framedBytes) {
                break;
            }
        }
        // There may be more records than expected, because the cut line can decode to anything.
        ASSERT_GE(got.size(), expected);
        for (std::size_t i = 0; i < expected; ++i) {
            EXPECT_EQ(got[i], records[i]);
        }
    }
}

TEST(RecordReaderTest, UndecipherableLineNamesTheLine) {
    std::vector<std::string> lines = test::keyedRecordLines({"VT0200", "MEAS", "END"}, kKey);
    lines.insert(lines.begin(), test::keyedRecordLines({std::string(60, 'p')}, kKey).front());
    for (const std::string& bad :
         {std::string("bad line"), std::string(300, 'w'), std::string("caf\xC3\xA9")}) {
        std::vector<std::string> broken = lines;
        broken.insert(broken.begin() + 1, bad);
        RecordSource source(test::joinLines(broken), kKey, 0, "/models/sent.vte");
        try {
            readAll(source);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ModelFileError& e) {
            EXPECT_NE(std::string(e.what()).find("Line 2 of the model file \"/models/sent.vte\""),
                      std::string::npos)
                << e.what();
        }
    }
}

// Bits 512 and 1024 together give one "Read:" message for each plain record, and a trace of each
// deciphering step for a keyed record.
TEST(RecordReaderTest, DebugMessagesOfBothForms) {
    {
        test::TestMessages messages;
        messages.expect("Read: VT0200").expect("Read: ");
        RecordSource source("VT0200\r\n\r\n", "", 512 | 1024, "f.vtm");
        readAll(source);
    }
    {
        const std::string line = test::keyedRecordLines({"Tea"}, kKey).front();
        const std::string enciphered = strEncrypt("Tea", kKey);
        test::TestMessages messages;
        // The line is first deciphered into the two length characters followed by the
        // still-enciphered record, which is then deciphered with the key.
        messages.expect("Decrypting " + line)
            .expect("to obtain " + std::string("!$") + enciphered)
            .expect("Length characters indicate length of: 3")
            .expect("Detected record: " + enciphered)
            .expect("Read and decrypted with " + kKey + " : Tea");
        RecordSource source(line + "\r\n", kKey, 1024 | 512, "f.vte");
        readAll(source);
    }
    {
        test::TestMessages messages;  // other bits: nothing
        // All bits except 512 and 1024 are set, and no message is expected.
        RecordSource source(test::keyedRecordFile({"Tea"}, kKey), kKey, ~(512 | 1024), "f.vte");
        readAll(source);
    }
}

}  // namespace
}  // namespace vantorell
