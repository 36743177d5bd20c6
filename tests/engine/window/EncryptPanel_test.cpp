// The File Encryption panel's logic: round trips through its fields, what it refuses and
// says, its file choosers and the window's version text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/window/EncryptPanelLogic.h"
#include "platform/FileDialogService.h"
#include "tests/support/CipherRequests.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell::engine {
namespace {

using test::folderEntries;

// The two key texts the refusal and damage tests search for in message texts, to show that no key
// is ever echoed back; neither is empty, so the Key checks pass wherever these are used.
constexpr const char* kKey1 = "alpha key 1";
constexpr const char* kKey2 = "beta-key-2";
// The program start time passed to DoEncrypt; with TZ set to UTC, its time text is the one the
// round-trip test expects on the line after T.
constexpr std::time_t kStarted = 1700000000;

// Local time is taken in UTC here, so the texts are fixed.
class UtcZone {
public:
    // Remembers any TZ value, then forces UTC and calls tzset so the C library's local-time
    // conversions see the change at once.
    UtcZone() {
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Restores the saved TZ, or removes TZ when saved_ is empty, which covers both an unset and an
    // empty original value.
    ~UtcZone() {
        if (saved_.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", saved_.c_str(), 1);
        }
        ::tzset();
    }

private:
    // Empty when TZ was unset, or was set to an empty text, when the zone was made.
    std::string saved_;
};

// Each test gets a fresh temporary folder and a TestMessages that records the message boxes shown
// and the texts each test expects.
class EncryptPanelTest : public ::testing::Test {
protected:
    // Both paths lie in the temporary folder and the keys are the fixed pair; only the names and
    // the direction vary.
    EncryptPanelFields fields(const std::string& source, const std::string& target,
                              bool decrypt) const {
        return {folder.file(source), folder.file(target), kKey1, kKey2, decrypt};
    }

