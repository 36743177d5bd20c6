/*
 * Adapts the list dialog to the document commands' port. Asking shows the dialog, waits, then
 * reads the choice; the conversions pass straight on to the free functions.
 */
#include "designer/ui/dialogs/openlist/ListConversionSteps.h"

#include "designer/model/ListConversion.h"

namespace vantorell {

std::optional<ListConversionChoice> ListConversionSteps::ask() {
    showAndWait_();
    return dialog_.choice();
}

void ListConversionSteps::nulConvertCsvToList(const std::string& listFile,
                                              const std::string& workFile,
                                              const std::string& title) {
    // Qualified, because an unqualified name would find this member and call itself.
    vantorell::nulConvertCsvToList(listFile, workFile, title);
}

void ListConversionSteps::nulConvertListToModel(const std::string& workFile,
                                                const std::string& modelFile) {
    vantorell::nulConvertListToModel(workFile, modelFile);
}

}  // namespace vantorell
