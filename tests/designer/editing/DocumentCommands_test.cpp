// The document commands over the editors' working copy, with scripted dialogs and messages in
// a temporary program folder.
#include "designer/editing/DocumentCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "designer/editing/MeasureValuesCommands.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "designer/model/SmallRoutines.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "tests/support/ModelBuilder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestEditors.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TreeEditors.h"

namespace vantorell {
namespace {

using test::TempFolder;
using test::TestDocument;

// The question the change check shows before a command would discard a changed model; tests script
// the answer by passing this text with a MessageAnswer to messages.expect.
const std::string kChanged =
    "The current file has changed would you like save it before continuing?";

// The small model fixture in the source tree; tests copy it into the temporary program folder so
// that opening, saving or converting never touches the original.
std::string smallModelFile() {
    return test::sourcePath("tests/designer/data/small_model.vtm");
}

class ImportScript : public ImportDialogPort {
public:
    ImportDialogResult run(const std::string& fileName) override {
        asked.push_back(fileName);
        return result;
    }
    ImportDialogResult result;
    // In call order; a dialog asked twice for the same path shows up twice here.
    std::vector<std::string> asked;
};

// The list conversion writes the small model as the converted file.
class ListScript : public ListConversionPort {
public:
    // Returns the scripted choice; left empty, it acts as a cancelled question, and opening a list
    // then converts nothing and returns false.
    std::optional<ListConversionChoice> ask() override { return choice; }
    void nulConvertCsvToList(const std::string& listFile, const std::string& workFile,
                             const std::string& title) override {
        calls.push_back("list " + listFile + " -> " + workFile + " as " + title);
        // Set by a test to make the first conversion step throw, so the designer's
        // conversion-failure message must carry the exception's text.
        if (fail) {
            throw std::runtime_error("unreadable list");
        }
    }
    void nulConvertListToModel(const std::string& workFile, const std::string& modelFile) override {
        calls.push_back("model " + workFile + " -> " + modelFile);
        // copy_file with default options throws when the target exists, so a successful open
        // proves the output of any earlier conversion was removed before this step.
        std::filesystem::copy_file(smallModelFile(), modelFile);
    }
    std::optional<ListConversionChoice> choice;
    bool fail = false;
    // Each entry gives the step and its file names, so a test can check both the order of the two
    // steps and the paths the designer chose.
    std::vector<std::string> calls;
};

// The members are built in the order they are declared: dialogs before the scope that installs it,
// and the temporary folder before the document that takes its path. They are destroyed in reverse,
// so the scripted dialogs outlive the document that uses them.
class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from the untitled default model with a fresh digest; a test that wants
        // a template writes default.vtm and calls File New again.
        doc.mnuFileNewClick();  // as at the first showing
    }

    std::string untitled() const { return program.file("~untitled~.vtm"); }
    // copy_file throws if the name is already taken, so each test copies under names of its own.
    std::string copyOfSmallModel(const std::string& name) const {
        const std::string path = program.file(name);
        std::filesystem::copy_file(smallModelFile(), path);
        return path;
    }
    // The designer's text, then the reader's reason.
    std::string openFailure(const std::string& path, const std::string& reason) const {
        // program.path() is joined directly to the log's name here, so it already ends with a
        // separator.
        return "A fatal error was encountered while attempting to read the \r" + path +
               " file.\r\rThe information available at the time of the error has been appended "
               "to the \r" +
               program.path() + "Arrays.log file.\r\r" + reason;
    }

    TempFolder program;
    test::TestMessages messages;
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService dialogScope{dialogs};
    // Rooted at the temporary folder, so the untitled name, default.vtm, Arrays.log and the Temp
    // work files all land inside it.
    TestDocument doc{program.path()};
};

TEST_F(DocumentCommandsTest, NewWithoutTemplateStartsOneMeasureDimensionAndCategory) {
    const ModelArrays model = doc.shown();
    ASSERT_EQ(model.measures.size(), 1u);
    EXPECT_EQ(model.measures[0].strName.str(), "Measure 1");
    EXPECT_EQ(model.measures[0].chrType, 'I');
    ASSERT_EQ(model.dimensions.size(), 1u);
    EXPECT_EQ(model.dimensions[0].strName.str(), "Dimension 1");
    EXPECT_EQ(model.dimensions[0].strCode.str(), "DIM");
    ASSERT_EQ(model.categories.size(), 1u);
    EXPECT_EQ(model.categories[0].strName.str(), "Category 1");
    EXPECT_EQ(model.categories[0].strCode.str(), "CAT");
    ASSERT_EQ(model.values.size(), 1u);
    // The single category holds the whole share both as a positive and as a negative.
    EXPECT_EQ(model.values[0].intPercentage, 1000000);
    EXPECT_EQ(model.values[0].intNegPercentage, 1000000);

    // After File New, the tree's first node is the one put into editing.
    EXPECT_EQ(doc.treePort.edited, doc.editors.tvwDimsCats.getFirstNode());
    EXPECT_EQ(doc.strCurrentFile, untitled());
    // The untitled name is the program folder plus ~untitled~.vtm, and the caption shows it as it
    // is.
    EXPECT_EQ(doc.fneGetUntitledFileName(), untitled());
    EXPECT_EQ(doc.caption, untitled());
    EXPECT_EQ(doc.editors.intRequestedPoints, 0);
    EXPECT_EQ(doc.editors.statusText(), "");
    // A non-empty digest is what the change check compares the shown model against; the NoDigest
    // case below clears it.
    EXPECT_FALSE(doc.strChecksum.empty());
    EXPECT_TRUE(doc.reopenList.empty());
    // Nothing to save: the change check asks nothing.
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());
}

// SetUp ran before default.vtm existed, so only the second File New finds the template.
TEST_F(DocumentCommandsTest, NewWithTemplateLoadsItUntitledAndOffTheReopenList) {
    const std::string templateFile = copyOfSmallModel("default.vtm");
    const std::string before = program.read("default.vtm");
    doc.mnuFileNewClick();

    EXPECT_EQ(doc.dimensionNames(), (std::vector<std::string>{"Region", "Product"}));
    // The requested points come from the template file, not from the default of 0.
    EXPECT_EQ(doc.editors.intRequestedPoints, test::kSmallModelPoints);
    EXPECT_EQ(doc.strCurrentFile, untitled());
    EXPECT_EQ(doc.caption, untitled());
    EXPECT_TRUE(doc.reopenList.empty());
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());

    // Save asks for a name, so the template is never overwritten by accident.
    dialogs.queue(std::nullopt);
    // A cancelled Save As dialog makes Save return false and write nothing.
    EXPECT_FALSE(doc.mnuFileSaveClick());
    EXPECT_EQ(dialogs.asked().size(), 1u);
    // Byte-for-byte comparison: the template on disk is unchanged.
    EXPECT_EQ(program.read("default.vtm"), before);
}

// NoDigest clears the digest and then changes the model; Changed only changes it; doc.change()
// renames the first dimension to "Renamed", as the assertions show.
enum class Start { NoDigest, Unchanged, Changed };
// What the Save As dialog does after the user answers Yes to the change question for the untitled
// model.
enum class SaveAs { NotAsked, Cancelled, Written, Fails };

struct CheckCase {
    const char* name;
    Start start;
    std::optional<MessageAnswer> answer;  // none: no question
    SaveAs saveAs;
    // True when File New goes ahead, which is seen as the dimension going back to "Dimension 1".
    bool goesOn;
};

class ChangeCheckTest : public DocumentCommandsTest,
                        public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ChangeCheckTest, DecidesWhetherTheCommandGoesOn) {
    const CheckCase& c = GetParam();
    if (c.start == Start::NoDigest) {
        doc.strChecksum.clear();
    }
    if (c.start != Start::Unchanged) {
        // Both NoDigest and Changed end with a changed model; only the digest tells them apart.
        doc.change();
    }
    if (c.answer) {
        messages.expect(kChanged, *c.answer);
    }
    const std::string target = program.file("saved.vtm");
    switch (c.saveAs) {
        case SaveAs::NotAsked:
            break;
        case SaveAs::Cancelled:
            dialogs.queue(std::nullopt);
            break;
        case SaveAs::Written:
            dialogs.queue(target);
            break;
        case SaveAs::Fails:
            // The folder does not exist, so the write fails and the message below carries the
            // system's reason.
            dialogs.queue(program.file("no such folder/saved.vtm"));
            // The system's reason follows.
            messages.expect("Fatal error encountered while attempting to write file " +
                            program.file("no such folder/saved.vtm") +
                            ".\r\rcannot create a file in " + program.file("no such folder/") +
                            ": No such file or directory");
            break;
    }
    // Kept so the cases that stop can show the digest was left alone.
    const std::string digestBefore = doc.strChecksum;

    // File New is the calling command: it starts over only when the check lets it.
    doc.mnuFileNewClick();

    // Every scripted answer and dialog was used, and no question or dialog came beyond them.
    EXPECT_EQ(messages.pending(), 0u);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(doc.dimensionNames(),
              (std::vector<std::string>{c.goesOn ? "Dimension 1" : "Renamed"}));
    // Only a Save As that was given a name and succeeded leaves a file at the target.
    EXPECT_EQ(fileExists(target), c.saveAs == SaveAs::Written);
    if (c.saveAs == SaveAs::Written) {
        // The saved file holds the changed model.
        ModelArrays saved;
        std::int32_t points = 0;
        ASSERT_TRUE(flgReadFile(target, points, saved));
        EXPECT_EQ(saved.dimensions.at(0).strName.str(), "Renamed");
        // A successful save puts the saved path on the reopen list.
        EXPECT_EQ(doc.reopenList, (std::vector<std::string>{target}));
    }
    if (!c.goesOn) {
        EXPECT_EQ(doc.strChecksum, digestBefore);
        // A failed save and a cancel alike keep the name the model had.
        EXPECT_EQ(doc.strCurrentFile, untitled());
    }
}

