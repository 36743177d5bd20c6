// The digest a save keeps is that of the file it wrote: the records read back from the file
// give the digest the save left and the one the change check computes from the editors, so a
// save followed by the change check finds no change.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "designer/cubeserver/SendModelSession.h"
#include "designer/editing/ArraysConversion.h"
#include "designer/model/ChangeDigest.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "tests/support/CubeSessionFolders.h"
#include "tests/support/RealEngine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

// The change digest of a plain model file's records, one a line, taken from the file itself.
std::string digestOfFile(const std::string& path) {
    const std::string text = readWholeFile(path);
    ChangeDigest digest;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        digest.addRecord(line);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return digest.finish();
}

// The cases save through the fixture's document, dialogs and folder.
class SavedDigestTest : public ::testing::Test {
public:
    void SetUp() override {
        doc.mnuFileNewClick();
        named = program.write(
            "named.vtm", readWholeFile(test::sourcePath("tests/designer/data/small_model.vtm")));
        ASSERT_TRUE(doc.flgFileOpen(named));
        doc.change();
    }

    test::TempFolder program;
    test::TestMessages messages;
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService dialogScope{dialogs};
    test::TestDocument doc{program.path()};
    std::string named;
};

struct SaveCase {
    const char* name;
    // Saves the changed model somehow and leaves it open in `doc`; gives the file written.
    std::function<std::string(SavedDigestTest&)> save;
};

class SavedDigestCases : public SavedDigestTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedDigestCases, TheFileGivesTheDigestTheSaveKeptAndTheChangeCheckComputes) {
    const std::string saved = GetParam().save(*this);
    const std::string fromFile = digestOfFile(saved);
    EXPECT_EQ(fromFile, doc.strChecksum);
    doc.editors.externalize();  // as the change check does
    EXPECT_EQ(doc.editors.checksum, fromFile);
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());  // no question: TestMessages scripts none
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SavedDigestCases,
    ::testing::Values(SaveCase{"Save",
                               [](SavedDigestTest& t) {
                                   EXPECT_TRUE(t.doc.mnuFileSaveClick());
                                   return t.named;
                               }},
                      SaveCase{"SaveAs",
                               [](SavedDigestTest& t) {
                                   const std::string other = t.program.file("other.vtm");
                                   t.dialogs.queue(other);
                                   EXPECT_TRUE(t.doc.flgFileSaveAs());
                                   return other;
                               }},
                      // Send Model rewrites the file it sends with the requested points; the
                      // designer then opens what it wrote.
                      SaveCase{"SendModel",
                               [](SavedDigestTest& t) {
                                   EXPECT_TRUE(t.doc.mnuFileSaveClick());
                                   test::CubeSessionFolders folders;
                                   test::installRealEngine(folders.program.path());
                                   SendModelSession send(folders.unreachableContext());
                                   send.FormCreate();
                                   send.metPasswordChange("s3cret");
                                   EXPECT_TRUE(send.flgModelEncrypt(
                                       t.named, folders.program.file("Temp/sent.vtm"), 4321));
                                   EXPECT_TRUE(t.doc.flgFileOpen(t.named));
                                   EXPECT_EQ(t.doc.editors.intRequestedPoints, 4321);
                                   return t.named;
                               }}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorell
