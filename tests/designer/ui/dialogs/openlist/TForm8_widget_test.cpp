// The list conversion dialog on the offscreen platform: its controls, the wait while it is
// shown, and File Open of a list in the designer's own windows as a user goes about it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "designer/app/StartupSequence.h"
#include "designer/ui/dialogs/openlist/TForm8.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using test::DialogScript;
using test::TempFolder;

// Checks every caption, the defaults (the specified-name button checked and the name "Dimension
// 1"), and that the dialog stays hidden until show() is called.
TEST(TForm8Test, HasItsControlsInAFixedFrame) {
    TForm8 form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Open Dimension/Category List (Continued)");
    EXPECT_EQ(form.Label1->text().toStdString(), "Dimension(s) will be created using:");
    EXPECT_EQ(form.rbnUseSpecifiedDimension->text().toStdString(),
              "Specified name, to create a single parent dimension:");
    EXPECT_EQ(form.lblDimensionName->text().toStdString(), "Dimension Name:");
    EXPECT_EQ(form.rbnUseDimensionsFromFile->text().toStdString(),
              "Top level record(s) from the file, to create one or more parent dimensions");
    EXPECT_EQ(form.btnOk->text().toStdString(), "&Ok");
    EXPECT_EQ(form.btnCancel->text().toStdString(), "&Cancel");
    EXPECT_TRUE(form.rbnUseSpecifiedDimension->isChecked());
    EXPECT_FALSE(form.rbnUseDimensionsFromFile->isChecked());
    EXPECT_EQ(form.edtDimensionName->text().toStdString(), "Dimension 1");
    EXPECT_FALSE(form.isVisible());
    form.show();
    // Equal minimum and maximum sizes on the shown window mean the user cannot resize the frame.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    form.close();
}

TEST(TForm8Test, WaitsWithTheMainWindowDisabledAndGivesTheTypedName) {
    QWidget mainWindow;
    TForm8 form;
    // The test gives the dialog a bare QWidget as its main window, so the enabled state of that
    // widget can be watched before, during and after the wait.
    form.mainWindow = &mainWindow;
    bool disabledWhileShown = false;
    // The script's actions run while ask() below waits with the dialog shown, so anything sampled
    // in here sees the dialog's waiting state.
    DialogScript script(form, [&] {
        // This is sampled inside the script because the main window must already be disabled while
        // the dialog is up.
        disabledWhileShown = !mainWindow.isEnabled();
        form.edtDimensionName->selectAll();
        // The selected default is replaced by the typed "Sales ", and "Größe" is then inserted at
        // the cursor, which gives the expected "Sales Größe" with its non-ASCII letters intact.
        QTest::keyClicks(form.edtDimensionName, QStringLiteral("Sales "));
        form.edtDimensionName->insert(QStringLiteral("Größe"));
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    });
    // ask() gives a choice when Ok confirms and no value when the dialog is cancelled, as the
    // Escape test below shows.
    const std::optional<ListConversionChoice> choice = form.listConversion().ask();
    EXPECT_TRUE(disabledWhileShown);
    // Once ask() returns, the main window is enabled again and the dialog is hidden.
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.state.flgOkPressed);
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->useSpecifiedDimension);
    EXPECT_EQ(choice->dimensionName, "Sales Größe");
}

// "$$" is the list file's mark for dimensions from the file: as a typed name it is refused,
// and the dialog stays open for another name.
TEST(TForm8Test, TheNameOfTheOtherChoiceIsRefused) {
    // expect() registers the text that the refusal box must carry, and shown() records each box
    // with its caption.
    test::TestMessages messages;
    QWidget mainWindow;
    TForm8 form;
    form.mainWindow = &mainWindow;
    bool openAfterRefusal = false;
    DialogScript script(form, [&] {
        form.edtDimensionName->selectAll();
        QTest::keyClicks(form.edtDimensionName, QStringLiteral("$$"));
        messages.expect(
            "Sorry, \"$$\" cannot be the name of a dimension: a list converted under that name "
            "takes its dimensions from the top-level records of the file. Please choose another "
            "name.");
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        // This is checked right after the click: the refusal keeps the dialog visible and leaves
        // flgOkPressed unset.
        openAfterRefusal = form.isVisible() && !form.state.flgOkPressed;
        // Focus goes back to the name field, so the next keys land there.
        EXPECT_EQ(form.focusWidget(), form.edtDimensionName);
        // The final name is "Sales" and not "$$Sales", so the refused text does not remain in
        // front of what the user types next.
        QTest::keyClicks(form.edtDimensionName, QStringLiteral("Sales"));
        // Return in the field confirms in the same way as the Ok button.
        QTest::keyClick(form.edtDimensionName, Qt::Key_Return);
    });
    const std::optional<ListConversionChoice> choice = form.listConversion().ask();
    EXPECT_TRUE(openAfterRefusal);
    // Exactly one box appears for the one refusal, and the second name is accepted without any
    // message.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Error");
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->useSpecifiedDimension);
    EXPECT_EQ(choice->dimensionName, "Sales");
}

