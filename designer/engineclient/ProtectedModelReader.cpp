/*
 * Reads a model file into the five model arrays, first deciphering a protected file through the
 * engine. readModel empties the arrays, gets the records from openModelFile and hands them to
 * flgReadModelRecords. openModelFile either opens the file as it is, or has the engine turn it
 * into temp.dat in the request folder, opens that and deletes it straight away. Every flgReadFile
 * overload ends in readModel; the shorter ones pass a reason string that is then discarded.
 */
#include "designer/engineclient/ProtectedModelReader.h"

#include <filesystem>
#include <string>

#include "designer/engineclient/DamagedFileError.h"
#include "designer/engineclient/EngineRequests.h"
#include "designer/model/FileKey.h"
#include "designer/model/ModelFileError.h"
#include "designer/model/RecordReader.h"
#include "platform/FileSystem.h"

namespace vantorell {
namespace {

// The file's records: the file itself, or for a protected file what the engine deciphers it
// into. "temp.dat" is removed as soon as it is open, whatever happens next.
RecordSource openModelFile(const std::string& programFolder, const std::string& fileName,
                           const std::string& password, const std::string& secondKey,
                           const std::string& fileKey, int debugMask) {
    // Without a password the file is opened as it stands, with the file key the caller derived.
    if (password.empty()) {
        return RecordSource::open(fileName, fileKey, debugMask, fileName);
    }
    // The folder is chosen once and serves both the engine call and the lookup of temp.dat, so the
    // two meet in the same place.
    const std::string requestFolder = strEngineRequestFolder(programFolder);
    const std::string tempFile = requestFolder + kTempDataFile;
    // The engine runs in the request folder: a relative name would be taken from there.
    const std::string input = std::filesystem::absolute(fileName).string();
    bool ran = false;
    try {
        ran = flgRunDecryptionIn(programFolder, requestFolder, input, kTempDataFile, password,
                                 secondKey, debugMask);
    } catch (const DamagedFileError&) {
        // Its records would read as a model all the same, with values nobody wrote.
        deleteFile(tempFile);
        throw ModelFileError("The model file \"" + fileName +
                             "\" is damaged: its content cannot be trusted, so it was not read.");
    }
    // A run that reports success but leaves no temp.dat counts as a failure; any partial temp.dat
    // is removed either way.
    if (!ran || !fileExists(tempFile)) {
        deleteFile(tempFile);
        throw ModelFileError("The engine program could not decipher the model file \"" + fileName +
                             "\".");
    }
    try {
        // temp.dat is deleted right after opening, and also when opening raises, so no plain copy
        // outlives this call.
        RecordSource source = RecordSource::open(tempFile, fileKey, debugMask, fileName);
        deleteFile(tempFile);
        return source;
    } catch (...) {
        deleteFile(tempFile);
        throw;
    }
}

bool readModel(const std::string& programFolder, const std::string& fileName,
               const std::string& password, const std::string& secondKey, int debugMask,
               bool usePassword, std::int32_t& requestedPoints, TArrIrregularities& irregularities,
               TArrMeasureValues& values, TArrMeasures& measures, TArrCategories& categories,
               TArrDimensions& dimensions, std::string& reason) {
    // The arrays and reason are cleared before anything is opened, so a raised error leaves them
    // empty instead of holding an earlier model.
    irregularities.clear();
    values.clear();
    measures.clear();
    categories.clear();
    dimensions.clear();
    reason.clear();

    RecordSource source = openModelFile(programFolder, fileName, password, secondKey,
                                        strFileKeyForm(password, usePassword), debugMask);
    return flgReadModelRecords(source, debugMask, requestedPoints, irregularities, values, measures,
                               categories, dimensions, reason);
}

}  // namespace

bool flgReadFile(const std::string& programFolder, const std::string& fileName,
                 const std::string& password, const std::string& secondKey, int debugMask,
                 bool usePassword, std::int32_t& requestedPoints,
                 TArrIrregularities& irregularities, TArrMeasureValues& values,
                 TArrMeasures& measures, TArrCategories& categories, TArrDimensions& dimensions) {
    std::string reason;
    // The reason is local here and discarded.
    return readModel(programFolder, fileName, password, secondKey, debugMask, usePassword,
                     requestedPoints, irregularities, values, measures, categories, dimensions,
                     reason);
}

bool flgReadFile(const std::string& programFolder, const std::string& fileName,
                 const std::string& password, const std::string& secondKey, int debugMask,
                 bool usePassword, std::int32_t& requestedPoints, ModelArrays& model) {
    std::string reason;
    return flgReadFile(programFolder, fileName, password, secondKey, debugMask, usePassword,
                       requestedPoints, model, reason);
}

bool flgReadFile(const std::string& programFolder, const std::string& fileName,
                 const std::string& password, const std::string& secondKey, int debugMask,
                 bool usePassword, std::int32_t& requestedPoints, ModelArrays& model,
                 std::string& reason) {
    // The members of ModelArrays go one by one into the same readModel.
    return readModel(programFolder, fileName, password, secondKey, debugMask, usePassword,
                     requestedPoints, model.irregularities, model.values, model.measures,
                     model.categories, model.dimensions, reason);
}

}  // namespace vantorell