// For example, ChangedYesSaveAsCancelled: Yes leads to Save As, because the model is untitled; the
// dialog is cancelled, so the check returns false and File New keeps "Renamed". NoDigest goes on
// without a question even though the model changed.
INSTANTIATE_TEST_SUITE_P(
    Matrix, ChangeCheckTest,
    ::testing::Values(
        CheckCase{"NoDigest", Start::NoDigest, std::nullopt, SaveAs::NotAsked, true},
        CheckCase{"Unchanged", Start::Unchanged, std::nullopt, SaveAs::NotAsked, true},
        CheckCase{"ChangedYes", Start::Changed, MessageAnswer::Yes, SaveAs::Written, true},
        CheckCase{"ChangedYesSaveAsCancelled", Start::Changed, MessageAnswer::Yes,
                  SaveAs::Cancelled, false},
        CheckCase{"ChangedYesSaveFails", Start::Changed, MessageAnswer::Yes, SaveAs::Fails, false},
        CheckCase{"ChangedNo", Start::Changed, MessageAnswer::No, SaveAs::NotAsked, true},
        CheckCase{"ChangedCancel", Start::Changed, MessageAnswer::Cancel, SaveAs::NotAsked, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, TheChangeQuestionOffersYesNoAndCancel) {
    doc.change();
    messages.expect(kChanged, MessageAnswer::No);
    // Answering No lets the check pass without saving anything.
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());
    ASSERT_EQ(messages.shown().size(), 1u);
    const MessageRequest& asked = messages.shown()[0];
    // The question is shown with the "Error" caption and the error icon, and offers all three
    // buttons.
    EXPECT_EQ(asked.caption, "Error");
    EXPECT_EQ(asked.icon, MessageIcon::Error);
    EXPECT_EQ(asked.buttons, unsigned(kButtonYes | kButtonNo | kButtonCancel));
}

TEST_F(DocumentCommandsTest, OpenShowsTheFileAndFindsItUnchanged) {
    // The ampersand must come through unchanged in the current file, the caption and the reopen
    // list.
    const std::string path = copyOfSmallModel("R&D model.vtm");
    ASSERT_TRUE(doc.flgFileOpen(path));

    EXPECT_EQ(doc.dimensionNames(), (std::vector<std::string>{"Region", "Product"}));
    EXPECT_EQ(doc.shown().measures.size(), 2u);
    EXPECT_EQ(doc.strCurrentFile, path);
    EXPECT_EQ(doc.caption, path);
    EXPECT_EQ(doc.editors.intRequestedPoints, test::kSmallModelPoints);
    EXPECT_EQ(doc.reopenList, (std::vector<std::string>{path}));
    // rfind from position 0 checks for a prefix: the status text starts with the read and
    // internalize times and the dimension count, and the rest is left unchecked.
    EXPECT_EQ(doc.editors.statusText().rfind("Read: 00:00:00.000, Internalize: 00:00:00.000 (2 "
                                             "Dimensions, ",
                                             0),
              0u)
        << doc.editors.statusText();
    // The digest is taken after opening, so an opened file has nothing to save.
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());
}

