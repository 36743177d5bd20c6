/*
 * Tests for RecordWriter, which writes records into an AtomicFile and also keeps a SHA-256 digest
 * of them. An empty key gives CRLF lines; a key gives the record layer of fixed-length lines. The
 * writeRecords helper writes each record with nulWriteRecord, then calls nulFinishChecksum and
 * then commits the file. digestOf passes a null file, so it only computes the digest. The tests
 * read the bytes back with the test helpers and check that records the form cannot carry throw
 * ModelWriteError. They also check how the digest is framed, and that blocks built ahead in a
 * RecordBuffer come out byte for byte as single writes would.
 */
#include "designer/model/RecordWriter.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <vector>

#include "designer/model/FileKey.h"
#include "designer/model/RecordBuffer.h"
#include "platform/AtomicFile.h"
#include "tests/support/RecordLayer.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::TempFolder;

// Writes the records through a RecordWriter into a file and returns the file's bytes.
std::string writeRecords(const TempFolder& dir, const std::vector<std::string>& records,
                         const std::string& fileKey, std::string* digest = nullptr) {
    // The checksum is finished before commit, the same order the block test uses.
    AtomicFile file(dir.file("out.vtm"));
    RecordWriter out(&file, fileKey, true);
    for (const std::string& r : records) {
        out.nulWriteRecord(r);
    }
    const std::string d = out.nulFinishChecksum();
    file.commit();
    if (digest != nullptr) {
        *digest = d;
    }
    return dir.read("out.vtm");
}

std::string digestOf(const std::vector<std::string>& records) {
    // A null file writes nothing, and the third argument set to true keeps the digest. With false,
    // nulFinishChecksum returns "".
    RecordWriter out(nullptr, "", true);
    for (const std::string& r : records) {
        out.nulWriteRecord(r);
    }
    return out.nulFinishChecksum();
}

// Records that test the escaping and the framing: the escape characters "`" and "~" alone and
// mixed, blanks at both ends, empty records, a record longer than one line, and leading "*" and
// ">".
const std::vector<std::string> kAwkwardRecords = {
    "VT0200",
    "",
    " ",
    "a b",
    "`",
    "~",
    "~`",
    "`~ `",
    " leading and trailing ",
    "M1",
    "-20000.5",
    std::string(160, 'x'),
    "Sales & `Returns` ~ net",
    "*",
    ">Parent",
};

TEST(RecordWriterTest, RecordLayerReadsBackWithFullLines) {
    TempFolder dir;
    // The password itself holds the escape characters.
    const std::string key = strFileKeyForm("pass word~`", true);
    const std::string bytes = writeRecords(dir, kAwkwardRecords, key);

    std::vector<std::size_t> lengths;
    EXPECT_EQ(test::decodeRecordLayer(bytes, key, &lengths), kAwkwardRecords);
    ASSERT_GE(lengths.size(), 5u);
    // Every line except the last is full, and the last line holds between 1 and kRecordLineLength
    // characters.
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
        EXPECT_EQ(lengths[i], kRecordLineLength) << "line " << i;
    }
    EXPECT_GT(lengths.back(), 0u);
    EXPECT_LE(lengths.back(), kRecordLineLength);
    // Nothing of the records shows in clear.
    EXPECT_EQ(bytes.find("VT0200"), std::string::npos);
    EXPECT_EQ(bytes.find("xxxxxxxx"), std::string::npos);
}

TEST(RecordWriterTest, LayerEndingOnAFullLineHasNoShortLine) {
    TempFolder dir;
    const std::string key = strFileKeyForm("pw", true);
    // Frames of 2 + 63 characters fill exactly one line each.
    const std::vector<std::string> records = {std::string(63, 'a'), std::string(63, 'b')};
    std::vector<std::size_t> lengths;
    EXPECT_EQ(test::decodeRecordLayer(writeRecords(dir, records, key), key, &lengths), records);
    // Two full lines and no empty or short line after them.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{65, 65}));
}

TEST(RecordWriterTest, PlainRecordsAreCrlfLines) {
    TempFolder dir;
    const std::string bytes = writeRecords(dir, kAwkwardRecords, "");
    EXPECT_EQ(test::crlfLines(bytes), kAwkwardRecords);
    EXPECT_EQ(bytes.substr(0, 8), "VT0200\r\n");
}

// Plain lines refuse LF and CR, because these would split the record. The keyed form also refuses
// non-ASCII bytes and tab.
TEST(RecordWriterTest, RecordsTheFormCannotCarryAreRefused) {
    struct Case {
        std::string record;
        std::string fileKey;
    } cases[] = {
        {"two\nlines", ""},
        {"carriage\rreturn", ""},
        {"caf\xC3\xA9", strFileKeyForm("pw", true)},
        {"tab\there", strFileKeyForm("pw", true)},
        {"two\nlines", strFileKeyForm("pw", true)},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        AtomicFile file(dir.file("out.vtm"));
        RecordWriter out(&file, c.fileKey, true);
        EXPECT_THROW(out.nulWriteRecord(c.record), ModelWriteError) << c.record;
    }
    // Without writing, any text goes into the digest.
    RecordWriter digestOnly(nullptr, "", true);
    EXPECT_NO_THROW(digestOnly.nulWriteRecord("caf\xC3\xA9\nlatte"));
}

