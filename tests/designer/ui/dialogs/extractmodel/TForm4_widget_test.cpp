// The Extract Model from Cube dialog on the offscreen platform, and the main window's
// commands that show it and start the point generator.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "designer/app/StartupSequence.h"
#include "designer/model/CubeExtraction.h"
#include "designer/ui/dialogs/extractmodel/TForm4.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeCube.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StandInPrograms.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using test::fakeLeaf;
using test::TempFolder;

// One measure over one dimension with two leaves, the smallest content the tool can extract from.
// Tests register it under a cube path before pressing Ok.
test::FakeCubeData smallCube() {
    test::FakeCubeData cube;
    cube.measures = {"Revenue"};
    cube.dimensions = {{"Region", {fakeLeaf("North", {"3"}), fakeLeaf("South", {"1"})}}};
    return cube;
}

class TForm4Test : public ::testing::Test {
protected:
    // Each scoped object installs the tool or the dialog service for the fixture's lifetime. It is
    // declared after the object it installs, so it is destroyed first. The form gets the window it
    // disables while shown and the folder its model picker falls back to.
    TForm4Test() : scopedTool(tool), scopedDialogs(dialogs) {
        form.mainWindow = &mainWindow;
        form.strProgramFolder = program.path();
    }

    TempFolder program;
    TempFolder work;
    test::FakeCubeTool tool;
    ScopedCubeAutomation scopedTool;
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService scopedDialogs;
    test::TestMessages messages;
    // Declared before the form, which holds a pointer to it, so the form is destroyed first.
    QWidget mainWindow;
    TForm4 form;
};

TEST_F(TForm4Test, HasItsControlsAndStartsWithOkDisabled) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Extract Vantorell Model from Cube");
    EXPECT_EQ(form.lblCubeFile->text().toStdString(), "Input Cube File:");
    EXPECT_EQ(form.lblModelFile->text().toStdString(), "Output Model File:");
    EXPECT_EQ(form.lblProgress->text().toStdString(), "Percent Complete:");
    EXPECT_EQ(form.Label1->text().toStdString(), "DISCLAIMER:");
    EXPECT_EQ(form.StaticText3->text().toStdString(),
              "how to extract Vantorell models from existing cubes.");
    EXPECT_EQ(form.btnOk->text().toStdString(), "&Ok");
    EXPECT_EQ(form.btnCancel->text().toStdString(), "&Cancel");
    EXPECT_TRUE(form.btnOk->isDefault());
    EXPECT_FALSE(form.btnOk->isEnabled());

    // Showing the form resets the progress bar to 0 and disables the main window; Cancel hides the
    // form and enables the main window again.
    form.ggeProgress->setValue(40);
    form.show();
    EXPECT_EQ(form.ggeProgress->value(), 0);
    EXPECT_FALSE(mainWindow.isEnabled());
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
}

// With no model named yet, the model is saved beside the program, or in the user's home
// where the program folder takes no files (a system-wide install).
TEST_F(TForm4Test, TheModelPickerStartsWhereTheUserCanSave) {
    TempFolder home;
    // HOME points at a temporary folder for this test only, so the fallback is observed without
    // touching the real home.
    const test::ScopedEnvironment environment({{"HOME", home.path()}});
    form.show();
    // Each queued nullopt answers one picker as if cancelled; only the requests recorded in
    // asked() matter here.
    dialogs.queue(std::nullopt);
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    // A folder that is not there takes no file, even for root, who ignores the modes.
    form.strProgramFolder = program.file("unwritable/");
    dialogs.queue(std::nullopt);
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 2U);
    EXPECT_EQ(dialogs.asked()[0].initialFolder, program.path());
    EXPECT_EQ(dialogs.asked()[1].initialFolder, home.path());
}

