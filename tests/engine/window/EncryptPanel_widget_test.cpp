// The engine's window in file-cipher mode: the panel's buttons reach its logic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "engine/window/TForm1.h"
#include "platform/FileDialogService.h"
#include "tests/support/CipherRequests.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell::engine {
namespace {

// Each test gets its own temporary folder, used as the program folder, and its own message
// recorder.
class EncryptPanelWindow : public ::testing::Test {
protected:
    // A window as "-BK7#LmmP" alone shows it, with the panel's fields typed in.
    std::unique_ptr<TForm1> window(const std::string& source, const std::string& target,
                                   const char* key2, bool decrypt) {
        // Reads the start-up state from that switch alone, with the temporary folder as program
        // folder; GetFileName then applies the layout and shows the window.
        auto form = std::make_unique<TForm1>(readStartupState({"-BK7#LmmP"}, folder.path()));
        form->GetFileName();
        FileEncryptionPanel& panel = *form->EncryptPanel;
        EXPECT_TRUE(panel.isVisible());
        // keyClicks types the text one character at a time into the empty fields, as a user would.
        QTest::keyClicks(panel.UpperEdit, QString::fromStdString(source));
        QTest::keyClicks(panel.LowerEdit, QString::fromStdString(target));
        QTest::keyClicks(panel.FirstKey, QStringLiteral("first key"));
        // An empty key2 types nothing, which leaves Key 2 empty for the refusal test.
        QTest::keyClicks(panel.SecondKey, QString::fromUtf8(key2));
        panel.DecReqBox->setChecked(decrypt);
        return form;
    }

    test::TempFolder folder;
    test::TestMessages messages;
};

TEST_F(EncryptPanelWindow, OkEnciphersAndDeciphersThenClosesTheWindow) {
    const std::string plain = test::randomBytes(4000, 11);
    folder.write("plain.bin", plain);

    auto encipher = window(folder.file("plain.bin"), folder.file("plain.enc"), "second", false);
    // Button3 is the panel's OK button; a successful run hides the window.
    QTest::mouseClick(encipher->EncryptPanel->Button3, Qt::LeftButton);
    EXPECT_FALSE(encipher->isVisible());
    // Only the opening L line is checked here; the full header is covered by the logic tests.
    ASSERT_EQ(folder.read("plain.enc").substr(0, 2), "L\n");

    // A second window stands for a later run of the program that deciphers what the first run
    // wrote.
    auto decipher = window(folder.file("plain.enc"), folder.file("back.bin"), "second", true);
    QTest::mouseClick(decipher->EncryptPanel->Button3, Qt::LeftButton);
    EXPECT_FALSE(decipher->isVisible());
    EXPECT_EQ(folder.read("back.bin"), plain);
}

TEST_F(EncryptPanelWindow, ARefusalKeepsTheWindowAndItsFields) {
    folder.write("plain.bin", "some bytes to protect");
    auto form = window(folder.file("plain.bin"), folder.file("plain.enc"), "", false);
    messages.expectContaining("Key 2 is empty.");
    QTest::mouseClick(form->EncryptPanel->Button3, Qt::LeftButton);
    // A refusal leaves the window shown with the typed fields intact, so the user can correct
    // them.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->EncryptPanel->FirstKey->text(), QStringLiteral("first key"));
    EXPECT_EQ(form->EncryptPanel->UpperEdit->text().toStdString(), folder.file("plain.bin"));
    // The listing holds only the source, so nothing was written for the refused request.
    EXPECT_EQ(test::folderEntries(folder.path()), std::vector<std::string>{"plain.bin"});
}

TEST_F(EncryptPanelWindow, BrowseFillsTheFieldsAndCancelClosesWithoutAFile) {
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService installed(dialogs);
    folder.write("plain.bin", "x");
    auto form = window("", "", "second", false);
    FileEncryptionPanel& panel = *form->EncryptPanel;

    dialogs.queue(folder.file("plain.bin"));
    QTest::mouseClick(panel.UpperBrowse, Qt::LeftButton);
    // The lower chooser is cancelled, so its empty field stays empty.
    dialogs.queue(std::nullopt);
    QTest::mouseClick(panel.LowerBrowse, Qt::LeftButton);
    EXPECT_EQ(panel.UpperEdit->text().toStdString(), folder.file("plain.bin"));
    EXPECT_TRUE(panel.LowerEdit->text().isEmpty());

    // Button4 is Cancel: it hides the window without running anything.
    QTest::mouseClick(panel.Button4, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(test::folderEntries(folder.path()), std::vector<std::string>{"plain.bin"});
}

TEST_F(EncryptPanelWindow, ThePopUpMenuOffersVersionInfo) {
    auto form = window("", "", "", false);
    // Emits the signal directly, as a right click would, instead of simulating the mouse.
    emit form->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_EQ(form->VersionInfo1->text(), QStringLiteral("Version Info"));
    // Hidden again so the open popup cannot affect the action triggered next.
    form->PopupMenu1->hide();

    messages.expectContaining("Version: ");
    form->VersionInfo1->trigger();
    // The window passes the application name as the caption of the version box.
    EXPECT_EQ(messages.shown().back().caption, QCoreApplication::applicationName().toStdString());
}

}  // namespace
}  // namespace vantorell::engine
