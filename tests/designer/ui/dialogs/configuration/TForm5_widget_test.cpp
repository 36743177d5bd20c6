// The Configuration dialog on the designer's real windows: opened by the main window's
// Configuration command, editing the main window's transfer settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "designer/app/StartupSequence.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

// Builds the designer's real windows over a settings file in a temporary program folder and drives
// the Configuration dialog, Form5, with clicks and typing. Each test checks both the dialog's
// widgets and the transfer fields held by the main window, Form1.
class ConfigurationDialog : public ::testing::Test {
protected:
    // The designer's windows over a settings file whose options offer Retrieve Cube, or not.
    void start(bool retrieveCube = true) {
        // The settings file sits in the program folder, so designerWindowsCreate loads it from
        // there when it builds the windows.
        program.write("Vantorell.ini",
                      std::string("[Vantorell Form]\r\nShowReceiveCubeOptionFlag=") +
                          (retrieveCube ? "1" : "0") +
                          "\r\n[File Transfer]\r\nUseProxyInfoFlag=1\r\n"
                          "HTTPProxyAddress=proxy.lan\r\nHTTPProxyPort=3128\r\n"
                          "FTPProxyAddress=ftp.lan\r\nFTPProxyPort=2121\r\n"
                          "UsePassiveTransferFlag=0\r\n");
        windows = designerWindowsCreate(program.path());
        // Both pointers belong to windows and stay valid only until it is reset.
        main = windows->Form1.get();
        dialog = windows->Form5.get();
    }

    void expectMainFields(bool useProxy, const char* http, int httpPort, const char* ftp,
                          int ftpPort, bool passive) const {
        EXPECT_EQ(main->flgUseProxyInfo, useProxy);
        EXPECT_EQ(main->strHTTPProxyAddress, http);
        EXPECT_EQ(main->intHTTPProxyPort, httpPort);
        EXPECT_EQ(main->strFTPProxyAddress, ftp);
        EXPECT_EQ(main->intFTPProxyPort, ftpPort);
        EXPECT_EQ(main->flgUsePassiveTransfer, passive);
    }

    // Clearing and then typing key by key, instead of setting the text, lets the field's own
    // handling of each keystroke apply, such as the lower-casing seen in the Ok test.
    static void retype(QLineEdit* edit, const char* text) {
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }

    test::TempFolder program;
    // Catches the message boxes the designer shows, so a test can expect one and read back what
    // was shown.
    test::TestMessages messages;
    std::unique_ptr<DesignerWindows> windows;
    TForm1* main = nullptr;
    TForm5* dialog = nullptr;
};

TEST_F(ConfigurationDialog, TheCommandShowsTheFieldsWithTheMainWindowDisabled) {
    start();
    ASSERT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->edtFileTransferProxyHTTPProxyAddress->isEnabled());  // box unchecked

    main->tbnConfiguration->trigger();  // the tool button runs the menu item
    ASSERT_TRUE(dialog->isVisible());
    // The dialog is not modal, yet the main window is disabled while it is open.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(dialog->PageControl1->isVisible());
    EXPECT_FALSE(dialog->sttBackgroundMessage->isVisible());
    EXPECT_TRUE(dialog->cbxFileTransferProxyUseProxyInfo->isChecked());
    EXPECT_EQ(dialog->edtFileTransferProxyHTTPProxyAddress->text(), QStringLiteral("proxy.lan"));
    EXPECT_EQ(dialog->edtFileTransferProxyHTTPProxyPort->text(), QStringLiteral("3128"));
    EXPECT_EQ(dialog->edtFileTransferProxyFTPProxyAddress->text(), QStringLiteral("ftp.lan"));
    EXPECT_EQ(dialog->edtFileTransferProxyFTPProxyPort->text(), QStringLiteral("2121"));
    EXPECT_FALSE(dialog->cbxFileTransferMiscUsePassiveTransfer->isChecked());
    for (QLineEdit* field :
         {dialog->edtFileTransferProxyHTTPProxyAddress, dialog->edtFileTransferProxyHTTPProxyPort,
          dialog->edtFileTransferProxyFTPProxyAddress, dialog->edtFileTransferProxyFTPProxyPort}) {
        EXPECT_TRUE(field->isEnabled());
    }
    // The proxy fields follow the box.
    dialog->cbxFileTransferProxyUseProxyInfo->click();
    EXPECT_FALSE(dialog->edtFileTransferProxyFTPProxyPort->isEnabled());
}