TEST_F(TForm4Test, TypingEnablesOkAndTheCubePickerProposesTheModel) {
    const std::string cube = work.write("Sales.mdc", "cube");
    form.show();
    // Typed keys change the field, which recomputes the Ok state. With the model field still
    // empty, Ok stays off.
    QTest::keyClicks(form.edtCubeFile, QString::fromStdString(cube));
    EXPECT_FALSE(form.btnOk->isEnabled());
    QTest::keyClicks(form.edtModelFile, QStringLiteral("x"));
    EXPECT_TRUE(form.btnOk->isEnabled());
    form.edtModelFile->clear();
    EXPECT_FALSE(form.btnOk->isEnabled());

    // The queued path is what the scripted service returns to the next picker. Choosing it also
    // fills the model field with the cube's base name and folder.
    dialogs.queue(cube);
    QTest::mouseClick(form.sbnSelectionSaveToDir, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1U);
    EXPECT_EQ(dialogs.asked()[0].initialFolder, work.path());
    EXPECT_EQ(form.edtCubeFile->text().toStdString(), cube);
    EXPECT_EQ(form.edtModelFile->text().toStdString(), work.file("Sales.vtm"));
    EXPECT_TRUE(form.btnOk->isEnabled());

    // Queued answers are used in order, so the first click below gets the cancellation and the
    // second gets north.vtm.
    dialogs.queue(std::nullopt);  // cancelled: the field stays
    dialogs.queue(work.file("north.vtm"));
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form.edtModelFile->text().toStdString(), work.file("Sales.vtm"));
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form.edtModelFile->text().toStdString(), work.file("north.vtm"));
    // The third request overall: one cube picker, then two model pickers.
    EXPECT_TRUE(dialogs.asked()[2].overwritePrompt);

    // The cube going away does not disable Ok until a field changes.
    deleteFile(cube);
    EXPECT_TRUE(form.btnOk->isEnabled());
    // The change in the field recomputes the state against the disk, where the cube is now gone.
    QTest::keyClicks(form.edtModelFile, QStringLiteral("x"));
    EXPECT_FALSE(form.btnOk->isEnabled());
    form.close();
}

TEST_F(TForm4Test, OkExtractsIntoTheCompletedNameAndCloses) {
    const std::string cube = work.write("sales.mdc", "cube");
    // The tool answers for a cube by its path, so the key must match the path the dialog passes.
    tool.cubes[cube] = smallCube();
    form.show();
    form.edtCubeFile->setText(QString::fromStdString(cube));
    // The name has no extension; Ok completes it to sales.vtm before extracting, as the next check
    // shows.
    form.edtModelFile->setText(QString::fromStdString(work.file("sales")));
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_EQ(form.edtModelFile->text().toStdString(), work.file("sales.vtm"));
    // The progress bar reaches 100 and the dialog closes on success.
    EXPECT_EQ(form.ggeProgress->value(), 100);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    // The written model is searched for these CRLF-separated lines, which end with the North
    // category.
    EXPECT_NE(work.read("sales.vtm").find("CAT\r\nD1\r\nNorth\r\n"), std::string::npos);
    // No busy cursor is left behind once the extraction returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TForm4Test, AFailedExtractionIsShownAfterTheDialogCloses) {
    const std::string cube = work.write("sales.mdc", "cube");
    tool.cubes[cube] = smallCube();
    form.show();
    form.edtCubeFile->setText(QString::fromStdString(cube));
    form.edtModelFile->setText(QString::fromStdString(work.file("sales.vtm")));

    // With no installed names, the tool counts as absent. The expected message is registered
    // before Ok is pressed so that its showing can be matched.
    tool.installed.clear();
    messages.expect(
        "The cube tool is not installed on this computer, so no model can be extracted from a "
        "cube.");
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // The dialog closes before the error is shown, and no model file is written.
    EXPECT_FALSE(fileExists(work.file("sales.vtm")));
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].caption, "Extract Vantorell Model from Cube");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);

    // The installed names are restored so the tool is found. failingMember makes the member of
    // that name fail, giving the second message. After the failure the main window is enabled
    // again and the cursor restored.
    tool.installed = {"PowerPlay.Application", "PowerPlay.Report"};
    tool.failingMember = "saveAs";
    form.show();
    messages.expect("The cube tool failed in saveAs.");
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The main window's commands in the designer's own windows.
class GeneratorCommandsTest : public ::testing::Test {
protected:
    TempFolder program;
    TempFolder record;
    test::TestMessages messages;
};

