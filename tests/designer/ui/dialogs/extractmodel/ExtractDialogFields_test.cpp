/*
 * Checks the extract dialog's field logic without any widgets. The first part covers the Ok state
 * that nulContinueButtonStateSet computes from the two text fields. The second covers the
 * file-picker requests, built from the fields or from the folder passed in. The third covers
 * completing a model name with the vtm extension. Each case sets the public fields directly, calls
 * the one method under test and reads the fields back. The Ok state therefore changes only when a
 * method recomputes it, never when the disk changes.
 */
#include "designer/ui/dialogs/extractmodel/ExtractDialogFields.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::TempFolder;

// Ok needs two things: the cube field must name an existing file, not a folder, spelled in its
// exact letter case, and the model field must not be empty. Each row below breaks one of these.
TEST(ExtractDialogFieldsTest, OkNeedsAnExistingCubeAndAModelName) {
    TempFolder folder;
    const std::string cube = folder.write("Sales.mdc", "cube");
    struct Case {
        std::string cube;
        std::string model;
        bool enabled;
    } cases[] = {
        {cube, "model", true},
        {cube, "", false},
        {"", "model", false},
        {folder.file("missing.mdc"), "model", false},
        {folder.file("sales.mdc"), "model", false},  // letter case counts
        {folder.path(), "model", false},             // a folder is no cube
    };
    for (const Case& c : cases) {
        ExtractDialogFields fields;
        // The fields are plain members here, so assigning them recomputes nothing; the explicit
        // call on the next lines is what sets btnOkEnabled.
        fields.edtCubeFile = c.cube;
        fields.edtModelFile = c.model;
        fields.nulContinueButtonStateSet();
        EXPECT_EQ(fields.btnOkEnabled, c.enabled) << c.cube << " / " << c.model;
    }

    // The state follows the fields' changes, not the disk.
    ExtractDialogFields fields;
    // cubeChosen recomputes the state itself, as the assertion shows. Deleting the file afterwards
    // leaves the stored value until the next explicit recomputation.
    fields.cubeChosen(cube);
    ASSERT_TRUE(fields.btnOkEnabled);
    deleteFile(cube);
    EXPECT_TRUE(fields.btnOkEnabled);
    fields.nulContinueButtonStateSet();
    EXPECT_FALSE(fields.btnOkEnabled);
}

TEST(ExtractDialogFieldsTest, PickersStartInTheFieldsFolderElseTheProgramFolder) {
    ExtractDialogFields fields;
    // With both fields empty, each picker falls back to the folder it is given, keeping the
    // trailing slash.
    FileDialogRequest cube = fields.cubePicker("/opt/v/");
    EXPECT_EQ(cube.initialFolder, "/opt/v/");
    EXPECT_EQ(cube.filter, "PowerPlay Cube (*.mdc)|*.mdc");
    EXPECT_EQ(cube.fileName, "*.mdc");
    EXPECT_EQ(cube.defaultExtension, "mdc");
    EXPECT_TRUE(cube.fileMustExist);
    FileDialogRequest model = fields.modelPicker("/opt/v/");
    EXPECT_EQ(model.initialFolder, "/opt/v/");
    EXPECT_EQ(model.filter, "Vantorell Model (*.vtm)|*.vtm");
    EXPECT_EQ(model.fileName, "*.vtm");
    EXPECT_EQ(model.defaultExtension, "vtm");
    EXPECT_TRUE(model.overwritePrompt);

    // The folder name holds a dot, yet only the file name's extension is replaced: Sales.mdc
    // becomes Sales.vtm in the same folder.
    fields.cubeChosen("/data/cubes.2024/Sales.mdc");
    EXPECT_EQ(fields.edtCubeFile, "/data/cubes.2024/Sales.mdc");
    EXPECT_EQ(fields.edtModelFile, "/data/cubes.2024/Sales.vtm");
    // Once a cube is chosen, its picker starts in that file's folder, trailing slash included,
    // instead of the fallback.
    EXPECT_EQ(fields.cubePicker("/opt/v/").initialFolder, "/data/cubes.2024/");
    // modelChosen sets only the model field and leaves the cube field as it was.
    fields.modelChosen("/models/north.vtm");
    EXPECT_EQ(fields.modelPicker("/opt/v/").initialFolder, "/models/");
    EXPECT_EQ(fields.edtCubeFile, "/data/cubes.2024/Sales.mdc");
}

TEST(ExtractDialogFieldsTest, AModelNameWithoutExtensionGetsVtm) {
    struct Case {
        std::string typed;
        std::string completed;
    } cases[] = {
        {"/m/sales", "/m/sales.vtm"},     {"/m.d/sales", "/m.d/sales.vtm"},
        {"/m/sales.vtm", "/m/sales.vtm"}, {"/m/sales.txt", "/m/sales.txt"},
        {"sales", "sales.vtm"},
    };
    // ".vtm" is appended only when the last path component has no extension. So "/m.d/sales" gets
    // it despite the dot in the folder, while "/m/sales.txt" keeps its own extension.
    for (const Case& c : cases) {
        ExtractDialogFields fields;
        fields.edtModelFile = c.typed;
        fields.nulModelFileComplete();
        EXPECT_EQ(fields.edtModelFile, c.completed);
    }
    // The free function also looks only at the last component, so the dot in "/a.b" does not count
    // as an extension.
    EXPECT_EQ(fneChangeExtension("/a.b/cube", "vtm"), "/a.b/cube.vtm");
}

}  // namespace
}  // namespace vantorell