TEST_F(ConfigurationDialog, OkStoresTheEditsWhichReachTheSettingsFileAtExit) {
    start();
    main->mnuFileConfiguration->trigger();
    // The spaces stay in the field; trimming happens only when Ok stores the values.
    retype(dialog->edtFileTransferProxyHTTPProxyAddress, " Proxy.EXAMPLE.lan ");
    EXPECT_EQ(dialog->edtFileTransferProxyHTTPProxyAddress->text(),
              QStringLiteral(" proxy.example.lan "));  // typed capitals turn lower case
    retype(dialog->edtFileTransferProxyHTTPProxyPort, "8080");
    // An empty FTP port is stored as 0.
    retype(dialog->edtFileTransferProxyFTPProxyPort, "");
    // Proxy use off keeps the addresses and ports.
    dialog->cbxFileTransferProxyUseProxyInfo->click();
    dialog->cbxFileTransferMiscUsePassiveTransfer->click();
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(main->isEnabled());
    expectMainFields(false, "proxy.example.lan", 8080, "ftp.lan", 0, true);

    // The settings file is read only after the windows are destroyed, which is the exit at which
    // the edits reach it. main and dialog must not be used after this.
    windows.reset();
    const std::string ini = program.read("Vantorell.ini");
    // Only the [File Transfer] section is checked, as a substring of the whole file.
    EXPECT_NE(ini.find("[File Transfer]\r\nUseProxyInfoFlag=0\r\n"
                       "HTTPProxyAddress=proxy.example.lan\r\nHTTPProxyPort=8080\r\n"
                       "FTPProxyAddress=ftp.lan\r\nFTPProxyPort=0\r\n"
                       "UsePassiveTransferFlag=1\r\n"),
              std::string::npos)
        << ini;
}

TEST_F(ConfigurationDialog, ABadPortIsRefusedAndNothingIsStored) {
    start();
    main->mnuFileConfiguration->trigger();
    retype(dialog->edtFileTransferProxyHTTPProxyAddress, "other.lan");
    retype(dialog->edtFileTransferProxyFTPProxyPort, "21x");
    // The expected message is registered before the click that shows it.
    messages.expect("Sorry, the FTP Proxy Port must be a whole number from 0 to 65535.");
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    EXPECT_EQ(messages.shown().back().caption, "Error");

    // After the refusal, the dialog stays open with the bad text in place and the main window
    // stays disabled. None of the edits, including the new HTTP address, reach the main window.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(dialog->edtFileTransferProxyFTPProxyPort->text(), QStringLiteral("21x"));
    expectMainFields(true, "proxy.lan", 3128, "ftp.lan", 2121, false);
}

TEST_F(ConfigurationDialog, ClosingWithoutOkChangesNothing) {
    start();
    // Closing by the window's close and closing by Escape are each tried after fresh edits, with
    // the dialog reopened each time.
    for (const bool byEscape : {false, true}) {
        main->mnuFileConfiguration->trigger();
        retype(dialog->edtFileTransferProxyHTTPProxyAddress, "other.lan");
        retype(dialog->edtFileTransferProxyHTTPProxyPort, "1");
        dialog->cbxFileTransferMiscUsePassiveTransfer->click();
        if (byEscape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            dialog->close();
        }
        EXPECT_FALSE(dialog->isVisible()) << byEscape;
        EXPECT_TRUE(main->isEnabled()) << byEscape;
        expectMainFields(true, "proxy.lan", 3128, "ftp.lan", 2121, false);
    }
    // Shown again, it holds the main window's values, not the discarded edits.
    main->mnuFileConfiguration->trigger();
    EXPECT_EQ(dialog->edtFileTransferProxyHTTPProxyAddress->text(), QStringLiteral("proxy.lan"));
    EXPECT_EQ(dialog->edtFileTransferProxyHTTPProxyPort->text(), QStringLiteral("3128"));
    EXPECT_FALSE(dialog->cbxFileTransferMiscUsePassiveTransfer->isChecked());
}

TEST_F(ConfigurationDialog, WithoutRetrieveCubeOnlyTheBackgroundMessageShows) {
    start(false);
    // Without Retrieve Cube the Configuration menu item is hidden, so the dialog is shown
    // directly.
    EXPECT_FALSE(main->mnuFileConfiguration->isVisible());
    dialog->show();
    EXPECT_FALSE(dialog->PageControl1->isVisible());
    EXPECT_TRUE(dialog->sttBackgroundMessage->isVisible());
    EXPECT_EQ(dialog->sttBackgroundMessage->text(),
              QStringLiteral("Sorry, no options can be configured at this time."));
    EXPECT_TRUE(dialog->btnOk->isVisible());
    // Ok on the message-only dialog leaves the main window enabled and its transfer fields as
    // loaded.
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    EXPECT_TRUE(main->isEnabled());
    expectMainFields(true, "proxy.lan", 3128, "ftp.lan", 2121, false);
}

}  // namespace
}  // namespace vantorell