TEST_F(DocumentCommandsTest, AModelReadInShowsItsOwnGroupWithPositivesInTheLowerPanels) {
    EditorState& e = doc.editors;
    // Selecting the first category and pressing the show button puts the default model's category
    // into the values panel and into lstMeasureValuesNodes.
    e.tvwDimsCats.setSelected(e.tvwDimsCats.getFirstNode()->getFirstChild());
    tbnMeasureValuesShowClick(e, true);
    ASSERT_EQ(e.sgdMeasureValues.cell(0, 1), "Category 1 and Measure 1");
    ASSERT_EQ(e.lstMeasureValuesNodes.size(), 1u);

    // Opened, and as a template at File New.
    const std::string path = copyOfSmallModel("next.vtm");
    for (const bool asTemplate : {false, true}) {
        SCOPED_TRACE(asTemplate);
        if (asTemplate) {
            // The same file becomes the template that the next File New loads.
            std::filesystem::copy_file(path, program.file("default.vtm"));
            doc.mnuFileNewClick();
        } else {
            ASSERT_TRUE(doc.flgFileOpen(path));
        }
        // Whether opened or loaded as a template, a model that is read in resets the panels:
        // negatives off, the panel shown for its own first group, and the node list cleared.
        EXPECT_FALSE(e.flgMeasureValuesShowNegatives);
        EXPECT_TRUE(e.flgValuesPanelShown);
        EXPECT_EQ(e.sgdMeasureValues.cell(0, 1), "Region and Revenue");
        EXPECT_EQ(e.sgdMeasureValues.dataRowCount(), 1);
        EXPECT_TRUE(e.lstMeasureValuesNodes.empty());
        // Pressing the button again leaves the second pass starting from the changed state that
        // the read has to reset.
        tbnMeasureValuesShowClick(e, true);
    }
}

TEST_F(DocumentCommandsTest, AFileWithoutRequestedPointsOpensWithNone) {
    // Opening the file first sets the requested points, so the later 0 shows that they are reset
    // rather than kept.
    ASSERT_TRUE(doc.flgFileOpen(copyOfSmallModel("with points.vtm")));
    std::string text = program.read("with points.vtm");
    const std::size_t out = text.rfind("OUT\r\n");
    ASSERT_NE(out, std::string::npos);
    // Erases from the last OUT record up to, not including, the next END, so the copy carries no
    // requested points.
    text.erase(out, text.find("END", out) - out);
    const std::string without = program.write("without points.vtm", text);

    ASSERT_TRUE(doc.flgFileOpen(without));
    EXPECT_EQ(doc.editors.intRequestedPoints, 0);
}

TEST_F(DocumentCommandsTest, AFileTheEditorsReadDifferentlyStillOpensUnchanged) {
    // Two measures of one name: the editors name the source measure, and the name finds the
    // first of them, not the one the file gave.
    ModelArrays model = test::smallModel();
    // A second measure named Revenue, with its own code, at index 2.
    model.measures.push_back(test::independent("Revenue", "REV2", 100, 0, 0, 100));
    for (const TMeasureValueRecord& v : TArrMeasureValues(model.values)) {
        if (v.intMeasureIndex == 0) {
            // Measure 2 gets a copy of each value that measure 0 holds.
            model.values.push_back(v);
            model.values.back().intMeasureIndex = 2;
        }
    }
    // The file says measure 1 is sourced from the second Revenue.
    model.measures.at(1).intSourceMeasureIndex = 2;
    const std::string path = program.file("twice.vtm");
    std::string digest;
    ASSERT_TRUE(flgWriteFile(program.path(), path, "", "", 0, digest, true, true, true, model,
                             test::kSmallModelPoints));

    ASSERT_TRUE(doc.flgFileOpen(path));
    // Resolved by name, the source becomes index 0, the first Revenue.
    EXPECT_EQ(doc.shown().measures.at(1).intSourceMeasureIndex, 0);
    // The change check still finds nothing to save: the digest follows what the editors hold after
    // reading, not the file's own indexes.
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());
}

