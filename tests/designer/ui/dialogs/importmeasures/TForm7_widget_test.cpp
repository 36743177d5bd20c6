// The import dialog on the offscreen platform: its controls, the wait while it is shown with
// the main window disabled, the grids driven by keys and the mouse, and File Import of the
// sample model into the designer's own windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <tuple>

#include "designer/app/StartupSequence.h"
#include "designer/editing/ArraysConversion.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/ui/dialogs/importmeasures/TForm7.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/OverlayComboBox.h"
#include "platform/FileDialogService.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ImportModels.h"
#include "tests/support/ModalMessages.h"
#include "tests/support/ModelBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEditors.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using namespace test;

// The user's script starts once the dialog shows the model it read.
class DialogScript : public test::DialogScript {
public:
    // The base waits for formShown, so the user's script runs only once the dialog has read and
    // shown its model, inside the dialog's own wait.
    DialogScript(TForm7& form, std::function<void()> user)
        : test::DialogScript(form, &TForm7::formShown, std::move(user)) {}
};

// Grid rows are counted from 1 for the first data row, which is model row 0. For example, row 2
// maps to model index row 1.
QPoint centreOf(const GridView& view, int col, int row) {
    const QModelIndex index = view.gridModel().index(row - 1, col);
    return view.visualRect(index).center();
}

// The view takes mouse input on its viewport, so the click goes there at the cell's centre.
void clickCell(GridView& view, int col, int row) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, col, row));
}

class TForm7Test : public ::testing::Test {
protected:
    // The editors hold the target model the import joins. The source model is written to file for
    // the dialog to read, and the form gets the window it disables while shown.
    void SetUp() override {
        ASSERT_TRUE(editors.internalize(importTargetModel()));
        writtenModel(file, importSourceModel());
        form.mainWindow = &mainWindow;
    }

    TempFolder program;
    TestMessages messages;
    // Declared before the form, which is built over it. Both depend on program, declared first.
    TestEditors editors{program.path()};
    QWidget mainWindow;
    TForm7 form{editors};
    const std::string file = program.file("import.vtm");
};

