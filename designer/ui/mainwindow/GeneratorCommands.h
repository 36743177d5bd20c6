#pragma once
// The main window's commands that start work outside the editors: Generate Points and
// Extract Model from Cube.

#include <QObject>

namespace vantorell {

class TForm1;

class GeneratorCommands : public QObject {
public:
    // Connects the commands to the form's menu items.
    explicit GeneratorCommands(TForm1& form);

    // Generate Points: the point generator on the current model file as last saved.
    void mnuFileConvertModelToCubeClick();
    // Extract Model from Cube: shows its dialog.
    void mnuFileConvertCubeToModelClick();

private:
    TForm1& form_;
};

}  // namespace vantorell