TEST_F(DocumentCommandsTest, AFailedOpenKeepsTheModelItsFilePointsAndDigest) {
    const std::string good = copyOfSmallModel("good.vtm");
    ASSERT_TRUE(doc.flgFileOpen(good));
    // Changed, so every open below first asks the change question, and the test answers No to let
    // the read go ahead.
    doc.change();
    const ModelArrays before = doc.shown();
    const std::string digest = doc.strChecksum;

    // Ends inside the MEAS section without its END record.
    const std::string broken = program.write("broken.vtm", "VT0200\r\n<x>\r\nMEAS\r\nA\r\n");
    const std::string missing = program.file("missing.vtm");
    const std::pair<std::string, std::string> files[] = {
        {broken, "Line 4: the file ends inside a section or before its \"END\" record."},
        {missing, "The model file \"" + missing + "\" cannot be read: No such file or directory."}};
    // One file cannot be parsed and one does not exist; each fails with the reader's own reason,
    // shown after the designer's text.
    for (const auto& [path, reason] : files) {
        SCOPED_TRACE(path);
        messages.expect(kChanged, MessageAnswer::No);
        messages.expect(openFailure(path, reason));
        EXPECT_FALSE(doc.flgFileOpen(path));
        EXPECT_EQ(messages.pending(), 0u);
        ASSERT_EQ(messages.shown().back().caption, "Open File");
        EXPECT_EQ(messages.shown().back().icon, MessageIcon::Error);

        EXPECT_EQ(doc.dimensionNames(), (std::vector<std::string>{"Renamed", "Product"}));
        EXPECT_EQ(doc.shown().values.size(), before.values.size());
        EXPECT_EQ(doc.strCurrentFile, good);
        EXPECT_EQ(doc.editors.intRequestedPoints, test::kSmallModelPoints);
        EXPECT_EQ(doc.strChecksum, digest);
        EXPECT_EQ(doc.reopenList, (std::vector<std::string>{good}));
        // The same reason is also appended to Arrays.log, after the dump heading that names the
        // file.
        EXPECT_NE(program.read("Arrays.log")
                      .find("Array dump after rtnReaderWriter.flgReadFile(...) had a Fatal Error "
                            "reading " +
                            path + "\r\n" + reason + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(DocumentCommandsTest, SaveWritesTheCurrentFileAndSaveAsNamesAnUntitledOne) {
    // Untitled, wherever its folder: Save asks for a name.
    for (const std::string& current : {untitled(), std::string("/elsewhere/~untitled~.vtm")}) {
        doc.strCurrentFile = current;
        dialogs.queue(std::nullopt);
        EXPECT_FALSE(doc.mnuFileSaveClick());
    }
    ASSERT_EQ(dialogs.asked().size(), 2u);
    // The first request shows the dialog's settings: it starts at the untitled name in the program
    // folder, offers models and templates, defaults to the vtm extension and asks before
    // overwriting.
    const FileDialogRequest& request = dialogs.asked()[0];
    EXPECT_EQ(request.fileName, untitled());
    EXPECT_EQ(request.initialFolder, program.path());
    EXPECT_EQ(request.filter, "Vantorell Model (*.vtm)|*.vtm|Vantorell Template (*.vtt)|*.vtt");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.defaultExtension, "vtm");
    EXPECT_TRUE(request.overwritePrompt);

    doc.strCurrentFile = untitled();
    const std::string named = program.file("named.vtm");
    dialogs.queue(named);
    // A named Save As makes that file current, puts it in the caption and on the reopen list.
    EXPECT_TRUE(doc.mnuFileSaveClick());
    EXPECT_EQ(doc.strCurrentFile, named);
    EXPECT_EQ(doc.caption, named);
    EXPECT_EQ(doc.reopenList, (std::vector<std::string>{named}));

    // Named: Save writes it without asking, and the digest follows the written file.
    doc.change();
    EXPECT_TRUE(doc.mnuFileSaveClick());
    // Still three dialogs: the two cancelled ones and the named one, so a named Save shows none.
    EXPECT_EQ(dialogs.asked().size(), 3u);
    // The digest is updated after the write, so the change check has nothing to ask.
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());
    ModelArrays saved;
    std::int32_t points = 0;
    ASSERT_TRUE(flgReadFile(named, points, saved));
    EXPECT_EQ(saved.dimensions.at(0).strName.str(), "Renamed");
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsThePreviousFileAndDigestAndSaysWhy) {
    const std::string path = program.file("kept.vtm");
    dialogs.queue(path);
    // Writes a first good copy for the failed save to leave alone.
    ASSERT_TRUE(doc.flgFileSaveAs());
    const std::string before = program.read("kept.vtm");
    const std::string digest = doc.strChecksum;

    // A name a model file cannot carry.
    doc.editors.sgdMeasures.setCell(kMeasuresName, doc.editors.sgdMeasures.fixedRows(),
                                    "Two\nlines");
    messages.expectContaining("Fatal error encountered while attempting to write file " + path +
                              ".\r\r");
    EXPECT_FALSE(doc.mnuFileSaveClick());
    EXPECT_EQ(messages.shown().back().caption, "Save File");
    // Longer than the fixed text, so the system's reason follows it.
    EXPECT_GT(messages.shown().back().text.size(),
              ("Fatal error encountered while attempting to write file " + path + ".\r\r").size());
    // The earlier file is still intact, and the digest still belongs to it, so the model still
    // counts as changed.
    EXPECT_EQ(program.read("kept.vtm"), before);
    EXPECT_EQ(doc.strChecksum, digest);
}

// A category at 0 % whose subcategories still hold shares of their own: before anything is
// written the user is told which shares the file would not keep, and may go back.
TEST_F(DocumentCommandsTest, ASaveThatCannotKeepTheSharesBelowACategoryAt0PercentAsksFirst) {
    ModelArrays model = test::smallModel();
    model.values[7].intPercentage = 0;          // Hardware
    model.values[6].intPercentage = 1'000'000;  // Services
    // Loads the arrays straight into the editors, with no file involved.
    ASSERT_TRUE(doc.editors.internalize(model));
    const std::string question =
        "A model file does not keep the shares below the categories listed here: each has a "
        "share of 0 %, and a model file holds only the values of the categories without "
        "subcategories, which are all 0 below them. When the file is opened again, the first "
        "category of each group below them has 100 %.\r\rMeasure \"Revenue\", category "
        "\"Hardware\"\r\rSave anyway?";
    const std::string path = program.file("zero.vtm");

    // No: back to the model, nothing written; Save As asks before its dialog.
    messages.expectContaining(question, MessageAnswer::No);
    // No: flgFileSave returns false before writing anything.
    EXPECT_FALSE(doc.flgFileSave(path));
    EXPECT_FALSE(fileExists(path));
    messages.expectContaining(question, MessageAnswer::No);
    // Save As asks the same question before showing its dialog, so no dialog was requested.
    EXPECT_FALSE(doc.flgFileSaveAs());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(messages.shown().back().caption, "Save File");
    EXPECT_EQ(messages.shown().back().icon, MessageIcon::Warning);

    // Yes: written as it stands.
    messages.expectContaining(question, MessageAnswer::Yes);
    EXPECT_TRUE(doc.flgFileSave(path));
    EXPECT_TRUE(fileExists(path));
    // Saving anyway counts as saved.
    EXPECT_TRUE(doc.flgCurrentFileCheckForSave());  // saved: nothing to ask

    // Opened again, it holds what the file kept, and saves without a word.
    ASSERT_TRUE(doc.flgFileOpen(path));
    // After the round trip, the first subcategory below Hardware has the whole share, so nothing
    // would be lost and Save asks nothing.
    EXPECT_TRUE(doc.flgFileSave(path));
    // Only the three questions above were shown.
    EXPECT_EQ(messages.shown().size(), 3u);
}

// Measures and no dimensions: the editors save the totals and they come back.
TEST_F(DocumentCommandsTest, AModelWithoutDimensionsKeepsItsTotals) {
    ModelArrays model;
    // As the assertions show, 500, 20 and 10 come back as the positive total, the negative total
    // and the global percent.
    model.measures = {test::independent("Sales", "S", 500, 20, 0, 10)};
    const std::string path = program.file("totals.vtm");
    std::string digest;
    // Written with one requested point.
    ASSERT_TRUE(flgWriteFile(program.path(), path, "", "", 0, digest, true, true, true, model, 1));
    ASSERT_TRUE(doc.flgFileOpen(path));
    // Saved again through the editors and then reopened, so the totals survive a save made by the
    // editors, not only the direct write.
    ASSERT_TRUE(doc.mnuFileSaveClick());
    ASSERT_TRUE(doc.flgFileOpen(path));
    const ModelArrays shown = doc.shown();
    ASSERT_EQ(shown.measures.size(), 1u);
    EXPECT_EQ(shown.measures[0].dblPosTotal, 500);
    EXPECT_EQ(shown.measures[0].dblNegTotal, 20);
    EXPECT_EQ(shown.measures[0].intGlobalPercent, 10);
    EXPECT_TRUE(shown.dimensions.empty());
}

TEST_F(DocumentCommandsTest, ReopenOpensAnExistingFileAndReportsAMissingOne) {
    const std::string missing = program.file("gone & lost.vtm");
    // A missing file is reported under the Reopen File caption, and the model stays untitled and
    // unchanged.
    messages.expect("File " + missing + " does not exist.");
    doc.mnuFileReopenNClick(missing);
    EXPECT_EQ(messages.shown().back().caption, "Reopen File");
    EXPECT_EQ(doc.strCurrentFile, untitled());

    const std::string present = copyOfSmallModel("&first.vtm");
    // The model is unchanged, so the file opens without the change question.
    doc.mnuFileReopenNClick(present);
    EXPECT_EQ(doc.strCurrentFile, present);
}

TEST_F(DocumentCommandsTest, ImportMergesAndLeavesTheModelChanged) {
    ImportScript dialog;
    doc.importDialog = &dialog;
    const std::string path = copyOfSmallModel("other.vtm");

    // Not confirmed: nothing changes.
    EXPECT_FALSE(doc.flgFileImport(path));
    EXPECT_EQ(doc.dimensionNames(), (std::vector<std::string>{"Dimension 1"}));

    dialog.result.confirmed = true;
    dialog.result.fileName = path;
    dialog.result.model = test::smallModel();
    dialog.result.dimensions = {test::includeDimension("Region"), {}};
    // Only measure 0 is taken from the imported model.
    dialog.result.measures = {0};
    EXPECT_TRUE(doc.flgFileImport(path));
    EXPECT_EQ(dialog.asked, (std::vector<std::string>{path, path}));
    // The imported dimension is added after the existing one.
    EXPECT_EQ(doc.dimensionNames(), (std::vector<std::string>{"Dimension 1", "Region"}));
    // Importing keeps the current file name.
    EXPECT_EQ(doc.strCurrentFile, untitled());

    messages.expect(kChanged, MessageAnswer::Cancel);
    // The import changed the model, so the check asks, and Cancel stops the command.
    EXPECT_FALSE(doc.flgCurrentFileCheckForSave());
}

TEST_F(DocumentCommandsTest, TheImportCommandAsksForAFileFirst) {
    ImportScript dialog;
    doc.importDialog = &dialog;
    dialogs.queue(std::nullopt);
    // The file dialog comes first; when it is cancelled, the import dialog is never asked.
    doc.mnuFileImportClick();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Import");
    EXPECT_EQ(dialogs.asked()[0].fileName, "*.vtm");
    // Import offers lists as well as models and templates.
    EXPECT_EQ(dialogs.asked()[0].filter,
              "Vantorell Model (*.vtm)|*.vtm|Vantorell Template (*.vtt)|*.vtt|Vantorell "
              "Dimension/Category List (*.vdc)|*.vdc");
    EXPECT_TRUE(dialog.asked.empty());

    const std::string path = copyOfSmallModel("picked.vtm");
    dialogs.queue(path);
    doc.mnuFileImportClick();
    EXPECT_EQ(dialog.asked, (std::vector<std::string>{path}));
}

// A new model of a system-wide install, or one of its examples, lies in a folder the user
// cannot write: Save As starts in the user's home under the model's name instead.
TEST_F(DocumentCommandsTest, SaveAsStartsInTheHomeFolderWhereTheModelsFolderTakesNoFile) {
    TempFolder home;
    // HOME points at the temporary home only for the scope of this test.
    const test::ScopedEnvironment environment({{"HOME", home.path()}});
    // A folder that is not there takes no file, even for root, who ignores the modes.
    for (const std::string& name : {std::string("~untitled~.vtm"), std::string("Sales.vtm")}) {
        // The folder does not exist, so Save As cannot start there.
        doc.strCurrentFile = program.file("unwritable/") + name;
        dialogs.queue(std::nullopt);
        EXPECT_FALSE(doc.flgFileSaveAs());
        const FileDialogRequest& request = dialogs.asked().back();
        EXPECT_EQ(request.initialFolder, home.path()) << name;
        // The file name is kept, whether it is untitled or named, but moved into the home folder.
        EXPECT_EQ(request.fileName, home.file(name));
    }
    // Where the folder takes files, the dialog starts at the model's own file.
    doc.strCurrentFile = program.file("Sales.vtm");
    dialogs.queue(std::nullopt);
    EXPECT_FALSE(doc.flgFileSaveAs());
    EXPECT_EQ(dialogs.asked().back().fileName, program.file("Sales.vtm"));
    EXPECT_EQ(dialogs.asked().back().initialFolder, program.path());
}

TEST_F(DocumentCommandsTest, TheOpenCommandAsksForAModelOrAList) {
    const std::string path = copyOfSmallModel("picked.vtm");
    dialogs.queue(path);
    // The model is unchanged, so Open goes straight to its dialog and opens the chosen file.
    doc.mnuFileOpenClick();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const FileDialogRequest& request = dialogs.asked()[0];
    EXPECT_EQ(request.title, "Open");
    EXPECT_EQ(request.fileName, "*.vtm");
    // Open offers models and lists but not templates.
    EXPECT_EQ(request.filter,
              "Vantorell Model (*.vtm)|*.vtm|Vantorell Dimension/Category List (*.vdc)|*.vdc");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.initialFolder, program.path());
    EXPECT_EQ(doc.strCurrentFile, path);
}

TEST_F(DocumentCommandsTest, AListIsConvertedOpenedUntitledAndRememberedAsTheList) {
    ListScript lists;
    doc.listConversion = &lists;
    // An uppercase extension is still taken as a list.
    const std::string list = program.write("products.VDC", "P1,Phones\r\n");
    const std::string work = program.file("Temp/vdcworkfile.tmp");
    // The work file and the converted model have fixed names under Temp in the program folder.
    const std::string output = program.file("Temp/vdcoutputfile.vtm");

    // Cancelled: nothing converted, nothing opened.
    EXPECT_FALSE(doc.flgFileOpen(list));
    EXPECT_TRUE(lists.calls.empty());

    lists.choice = ListConversionChoice{true, "Products"};
    // Left in place on purpose: the conversion's copy_file would throw if it were not removed
    // first.
    program.write("Temp/vdcoutputfile.vtm", "an earlier conversion");
    ASSERT_TRUE(doc.flgFileOpen(list));
    EXPECT_EQ(lists.calls,
              (std::vector<std::string>{"list " + list + " -> " + work + " as Products",
                                        "model " + work + " -> " + output}));
    EXPECT_EQ(doc.dimensionNames(), (std::vector<std::string>{"Region", "Product"}));
    EXPECT_EQ(doc.strCurrentFile, untitled());
    // The converted model opens untitled, while the reopen list remembers the list file itself.
    EXPECT_EQ(doc.reopenList, (std::vector<std::string>{list}));

    lists.calls.clear();
    lists.choice = ListConversionChoice{false, "Products"};
    // With no import dialog set, the import fails before any conversion.
    EXPECT_FALSE(doc.flgFileImport(list));  // no import dialog: nothing converted
    EXPECT_TRUE(lists.calls.empty());
    ASSERT_TRUE(doc.flgFileOpen(list));
    // With the choice's flag false, "$$" is passed as the title in place of the one typed.
    EXPECT_EQ(lists.calls.front(), "list " + list + " -> " + work + " as $$");

    // A conversion that fails is a failed open of the list.
    lists.fail = true;
    // The exception's text comes after the designer's own text.
    messages.expect("The dimension/category list \r" + list +
                    "\rcould not be converted into a model.\r\runreadable list");
    EXPECT_FALSE(doc.flgFileOpen(list));
    // The model from the earlier successful open stays, still untitled.
    EXPECT_EQ(doc.strCurrentFile, untitled());
}

TEST_F(DocumentCommandsTest, WithoutAListConversionAListIsRefusedWithAMessage) {
    const std::string list = program.write("products.vdc", "P1,Phones\r\n");
    // Without a list conversion set, the refusal names the list file.
    messages.expectContaining(list);
    EXPECT_FALSE(doc.flgFileOpen(list));
    EXPECT_EQ(messages.shown().back().caption, "Open File");
    EXPECT_EQ(doc.strCurrentFile, untitled());
}

TEST(DocumentFilesTest, ListFilesAreKnownByTheirExtensionInAnyCase) {
    // Only the extension of the last path part counts, in any letter case; a folder named .vdc or
    // a file named vdc with no dot does not.
    EXPECT_TRUE(flgIsListFile("/a/b.vdc"));
    EXPECT_TRUE(flgIsListFile("/a/b.VdC"));
    EXPECT_FALSE(flgIsListFile("/a/b.vtm"));
    EXPECT_FALSE(flgIsListFile("/a.vdc/b"));
    EXPECT_FALSE(flgIsListFile("/a/vdc"));
}

TEST(DocumentFilesTest, DeletingAFileCountsItOrReportsIt) {
    TempFolder folder;
    test::TestMessages messages;
    const std::string file = folder.write("old.log", "x");
    int count = 0;
    // Deleting counts one more file and returns true.
    EXPECT_TRUE(flgFileDeleteReport(file, true, count));
    EXPECT_EQ(count, 1);
    // The file is gone now; with reporting off, the failure only returns false and shows nothing.
    EXPECT_FALSE(flgFileDeleteReport(file, false, count));
    messages.expect("Could not delete file \"" + file + "\".");
    // With reporting on, the same failure shows a message, and the count stays at 1.
    EXPECT_FALSE(flgFileDeleteReport(file, true, count));
    EXPECT_EQ(messages.shown().back().caption, "Attempt to Delete File");
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace vantorell
