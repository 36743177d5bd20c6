// The main window's menu tool bar and its shell commands in the designer's own windows:
// Help Contents, About and Check for Vantorell Updates.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "designer/app/StartupSequence.h"
#include "designer/ui/mainwindow/MenuBar.h"
#include "platform/HelpService.h"
#include "platform/RecordingHelpService.h"
#include "platform/widgets/QtHelpService.h"
#include "tests/support/Popups.h"
#include "tests/support/StandInPrograms.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"
#include "tests/support/VersionedFiles.h"

namespace vantorell {
namespace {

using test::TempFolder;

// Each test runs with a recording help service installed; help is declared first, so it outlives
// the scope that installs it.
class ShellCommandsTest : public ::testing::Test {
protected:
    TempFolder program;
    test::TestMessages messages;
    RecordingHelpService help;
    ScopedHelpService installed{help};
};

TEST_F(ShellCommandsTest, TheMenuShowsAsAToolBarOfItsFileAndHelpMenus) {
    TForm1 form(program.path());
    form.show();
    ASSERT_NE(form.mbrMainMenus, nullptr);
    // The bar shows the form's main menu, which itself stays hidden.
    EXPECT_EQ(form.mbrMainMenus->Menu(), form.mnuMain);
    EXPECT_FALSE(form.mnuMain->isVisible());
    const std::vector<QToolButton*> buttons = form.mbrMainMenus->buttons();
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0]->text(), "&File");
    EXPECT_EQ(buttons[0]->menu(), form.mnuFile);
    EXPECT_EQ(buttons[0]->toolTip(), "Application & file actions");
    EXPECT_EQ(buttons[1]->text(), "&Help");
    EXPECT_EQ(buttons[1]->menu(), form.mnuHelp);
    EXPECT_EQ(buttons[1]->toolTip(), "Assistance actions");
    EXPECT_TRUE(buttons[0]->isVisible() && buttons[1]->isVisible());
    // The bar's toggle action is kept out of sight, so there is no visible entry for hiding the
    // menus.
    EXPECT_FALSE(form.mbrMainMenus->toggleViewAction()->isVisible());
    // The menus sit above the main tool bar.
    EXPECT_LT(form.mbrMainMenus->geometry().bottom(), form.tbrMainButtons->geometry().top());

    // The caption's mnemonic drops its menu down, as from a menu bar, and so does a click.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Alt+F reaches the File button's mnemonic through the form.
    EXPECT_EQ(test::poppedBy([&] { QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier); }),
              form.mnuFile);
    EXPECT_EQ(test::poppedBy([&] { QTest::mouseClick(buttons[1], Qt::LeftButton); }), form.mnuHelp);
}

TEST_F(ShellCommandsTest, HelpContentsOpensTheHelpPagesOrAnOriginalHelpFileOrSaysTheyAreMissing) {
    {
        // With no help pages and no other help file, the command reports the missing page's path
        // and shows nothing.
        TForm1 form(program.path());
        messages.expect("Could not find help file \"" + program.file("help/index.html") + "\".");
        form.mnuHelpHelp->trigger();
        EXPECT_TRUE(help.shown.empty());
        ASSERT_EQ(messages.shown().size(), 1U);
        EXPECT_EQ(messages.shown()[0].caption, "Loading Main Help File");
    }
    // A help file of the original kind serves where the pages are missing, and not beside them.
    program.write("Vantorell.chm", "help");
    // Each temporary form lives to the end of its statement, long enough for the command to run.
    TForm1(program.path()).mnuHelpHelp->trigger();
    program.write("help/index.html", "<html></html>");
    // With both files present the pages win, so the second run shows the HTML index and not the
    // chm file.
    TForm1(program.path()).mnuHelpHelp->trigger();
    EXPECT_EQ(help.shown, (std::vector<std::string>{program.file("Vantorell.chm"),
                                                    program.file("help/index.html")}));
}

// The designer's own help pages in the help window, opened from the Help menu with the keys.
TEST_F(ShellCommandsTest, HelpContentsShowsTheHelpPagesInTheHelpWindow) {
    // The help pages are copied in, and a Qt help service is installed over the recording one for
    // this test only.
    std::filesystem::copy(test::sourcePath("help"), program.file("help"));
    QtHelpService pages;
    ScopedHelpService shownInWindows{pages};
    {
        TForm1 form(program.path());
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Alt+H drops the Help menu down, H chooses Help Contents in it.
        QTimer::singleShot(0, [] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, Qt::Key_H);
            }
        });
        QTest::keyClick(&form, Qt::Key_H, Qt::AltModifier);
        // The help window opens on the copied index page with no message.
        ASSERT_NE(pages.window(), nullptr);
        EXPECT_TRUE(pages.window()->isVisible());
        EXPECT_EQ(pages.window()->windowTitle(), "Vantorell Help");
        EXPECT_EQ(pages.window()->browser()->source().toLocalFile().toStdString(),
                  program.file("help/index.html"));
        EXPECT_TRUE(messages.shown().empty());
    }
    // The designer's end closes it.
    EXPECT_EQ(pages.window(), nullptr);
}