TEST(TForm8Test, EscapeCancelsAndTheNextShowingStartsFromTheDefaultName) {
    QWidget mainWindow;
    TForm8 form;
    form.mainWindow = &mainWindow;
    {
        DialogScript script(form, [&] {
            // Choosing the top-level records disables the name field and its label, because no
            // name is needed for that choice.
            QTest::mouseClick(form.rbnUseDimensionsFromFile, Qt::LeftButton);
            EXPECT_FALSE(form.edtDimensionName->isEnabled());
            EXPECT_FALSE(form.lblDimensionName->isEnabled());
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        // Escape closes the dialog with no choice.
        EXPECT_FALSE(form.listConversion().ask().has_value());
    }
    // The main window is enabled again after a cancel, just as after Ok.
    EXPECT_TRUE(mainWindow.isEnabled());
    {
        // The buttons keep their state; a cleared name comes back when Return confirms.
        DialogScript script(form, [&] {
            // The radio choice made in the first showing is still set when the dialog is shown
            // again.
            EXPECT_TRUE(form.rbnUseDimensionsFromFile->isChecked());
            QTest::mouseClick(form.rbnUseSpecifiedDimension, Qt::LeftButton);
            EXPECT_TRUE(form.edtDimensionName->isEnabled());
            EXPECT_TRUE(form.lblDimensionName->isEnabled());
            form.edtDimensionName->setFocus();
            // The name is cleared and then confirmed: both the choice and the field come back as
            // "Dimension 1", so an empty name falls back to the default and is not refused.
            form.edtDimensionName->clear();
            QTest::keyClick(form.edtDimensionName, Qt::Key_Return);
        });
        const std::optional<ListConversionChoice> choice = form.listConversion().ask();
        ASSERT_TRUE(choice.has_value());
        EXPECT_TRUE(choice->useSpecifiedDimension);
        EXPECT_EQ(choice->dimensionName, "Dimension 1");
        EXPECT_EQ(form.edtDimensionName->text().toStdString(), "Dimension 1");
    }
}

// Runs the whole path through the real designer windows: File Open, the list dialog answered by
// the script, and the converted model shown untitled.
TEST(TForm8Test, FileOpenOfAListAsksTheDialogAndOpensTheModelUntitled) {
    TempFolder program;
    test::TestMessages messages;
    // Each path queued here answers one file dialog, and asked() counts the dialogs shown, which
    // is two by the end: one for Open and one for Save.
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService scope(dialogs);
    const auto windows = designerWindowsCreate(program.path());
    TForm1& main = *windows->Form1;
    TForm8& form = *windows->Form8;
    // The test starts from a new model so that the open replaces it.
    main.mnuFileNewClick();
    main.show();

    const std::string list = program.write("products.vdc", "P1,Phones\nP2,Tablets\n");
    // File Open's dialog returns this list file.
    dialogs.queue(list);
    DialogScript script(form, [&] {
        // Here the main window is the designer's own, and it is disabled while the list dialog
        // waits.
        EXPECT_FALSE(main.isEnabled());
        form.edtDimensionName->selectAll();
        QTest::keyClicks(form.edtDimensionName, QStringLiteral("Products"));
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    });
    // The trigger returns only after the file dialog, the list dialog and the conversion have all
    // finished.
    main.mnuFileOpen->trigger();
    EXPECT_TRUE(main.isEnabled());
    // The first node of the dimension tree carries the name typed in the dialog.
    const TreeNode* dimension = main.editors.tvwDimsCats.getFirstNode();
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->text(), "Products");
    // The converted model is untitled and sits in the program folder; it does not take the list's
    // name.
    const std::string untitled = program.file("~untitled~.vtm");
    EXPECT_EQ(main.strCurrentFile, untitled);
    EXPECT_EQ(main.windowTitle().toStdString(), "Vantorell - ~untitled~.vtm");
    // The reopen menu remembers the list file that was opened, not the untitled model.
    ASSERT_FALSE(main.mnuFileReopen->actions().isEmpty());
    EXPECT_NE(main.mnuFileReopen->actions().front()->text().toStdString().find("products.vdc"),
              std::string::npos);

    // Save asks for a name, as for any untitled model, and the list stays as it was.
    const std::string saved = program.file("products.vtm");
    dialogs.queue(saved);
    main.tbnFileSave->trigger();
    // Saving an untitled model asks for a name, so a second file dialog is counted.
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(fileExists(saved));
    EXPECT_EQ(main.strCurrentFile, saved);
    // Saving writes a new model file and leaves the source list byte for byte as it was.
    EXPECT_EQ(program.read("products.vdc"), "P1,Phones\nP2,Tablets\n");
}

}  // namespace
}  // namespace vantorell