// Records are collected in buffers of a fixed size; one longer than a buffer still goes
// out whole, into the file and into the digest.
TEST(RecordWriterTest, RecordsLongerThanTheBuffersGoOutWhole) {
    std::vector<std::string> records;
    std::string expectedFile;
    // The length goes in base 128, low 7 bits first, with the high bit set while more bytes
    // follow. For example, 300 becomes 0xAC 0x02, and 5 is the single byte 0x05.
    std::string framed;  // the digest's input: each record after its length, 7 bits a byte
    for (const std::size_t size : {5, 70000, 300000, 5000, 1 << 20, 0, 12}) {
        // Each record is filled with its own letter, so a record cut or moved would change both
        // the file and the digest.
        const std::string record(size, static_cast<char>('a' + records.size()));
        records.push_back(record);
        expectedFile += record + "\r\n";
        std::size_t length = size;
        while (length >= 0x80) {
            framed.push_back(static_cast<char>(0x80 | (length & 0x7F)));
            length >>= 7;
        }
        framed.push_back(static_cast<char>(length));
        framed += record;
    }
    TempFolder dir;
    std::string digest;
    EXPECT_EQ(writeRecords(dir, records, "", &digest), expectedFile);
    const QByteArray expected = QCryptographicHash::hash(
        QByteArrayView(framed.data(), static_cast<qsizetype>(framed.size())),
        QCryptographicHash::Sha256);
    // The digest is the lowercase hex SHA-256 of that framed input, and the digest-only writer
    // must give the same.
    EXPECT_EQ(digest, expected.toHex().toStdString());
    EXPECT_EQ(digestOf(records), digest);
}

TEST(RecordWriterTest, DigestDependsOnTheRecordsAloneNotOnTheirForm) {
    TempFolder dir;
    std::string plain;
    std::string keyed;
    writeRecords(dir, kAwkwardRecords, "", &plain);
    writeRecords(dir, kAwkwardRecords, strFileKeyForm("pw", true), &keyed);
    const std::string digestOnly = digestOf(kAwkwardRecords);
    // The plain form, the keyed form and the digest-only writer must all give one digest.
    EXPECT_EQ(plain, digestOnly);
    EXPECT_EQ(keyed, digestOnly);
    EXPECT_EQ(digestOnly.size(), 64u);
    EXPECT_EQ(digestOnly.find_first_not_of("0123456789abcdef"), std::string::npos);

    // Record boundaries count: the same characters cut differently are another digest.
    EXPECT_NE(digestOf({"ab", "c"}), digestOf({"a", "bc"}));
    EXPECT_NE(digestOf({"a", ""}), digestOf({"a"}));
    EXPECT_NE(digestOf({"a", "b"}), digestOf({"b", "a"}));
    EXPECT_NE(digestOf({std::string(200, 'a')}),
              digestOf({std::string(100, 'a'), std::string(99, 'a')}));
    // With no records, the digest is the SHA-256 of empty input.
    EXPECT_EQ(digestOf({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    RecordWriter excluded(nullptr, "", false);
    excluded.nulWriteRecord("a");
    EXPECT_EQ(excluded.nulFinishChecksum(), "");
}

// Records made ahead into blocks go out exactly as if each had been written on its own, in
// every form, whatever the blocks' sizes (one record, empty, many pieces).
TEST(RecordWriterTest, BlocksGoOutAsTheirRecordsWouldOneByOne) {
    // Adds 30,000 records with runs of up to 69 backticks, so that many records need escaping.
    std::vector<std::string> records = kAwkwardRecords;
    for (int i = 0; i < 30000; ++i) {
        records.push_back("C" + std::to_string(i) + " " + std::string(i % 70, '`'));
    }
    // The ends are cumulative indexes. The repeated 1 gives an empty block, then come blocks of 4
    // records and of about 20,000, and the rest.
    const std::vector<std::size_t> blockEnds = {1, 1, 5, 20000, records.size()};

    TempFolder dir;
    for (const std::string& key : {std::string(), strFileKeyForm("pw", true)}) {
        SCOPED_TRACE(key.empty() ? "plain" : "record layer");
        std::string expectedDigest;
        const std::string expected = writeRecords(dir, records, key, &expectedDigest);

        std::string digest;
        {
            AtomicFile file(dir.file("blocks.vtm"));
            RecordWriter out(&file, key, true);
            // The block forms each record the way this writer would, plain or keyed, for the file
            // and for the digest.
            RecordBuffer block(out.writing(), out.writingPlainLines());
            std::size_t begin = 0;
            for (const std::size_t end : blockEnds) {
                block.clear();
                for (std::size_t i = begin; i < end; ++i) {
                    block.writeFormed(records[i]);
                }
                // A large block is lent to the workers until they are done with it.
                out.waitForBlock(out.writeBlock(block));
                begin = end;
            }
            digest = out.nulFinishChecksum();
            file.commit();
        }
        EXPECT_EQ(dir.read("blocks.vtm"), expected);
        EXPECT_EQ(digest, expectedDigest);
    }

    // One block holding every record, with no file, must give the same digest as writing the
    // records one by one.
    RecordWriter digestOnly(nullptr, "", true);
    RecordBuffer block(digestOnly.writing(), digestOnly.writingPlainLines());
    for (const std::string& r : records) {
        block.writeFormed(r);
    }
    digestOnly.waitForBlock(digestOnly.writeBlock(block));
    EXPECT_EQ(digestOnly.nulFinishChecksum(), digestOf(records));
}

}  // namespace
}  // namespace vantorell