TEST_F(GeneratorCommandsTest, ExtractShowsItsDialogOverADisabledMainWindow) {
    // The program folder passed here reaches the extract dialog, as a check below confirms.
    const auto windows = designerWindowsCreate(program.path());
    windows->Form1->show();
    windows->Form1->tbnFileConvertCubeToModel->trigger();
    EXPECT_TRUE(windows->Form4->isVisible());
    EXPECT_FALSE(windows->Form1->isEnabled());
    EXPECT_EQ(windows->Form4->strProgramFolder, program.path());
    windows->Form4->close();
    EXPECT_TRUE(windows->Form1->isEnabled());
}

TEST_F(GeneratorCommandsTest, GeneratePointsWaitsForTheGeneratorWithTheWindowDisabled) {
    // The gate holds the recording program until released, so the main window's state can be read
    // while the generator runs.
    test::ProgramGate gate(record);
    // Installs a program named tqmx01 in the program folder that writes its arguments and working
    // folder into the record folder.
    test::installRecordingProgram(program, "tqmx01", record, 0, &gate);
    const auto windows = designerWindowsCreate(program.path());
    TForm1& main = *windows->Form1;
    main.show();
    // Triggers one command. The zero-delay timer fires inside the wait the command starts; it
    // notes whether the main window is disabled, then releases the gate so the command can return.
    auto generate = [&](QAction* command) {
        bool disabledWhileRunning = false;
        QTimer::singleShot(0, &main, [&] {
            disabledWhileRunning = !main.isEnabled();
            gate.release();
        });
        command->trigger();
        EXPECT_TRUE(disabledWhileRunning);
        EXPECT_TRUE(main.isEnabled());
    };

    // The untitled model: no file for the generator.
    generate(main.mnuFileConvertModelToCube);
    // args.txt gains a line for each argument of each run; an untitled model passes only the first
    // argument.
    EXPECT_EQ(record.read("args.txt"), "-Er6413T%T\n");
    // The generator runs with the program folder as its working folder.
    EXPECT_EQ(record.read("cwd.txt"), test::recordedFolder(program) + "\n");

    // A named model goes as last saved, unsaved edits and all.
    const std::string model = program.file("sales 1.vtm");
    // Saving and naming the model, then editing a cell, leaves the saved file behind the editors.
    ASSERT_TRUE(main.flgFileSave(model));
    main.strCurrentFile = model;
    const std::string saved = program.read("sales 1.vtm");
    main.editors.sgdMeasures.setCell(1, 1, "Changed");
    generate(main.tbnFileConvertModelToCube);
    // The second run adds the model path after -D as one argument, the space in the name included.
    EXPECT_EQ(record.read("args.txt"), "-Er6413T%T\n-D" + model + "\n");
    EXPECT_EQ(program.read("sales 1.vtm"), saved);
}

TEST_F(GeneratorCommandsTest, AGeneratorThatCannotStartIsReported) {
    const auto windows = designerWindowsCreate(program.path());
    TForm1& main = *windows->Form1;
    main.show();
    // Nothing was installed in the program folder, so starting fails and the system's error text
    // ends the message.
    messages.expect("The point generator " + program.path() +
                    "tqmx01 could not be started: No such file or directory.");
    main.mnuFileConvertModelToCube->trigger();
    EXPECT_TRUE(main.isEnabled());
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].caption, "Generate Points");
}

}  // namespace
}  // namespace vantorell