TEST_F(TForm7Test, HasItsControls) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Import");
    EXPECT_EQ(form.Label1->text().toStdString(),
              "Import Dimensions (and their Categories) that are \"included\", will be added to "
              "the list of Dimensions in the existing model. If a \"Category Limit\" is "
              "specified, only the specified number of lowest level Categories in the Import "
              "Dimension will be imported.");
    EXPECT_EQ(form.Label2->text().toStdString(),
              "Imported Measures may be assigned to one or more of the Measures in the existing "
              "model.  When assigned, the imported Measure's information (including Measure "
              "Values and Irregularities) will be copied to the Target Measure.");
    EXPECT_EQ(form.Label3->text().toStdString(),
              "The Target Measure's Name, Code, Source Measure and Weighting Dimension will not "
              "be altered by the imported Measure.  If a Target Measure isn't assigned to an "
              "Import Measure, default values will be used for the Measure Values and "
              "Irregularities.");
    EXPECT_EQ(form.btnOk->text().toStdString(), "&Ok");
    EXPECT_EQ(form.btnCancel->text().toStdString(), "&Cancel");
    EXPECT_EQ(form.sgdDimsCatsImport->objectName().toStdString(), "sgdDimsCatsImport");
    EXPECT_EQ(form.sgdMeasuresImport->objectName().toStdString(), "sgdMeasuresImport");
    // The measure list is shown only over a cell while a measure is being chosen.
    EXPECT_FALSE(form.cbxImportMeasures->isVisible());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TForm7Test, TheUserChoosesThroughTheGridsAndOkHandsTheChoicesOver) {
    bool disabledWhileShown = false;
    DialogScript script(form, [&] {
        disabledWhileShown = !mainWindow.isEnabled();
        // The list hands the focus back to the grid, which needs the dialog active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        GridView& dims = *form.sgdDimsCatsImport;
        // Region clashes with the current tree: it is proposed as "Region 1", code "REG1".
        EXPECT_EQ(form.state.sgdDimsCatsImport.cell(kImportNewDimensionName, 1), "Region 1");
        // Space on the include cell toggles the second dimension, which ends unincluded in the
        // result.
        clickCell(dims, kImportInclude, 2);
        QTest::keyClick(&dims, Qt::Key_Space);
        // A letter opens no editor over the limit cell. A digit opens it with that digit, and
        // inside it the letter q is dropped again. So "3" followed by "q5" gives 35, the limit in
        // the result.
        clickCell(dims, kImportCategoryLimit, 1);
        QTest::keyClicks(&dims, "x");  // dropped: no editor opens
        EXPECT_FALSE(dims.inplaceEditor()->isVisible());
        QTest::keyClicks(&dims, "3");
        ASSERT_TRUE(dims.inplaceEditor()->isVisible());
        QTest::keyClicks(dims.inplaceEditor(), "q5");
        QTest::keyClick(dims.inplaceEditor(), Qt::Key_Return);
        EXPECT_FALSE(dims.inplaceEditor()->isVisible());

        GridView& measures = *form.sgdMeasuresImport;
        // Return on the measure cell opens the list over it. The list holds the target's measures
        // plus an empty entry, and starts on the empty entry because the cell is empty.
        clickCell(measures, kImportMeasure, 1);
        QTest::keyClick(&measures, Qt::Key_Return);
        ASSERT_TRUE(form.cbxImportMeasures->isVisible());
        EXPECT_EQ(form.cbxImportMeasures->count(), 3);  // Rev, Tax and none
        EXPECT_EQ(form.cbxImportMeasures->currentIndex(), 2) << "the empty cell's entry";
        QTest::keyClick(form.cbxImportMeasures, Qt::Key_Left);  // the first entry, Rev
        QTest::keyClick(form.cbxImportMeasures, Qt::Key_Down);  // Tax
        QTest::keyClick(form.cbxImportMeasures, Qt::Key_Return);
        // Lets the list close and hand the focus back before its visibility is checked.
        processMessages();
        EXPECT_FALSE(form.cbxImportMeasures->isVisible());
        // The weighted row is offered the weighted measure only.
        clickCell(measures, kImportMeasure, 2);
        QTest::keyClick(&measures, Qt::Key_Return);
        EXPECT_EQ(form.cbxImportMeasures->count(), 2);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    });
    // run blocks until the dialog closes; the script above runs inside it.
    const ImportDialogResult result = form.importDialog().run(file);
    EXPECT_TRUE(disabledWhileShown);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(result.confirmed);
    EXPECT_EQ(result.fileName, file);
    EXPECT_EQ(result.model.dimensions.size(), 2u);
    ASSERT_EQ(result.dimensions.size(), 2u);
    EXPECT_TRUE(result.dimensions[0].flgInclude);
    EXPECT_EQ(result.dimensions[0].strNewDimensionName, "Region 1");
    // The 35 typed through the editor.
    EXPECT_EQ(result.dimensions[0].intCategoryLimit, 35);
    EXPECT_FALSE(result.dimensions[1].flgInclude);
    // The first import measure maps to 2, the entry chosen as Tax; the second, never assigned,
    // maps to -1.
    EXPECT_EQ(result.measures, (TArrImportMeasuresTranslation{2, -1}));
}

TEST_F(TForm7Test, OneEnterOnAClashingNameOrCodeShowsOneMessage) {
    // The message is a real modal box, which takes the focus from the grid while it is up.
    ModalMessages modal;
    DialogScript script(form, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        GridView& dims = *form.sgdDimsCatsImport;
        const struct {
            int col;
            const char* typed;
            const char* message;
        } cases[] = {
            {kImportNewDimensionName, "Region",
             "Sorry, the value entered (i.e. Region), \ris already being used by row 1 (i.e. "
             "Region) \rin the current models Dimensions/Category Tree."},
            {kImportNewDimensionCode, "N",
             "Sorry, the value entered (i.e. N), \ris already being used by row 2 (i.e. North) "
             "\rin the current models Dimensions/Category Tree."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // The proposed value is kept to show that Cancel on the message leaves the cell as it
            // was.
            const std::string before = form.state.sgdDimsCatsImport.cell(c.col, 1);
            clickCell(dims, c.col, 1);
            // The first character opens the editor over the cell, which takes the rest.
            QTest::keyClicks(&dims, QString(QLatin1Char(c.typed[0])));
            ASSERT_TRUE(dims.inplaceEditor()->isVisible());
            QTest::keyClicks(dims.inplaceEditor(), c.typed + 1);
            // The answer is queued before Return so the modal box is answered as soon as it opens.
            modal.expect(c.message, MessageAnswer::Cancel);
            QTest::keyClick(dims.inplaceEditor(), Qt::Key_Return);
            processMessages();
            // Nothing left pending means the Return showed exactly the one expected box.
            EXPECT_EQ(modal.pending(), 0u);
            EXPECT_EQ(form.state.sgdDimsCatsImport.cell(c.col, 1), before);
            EXPECT_FALSE(dims.inplaceEditor()->isVisible());
        }
        // Moving on to another cell checks nothing again.
        clickCell(dims, kImportCategoryLimit, 1);
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    });
    form.importDialog().run(file);
    EXPECT_EQ(modal.shown().size(), 2u);
}