TEST_F(ShellCommandsTest, TheDesignersEndClosesTheHelpWindows) {
    {
        TForm1 form(program.path());
        // The help windows are closed once, at the form's destruction, and not before.
        EXPECT_EQ(help.closeAllCount, 0);
    }
    EXPECT_EQ(help.closeAllCount, 1);
}

TEST_F(ShellCommandsTest, AboutShowsTheBuildsOverADisabledMainWindow) {
    // The points engine program reports this version; the SQL interface program is absent for now,
    // so its build reads 0.0.0.0.
    program.write("tqmx01", test::programBytesWithVersion("2.0.0.43"));
    const auto windows = designerWindowsCreate(program.path());
    TForm1& main = *windows->Form1;
    TForm6& about = *windows->Form6;
    main.show();
    // The labels are filled only when About is shown.
    EXPECT_EQ(about.lblAboutGUIBuild->text(), "GUI Build: ??");

    main.mnuHelpAbout->trigger();
    EXPECT_TRUE(about.isVisible());
    // About is not modal, yet the main window is disabled while it shows.
    EXPECT_FALSE(about.isModal());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.sttProductName->text(), "Vantorell");
    EXPECT_EQ(about.lblAboutCompany->text(), "by Orvane Dovozerodi Ltd.");
    EXPECT_EQ(about.lblAboutVersion->text(), "Version 2");
    EXPECT_EQ(about.lblAboutGUIBuild->text(),
              QStringLiteral("GUI Build: ") + QStringLiteral(VANTORELL_VERSION_TEXT));
    EXPECT_EQ(about.lblAboutPointsEngineBuild->text(), "Points Engine Build: 2.0.0.43");
    EXPECT_EQ(about.lblAboutSQLInterfaceBuild->text(), "SQL Interface Build: 0.0.0.0");
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_TRUE(about.btnOk->isDefault());
    EXPECT_EQ(about.btnOk->text(), "&Ok");

    // OK hides About and enables the main window again.
    about.btnOk->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(main.isEnabled());

    // Shown again, it reads the programs again.
    program.write("tqmx03", test::programBytesWithVersion("1.1.0.5"));
    // A second showing reads the program versions again, so the newly written one appears.
    main.mnuHelpAbout->trigger();
    EXPECT_EQ(about.lblAboutSQLInterfaceBuild->text(), "SQL Interface Build: 1.1.0.5");
    // Closing About by its window rather than by OK also enables the main window.
    about.close();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ShellCommandsTest, CheckForUpdatesWaitsForTheUpdaterWithTheWindowDisabled) {
    TempFolder record;
    // The gate holds the recording updater until released, so the timer below sees the window
    // while the updater is still running.
    test::ProgramGate gate(record);
    test::installRecordingProgram(program, "update", record, 0, &gate);
    TForm1 main(program.path());
    main.show();
    bool disabledWhileRunning = false;
    // Fires while the command waits for the updater: it records the window's state, then lets the
    // updater end.
    QTimer::singleShot(0, &main, [&] {
        disabledWhileRunning = !main.isEnabled();
        gate.release();
    });
    main.mnuFileCheckVantorellUpdates->trigger();
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(main.isEnabled());
    // The updater got -U as its only argument and ran in the program folder.
    EXPECT_EQ(record.read("args.txt"), "-U\n");
    EXPECT_EQ(record.read("cwd.txt"), test::recordedFolder(program) + "\n");
}

TEST_F(ShellCommandsTest, AnUpdaterThatCannotStartIsReported) {
    TForm1 main(program.path());
    main.show();
    // No updater is in the folder; the start error's text follows the program path.
    messages.expect("The updater " + program.path() +
                    "update could not be started: No such file or directory.");
    main.mnuFileCheckVantorellUpdates->trigger();
    EXPECT_TRUE(main.isEnabled());
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].caption, "Check for Vantorell Updates");
    // The report uses the command's name as caption and an error icon, and the window stays
    // enabled.
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace vantorell
