// What externalize and internalize share: the change digest, the log and the small routines.
#include "designer/editing/ArraysConversion.h"

#include "designer/editing/ArraysLog.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "designer/model/ModelNumbers.h"
#include "designer/model/rtnFiles.h"
#include "platform/MessageService.h"

namespace vantorell {

// Runs the writer with no file name and no passwords, and keeps only the digest it leaves in
// checksum. The writer's return value is not checked, so the result is empty if the writer set no
// digest.
std::string strChecksumGet(const EditorState& editors, TArrDimensions& dimensions,
                           TArrCategories& categories, TArrIrregularities& irregularities,
                           TArrMeasureValues& values, TArrMeasures& measures) {
    std::string checksum;
    flgWriteFile(editors.strProgramFolder, "", "", "", editors.intReaderWriterDebugFlags, checksum,
                 true, false, true, irregularities, values, measures, categories, dimensions,
                 editors.intRequestedPoints);
    return checksum;
}

// Unpacks the set in the argument order of the five-array form: dimensions, categories,
// irregularities, values, measures.
std::string strChecksumGet(const EditorState& editors, ModelArrays& model) {
    return strChecksumGet(editors, model.dimensions, model.categories, model.irregularities,
                          model.values, model.measures);
}

// Note that the five-array form takes dimensions, categories and checksum first, and
// irregularities, values and measures after the log arguments.
bool nulExternalizeReaderWriterArrays(EditorState& editors, ModelArrays& model,
                                      std::string& checksum, const std::string& logCaption,
                                      const std::string& logFileName, DigestTaking digestTaking) {
    return nulExternalizeReaderWriterArrays(editors, model.dimensions, model.categories, checksum,
                                            logCaption, logFileName, model.irregularities,
                                            model.values, model.measures, digestTaking);
}

bool nulInternalizeReaderWriterArrays(EditorState& editors, ModelArrays& model,
                                      std::string& checksum,
                                      const TArrImportMeasuresTranslation& measureTranslation,
                                      const TArrImportDimensionsTranslation& dimensionTranslation,
                                      bool importMode, const std::string& logCaption,
                                      const std::string& logFileName) {
    return nulInternalizeReaderWriterArrays(editors, model.dimensions, model.categories, checksum,
                                            measureTranslation, dimensionTranslation, importMode,
                                            logCaption, logFileName, model.irregularities,
                                            model.values, model.measures);
}

// For example, {"", "a", "b"} gives "a", and {"", ""} gives "".
std::string strFirstNonEmpty(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) {
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

std::string strFloatOrDefault(double value, const std::string& otherwise) {
    // A negative value stands for "none". For example, -1 gives the default, while 0 still gives
    // its own text.
    return value >= 0 ? floatText(value).str() : otherwise;
}

// For example, (-1, "n/a") gives "n/a", and (0, "n/a") gives "0".
std::string strIntOrDefault(long long value, const std::string& otherwise) {
    return value >= 0 ? std::to_string(value) : otherwise;
}

// Suits lookups that return -1 when nothing is found.
std::string strTextIfIndex(int index, const std::string& text, const std::string& otherwise) {
    return index >= 0 ? text : otherwise;
}

void nulArraysLogAppend(const EditorState& editors, const std::string& path,
                        const std::string& caption, const TArrDimensions& dimensions,
                        const std::string& checksum, const TArrIrregularities& irregularities,
                        const TArrMeasureValues& values, const TArrMeasures& measures,
                        const TArrCategories& categories) {
    // Only FileIoError is caught and shown; any other exception from the log writer reaches the
    // caller. Entries carry the time from the editors' local clock.
    try {
        nulArraysLogWrite(path, caption, dimensions, checksum, irregularities, values, measures,
                          categories, editors.localClock());
    } catch (const FileIoError& error) {
        // The log only helps to find faults: the command it serves goes on.
        showMessage("Error",
                    "The model arrays could not be written to the log file \"" + path + "\".\r" +
                        error.what(),
                    MessageIcon::Error);
    }
}

}  // namespace vantorell