TEST_F(TForm7Test, AtItsSizeBothGridsShowEveryColumn) {
    // The sample model from the source tree, read as the user would open it.
    const std::string sample = sourcePath("examples/sales.vtm");
    DialogScript script(form, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        processMessages();
        // A horizontal scroll bar whose maximum is 0 has nothing to scroll, so every column fits.
        for (const GridView* grid : {form.sgdDimsCatsImport, form.sgdMeasuresImport}) {
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0)
                << grid->objectName().toStdString();
        }
        // The dialog's right edge stays within the screen's available area.
        EXPECT_LE(form.frameGeometry().right(), form.screen()->availableGeometry().right());
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    });
    form.importDialog().run(sample);
}

// Escape acts as Cancel, also from the grid that has the focus when the dialog shows.
TEST_F(TForm7Test, CancelAndEscapeLeaveTheDialogUnconfirmed) {
    // The same form is shown once for each way, so every way of closing must also leave the form
    // ready to be shown again.
    for (const char* way : {"Cancel", "Escape", "Escape in the grid"}) {
        SCOPED_TRACE(way);
        DialogScript script(form, [&] {
            // way is a const char*, so it is compared through std::string; comparing the pointers
            // would test addresses.
            if (way == std::string("Escape")) {
                QTest::keyClick(&form, Qt::Key_Escape);
            } else if (way == std::string("Escape in the grid")) {
                // The dimensions grid holds the focus as the dialog shows, so Escape there must
                // still close the dialog.
                ASSERT_EQ(QApplication::focusWidget(), form.sgdDimsCatsImport);
                QTest::keyClick(form.sgdDimsCatsImport, Qt::Key_Escape);
            } else {
                QTest::mouseClick(form.btnCancel, Qt::LeftButton);
            }
        });
        const ImportDialogResult result = form.importDialog().run(file);
        EXPECT_FALSE(result.confirmed);
        // The state's own Ok flag stays false as well as the result's.
        EXPECT_FALSE(form.state.flgOkPressed);
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(TForm7Test, AFileThatCannotBeReadClosesTheDialogByItself) {
    // A file that is not a model fails to read; the message names the file and ends with a full
    // stop.
    const std::string broken = program.write("broken.vtm", "not a model\n");
    messages.expectContaining("Fatal error encountered while attempting to read file " + broken +
                              ".");
    // If the dialog does not close itself, the deadline closes it after 20 seconds and records a
    // failure, so run returns instead of blocking the suite.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &form, [this] {
        ADD_FAILURE() << "the dialog stayed";
        form.close();
    });
    deadline.start(20000);
    EXPECT_FALSE(form.importDialog().run(broken).confirmed);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    // Every expected message was shown.
    EXPECT_EQ(messages.pending(), 0u);
}

// (dimension, category) of every value record of one measure.
using ValuesByCell = std::map<std::pair<int, int>, TMeasureValueRecord>;
// Keys each value record of one measure by its cell. A later record for the same cell replaces an
// earlier one.
ValuesByCell valuesOf(const ModelArrays& model, int measure) {
    ValuesByCell values;
    for (const TMeasureValueRecord& v : model.values) {
        if (v.intMeasureIndex == measure) {
            values[{v.intDimensionIndex, v.intCategoryIndex}] = v;
        }
    }
    return values;
}

