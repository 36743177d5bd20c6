/*
 * Hands the file to the dialog, shows it until hidden, returns its result.
 */
#include "designer/editing/importmeasures/ImportDialogSteps.h"

namespace vantorell {

ImportDialogResult ImportDialogSteps::run(const std::string& fileName) {
    dialog_.strImportFile = fileName;
    showAndWait_();
    return dialog_.result();
}

}  // namespace vantorell
