/*
 * Wires the File menu's Generate Points and Extract Model items to handlers on the shared form.
 * Each handler first commits the editors' pending grid values, then either starts the engine on
 * the current file or shows the extract dialog.
 */
#include "designer/ui/mainwindow/GeneratorCommands.h"

#include <QAction>

#include "designer/engineclient/EngineCommands.h"
#include "designer/ui/mainwindow/CommandRunning.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "platform/FileSystem.h"

namespace vantorell {

GeneratorCommands::GeneratorCommands(TForm1& form) : form_(form) {
    connect(form_.mnuFileConvertModelToCube, &QAction::triggered, this,
            [this] { mnuFileConvertModelToCubeClick(); });
    connect(form_.mnuFileConvertCubeToModel, &QAction::triggered, this,
            [this] { mnuFileConvertCubeToModelClick(); });
}

void GeneratorCommands::mnuFileConvertModelToCubeClick() {
    // The generator works on the file as last saved; the edits are only committed.
    nulGridsSaveValues(form_.editors);
    // Only file names are compared, so a current file carrying the untitled name in any folder
    // still counts as unnamed.
    const bool named =
        extractFileName(form_.strCurrentFile) != extractFileName(form_.fneGetUntitledFileName());
    nulRunWithWindowDisabled(form_, "Generate Points", [&] {
        nulStartEngine(form_.strProgramFolder, named, form_.strCurrentFile);
    });
}

void GeneratorCommands::mnuFileConvertCubeToModelClick() {
    nulGridsSaveValues(form_.editors);
    nulDialogShow(form_.extractDialog);
}

}  // namespace vantorell