TEST(FileImportTest, TheSampleModelJoinsTheCurrentOne) {
    TempFolder program;
    TestMessages messages;
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService scope(dialogs);
    const auto windows = designerWindowsCreate(program.path());
    TForm1& main = *windows->Form1;
    TForm7& form = *windows->Form7;
    // Shows the main window with its File New model; the import must be available from both the
    // menu and the toolbar.
    main.show();  // File New: Measure 1 over Dimension 1 with Category 1
    ASSERT_TRUE(main.mnuFileImport->isEnabled());
    ASSERT_TRUE(main.tbnFileImport->isEnabled());

    const std::string sample = sourcePath("examples/sales.vtm");
    ModelArrays expected;
    std::int32_t points = 0;
    // The sample is read separately, with the same reader, to give the values the merged model is
    // compared against.
    ASSERT_TRUE(flgReadFile(sample, points, expected));
    ASSERT_FALSE(expected.measures.empty());
    ASSERT_EQ(expected.measures[0].chrType, 'I');
    // The digest of the state before the import.
    const std::string checksum = main.strChecksum;

    // The file dialog answers with the sample; its title is checked after the import.
    dialogs.queue(sample);
    DialogScript script(form, [&] {
        EXPECT_FALSE(main.isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ImportDialogState& state = form.state;
        EXPECT_EQ(state.sgdDimsCatsImport.dataRowCount(),
                  static_cast<int>(expected.dimensions.size()));
        // Measure 1 takes the sample's first measure.
        clickCell(*form.sgdMeasuresImport, kImportMeasure, 1);
        QTest::keyClick(form.sgdMeasuresImport, Qt::Key_Return);
        ASSERT_TRUE(form.cbxImportMeasures->isVisible());
        QTest::keyClick(form.cbxImportMeasures, Qt::Key_Left);  // the first entry
        QTest::keyClick(form.cbxImportMeasures, Qt::Key_Return);
        processMessages();
        EXPECT_EQ(state.sgdMeasuresImport.cell(kImportMeasure, 1),
                  expected.measures[0].strName.str());
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    });
    main.mnuFileImport->trigger();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(dialogs.asked().at(0).title, "Import");
    // The saved state's digest stays: the merged model is a change to save.
    EXPECT_EQ(main.strChecksum, checksum);

    ModelArrays merged;
    std::string digest;
    // Externalizing the editors gives the merged arrays and a fresh digest, which differs from the
    // saved one.
    ASSERT_TRUE(nulExternalizeReaderWriterArrays(main.editors, merged, digest, "", "Arrays.log"));
    EXPECT_NE(digest, checksum);
    // Imported dimensions follow Dimension 1, so each imported index shifts by one: sample
    // dimension 0 becomes merged dimension 1.
    ASSERT_EQ(merged.dimensions.size(), expected.dimensions.size() + 1);
    EXPECT_EQ(merged.dimensions[0].strName.str(), "Dimension 1");
    for (std::size_t d = 0; d < expected.dimensions.size(); ++d) {
        EXPECT_EQ(merged.dimensions[d + 1].strName, expected.dimensions[d].strName);
        EXPECT_EQ(merged.dimensions[d + 1].strCode, expected.dimensions[d].strCode);
    }
    ASSERT_EQ(merged.categories.size(), expected.categories.size() + 1);
    for (std::size_t c = 0; c < expected.categories.size(); ++c) {
        // Categories shift the same way, after the target's own Category 1.
        const TCategoryRecord& got = merged.categories[c + 1];
        const TCategoryRecord& want = expected.categories[c];
        EXPECT_EQ(std::tie(got.strName, got.strCode, got.bytLevelNumber),
                  std::tie(want.strName, want.strCode, want.bytLevelNumber));
        // The parent index follows the dimension shift: a sample parent of 0 becomes 1.
        EXPECT_EQ(got.intParentDimensionIndex, want.intParentDimensionIndex + 1);
    }

    // Measure 1 keeps its name and code and takes the sample measure's totals, its shares in
    // every imported category and its irregularities.
    ASSERT_EQ(merged.measures.size(), 1u);
    const TMeasureRecord& measure = merged.measures[0];
    EXPECT_EQ(measure.strName.str(), "Measure 1");
    EXPECT_EQ(measure.dblPosTotal, expected.measures[0].dblPosTotal);
    EXPECT_EQ(measure.dblNegTotal, expected.measures[0].dblNegTotal);
    EXPECT_EQ(measure.intIrregularityType, expected.measures[0].intIrregularityType);
    const ValuesByCell want = valuesOf(expected, 0);
    const ValuesByCell got = valuesOf(merged, 0);
    ASSERT_FALSE(want.empty());
    for (const auto& [cell, value] : want) {
        // Both the dimension and the category index shift by one in the merged model.
        const auto it = got.find({cell.first + 1, cell.second + 1});
        ASSERT_NE(it, got.end()) << cell.first << "/" << cell.second;
        EXPECT_EQ(it->second.intPercentage, value.intPercentage);
        EXPECT_EQ(it->second.intNegPercentage, value.intNegPercentage);
    }
    // Only the first measure's irregularities are compared, each found by its shifted dimension
    // index.
    for (const TIrregularityRecord& want : expected.irregularities) {
        if (want.intMeasureIndex != 0) {
            continue;
        }
        bool found = false;
        for (const TIrregularityRecord& i : merged.irregularities) {
            if (i.intDimensionIndex == want.intDimensionIndex + 1) {
                found = true;
                EXPECT_EQ(i.dblStandardIrregularity, want.dblStandardIrregularity);
                EXPECT_EQ(i.intIrregularityFamilyNumber, want.intIrregularityFamilyNumber);
            }
        }
        EXPECT_TRUE(found) << want.intDimensionIndex;
    }
}

}  // namespace
}  // namespace vantorell