    test::TempFolder folder;
    test::TestMessages messages;
};

// Each expected text has exactly 24 characters, with the day of the month padded by a space, as in
// the first case; the third value checks that a leap day converts.
TEST(StartTimeKeyText, IsTheTimeTextOfTheCLibraryInTwentyFourCharacters) {
    UtcZone utc;
    EXPECT_EQ(startTimeKeyText(0), "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(startTimeKeyText(kStarted), "Tue Nov 14 22:13:20 2023");
    EXPECT_EQ(startTimeKeyText(951782400), "Tue Feb 29 00:00:00 2000");
}

TEST(EncryptPanelRequest, AsksForStagesAAndCWithTheGivenKeys) {
    // An empty Key 2 is accepted here, because this function only builds the request; the
    // emptiness check is done by DoEncrypt, as the refusal test shows.
    const CipherRequest r = encryptPanelRequest({"in", "out", "k1", "", true}, "third");
    EXPECT_EQ(r.sourcePath, "in");
    EXPECT_EQ(r.outputPath, "out");
    EXPECT_EQ(r.direction, CipherDirection::Decipher);
    EXPECT_TRUE(r.stages.a && r.stages.c);
    EXPECT_FALSE(r.stages.b || r.stages.d || r.automaticStages || r.keyBlockPresent);
    EXPECT_FALSE(r.noSecondKey);  // an empty Key 2 is not replaced by the built-in texts
    EXPECT_EQ(r.firstKey, "k1");
    EXPECT_EQ(r.secondKey, "");
    EXPECT_EQ(r.thirdKey, "third");
    EXPECT_EQ(encryptPanelRequest({"in", "out", "k1", "k2", false}, "").direction,
              CipherDirection::Encipher);
}

// Runs under UTC so the T line of the header is fixed text.
TEST_F(EncryptPanelTest, EnciphersAndDeciphersFilesOfEverySizeClass) {
    UtcZone utc;
    // Empty, under one block (stages C and D only), one block, a tail, several body lines.
    for (const std::size_t size : {0UL, 15UL, 16UL, 33UL, 1000UL, 70001UL}) {
        // Seeds with size + 1, so each size gets its own bytes and the empty case uses seed 1.
        const std::string plain = test::randomBytes(size, static_cast<std::uint32_t>(size + 1));
        folder.write("plain.bin", plain);
        // The enciphered file starts with a plain header: L and the plain length, T and the
        // start-time text, then M before the body; for example, 15 bytes give "L\n15\nT\n...".
        ASSERT_TRUE(DoEncrypt(fields("plain.bin", "plain.enc", false), kStarted)) << size;
        const std::string enciphered = folder.read("plain.enc");
        EXPECT_EQ(enciphered.rfind(
                      "L\n" + std::to_string(size) + "\nT\nTue Nov 14 22:13:20 2023\nM\n", 0),
                  0U)
            << size;

        // A later run of the program deciphers it: the start time travels in the file.
        ASSERT_TRUE(DoEncrypt(fields("plain.enc", "back.bin", true), kStarted + 86400)) << size;
        // Compares whole strings, so an extra, missing or changed byte in any size class fails.
        EXPECT_EQ(folder.read("back.bin"), plain) << size;
    }
}

// Every case compares the folder listing before and after the call, so a refusal may neither
// create a target nor leave a temporary file behind.
TEST_F(EncryptPanelTest, RefusalsAreShownAndWriteNothing) {
    folder.write("plain.bin", test::randomBytes(300, 3));
    // The existing target for the malformed-file case; it is read again at the end to show that a
    // refused decipher leaves it untouched.
    folder.write("old.bin", "kept as it was");
    // A header that stops after T, with no time text and no M line; deciphering it must be refused
    // with a reason naming the header.
    folder.write("broken.enc", "L\n100\nT\nsome text\n");

    // reason is a substring that must appear in the message, not the whole text, so key lengths
    // and paths may follow it.
    struct Case {
        const char* what;
        EncryptPanelFields fields;
        const char* reason;
    } cases[] = {
        {"no source",
         {"", folder.file("out.enc"), kKey1, kKey2, false},
         "No source file name was given."},
        {"no target",
         {folder.file("plain.bin"), "", kKey1, kKey2, false},
         "No target file name was given."},
        {"empty Key 1",
         {folder.file("plain.bin"), folder.file("out.enc"), "", kKey2, false},
         "Key 1 is empty."},
        {"empty Key 2",
         {folder.file("plain.bin"), folder.file("out.enc"), kKey1, "", true},
         "Key 2 is empty."},
        {"Key 1 too long",
         {folder.file("plain.bin"), folder.file("out.enc"), std::string(256, 'k'), kKey2, false},
         "The first key text holds 256 characters"},
        {"Key 2 outside the printable characters",
         {folder.file("plain.bin"), folder.file("out.enc"), kKey1, "cl\xc3\xa9", false},
         "The second key text holds character code 195"},
        {"same file", fields("plain.bin", "plain.bin", false),
         "The source and the output are the same file"},
        {"same file by another path",
         {folder.file("plain.bin"), folder.path() + "./plain.bin", kKey1, kKey2, false},
         "The source and the output are the same file"},
        {"missing source", fields("missing.bin", "out.enc", false), "Cannot read"},
        {"malformed enciphered file over an existing target", fields("broken.enc", "old.bin", true),
         "The header"},
        {"target folder missing", fields("plain.bin", "no/such/folder.enc", false),
         "Cannot create a file in"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = folderEntries(folder.path());
        // Arms the expectation before the call; pending() reaching zero afterwards proves that a
        // box containing the reason was shown.
        messages.expectContaining(c.reason);
        EXPECT_FALSE(DoEncrypt(c.fields, kStarted)) << c.what;
        ASSERT_EQ(messages.pending(), 0U) << c.what;
        const MessageRequest& shown = messages.shown().back();
        EXPECT_EQ(shown.caption, "File Encryption") << c.what;
        EXPECT_EQ(shown.icon, MessageIcon::Error) << c.what;
        // The text always opens with the verdict line, worded by the decrypt flag and followed by
        // two carriage returns, before the reason.
        EXPECT_EQ(shown.text.rfind(c.fields.decrypt
                                       ? "The file was not decrypted; nothing was written.\r\r"
                                       : "The file was not encrypted; nothing was written.\r\r",
                                   0),
                  0U)
            << c.what;
        EXPECT_EQ(shown.text.find(kKey1), std::string::npos) << c.what;
        EXPECT_EQ(shown.text.find(kKey2), std::string::npos) << c.what;
        // Catches any run of the 256-character Key 1 that appears in the text, not only the whole
        // key.
        EXPECT_EQ(shown.text.find("kkkkkkkk"), std::string::npos) << c.what;
        EXPECT_EQ(folderEntries(folder.path()), before) << c.what;
    }
    // Checked once more after all the cases, since the malformed-file case aimed at this file.
    EXPECT_EQ(folder.read("old.bin"), "kept as it was");
}

// A body character changed for another that still carries a byte: the target is written,
// and the user is told not to trust it.
TEST_F(EncryptPanelTest, ADamagedFileIsDecryptedAndSaidToBeDamaged) {
    // 1000 bytes give several body characters after the M line, so the change below lands inside
    // the body.
    const std::string plain = test::randomBytes(1000, 9);
    folder.write("plain.bin", plain);
    ASSERT_TRUE(DoEncrypt(fields("plain.bin", "plain.enc", false), kStarted));
    std::string bytes = folder.read("plain.enc");
    // find gives the line feed before M; adding 3 reaches the first body character, and adding 5
    // reaches the third.
    const std::size_t at = bytes.find("\nM\n") + 5;
    // The character becomes whichever of '#' and '$' it was not, so it always changes.
    bytes[at] = bytes[at] == '#' ? '$' : '#';
    folder.write("plain.enc", bytes);

    messages.expectContaining("is damaged");
    // false even though back.bin is written, because a damaged result counts as a failure.
    EXPECT_FALSE(DoEncrypt(fields("plain.enc", "back.bin", true), kStarted));
    ASSERT_EQ(messages.pending(), 0U);
    const MessageRequest& shown = messages.shown().back();
    EXPECT_EQ(shown.caption, "File Encryption");
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    // The verdict line differs from the refusal wording, then names the damaged source before
    // giving the detail.
    EXPECT_EQ(shown.text.rfind("The file was decrypted, but it is damaged.\r\r" +
                                   folder.file("plain.enc") + " is damaged: ",
                               0),
              0U)
        << shown.text;
    EXPECT_NE(shown.text.find(folder.file("back.bin") + " was written, but its content cannot "
                                                        "be trusted."),
              std::string::npos)
        << shown.text;
    EXPECT_EQ(shown.text.find(kKey1), std::string::npos);
    // Only the length is checked: the output keeps the plain size even though its content may
    // differ.
    EXPECT_EQ(folder.read("back.bin").size(), plain.size());
}

TEST_F(EncryptPanelTest, ChoosersFillTheirFieldAndACancelChangesNothing) {
    // The scripted service answers each dialog from the queue and records what it asked; installed
    // replaces the real dialogs for this scope.
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService installed(dialogs);
    EncryptPanelFields f{"/a/typed.bin", "/a/typed.enc", kKey1, kKey2, false};

    // nullopt scripts a cancelled dialog, which must leave the field as typed.
    dialogs.queue(std::nullopt);
    ChooseInput(f);
    dialogs.queue(std::nullopt);
    ChooseOutput(f);
    EXPECT_EQ(f.source, "/a/typed.bin");
    EXPECT_EQ(f.target, "/a/typed.enc");

    dialogs.queue("/b/chosen file.bin");
    ChooseInput(f);
    dialogs.queue("/b/chosen file.enc");
    ChooseOutput(f);
    EXPECT_EQ(f.source, "/b/chosen file.bin");
    EXPECT_EQ(f.target, "/b/chosen file.enc");
    // Choosing files never touches the keys.
    EXPECT_EQ(f.firstKey, kKey1);

    // No filter; each dialog proposes what its field held; the save dialog asks before
    // replacing a file.
    ASSERT_EQ(dialogs.asked().size(), 4U);
    for (const FileDialogRequest& asked : dialogs.asked()) {
        EXPECT_TRUE(asked.filter.empty());
    }
    // Index 2 is the first dialog that was answered with a file; at that moment the field still
    // held the typed path.
    EXPECT_EQ(dialogs.asked()[2].fileName, "/a/typed.bin");
    // The open dialog requires an existing file, while the save dialog (index 3) must ask before
    // replacing one.
    EXPECT_TRUE(dialogs.asked()[2].fileMustExist);
    EXPECT_EQ(dialogs.asked()[3].fileName, "/a/typed.enc");
    EXPECT_TRUE(dialogs.asked()[3].overwritePrompt);
}

TEST_F(EncryptPanelTest, VersionInfoShowsTheVersionInAPlainBox) {
    // The expected text is fixed, and the caption is whatever the caller passes.
    messages.expect("Version: 2.00 Build: 43 Date: April 28, 2004");
    VersionInfo1Click("tqmx01");
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown().front().caption, "tqmx01");
    // MessageIcon::None is the plain box of the test's name, unlike the error boxes used for
    // refusals.
    EXPECT_EQ(messages.shown().front().icon, MessageIcon::None);
}

}  // namespace
}  // namespace vantorell::engine
