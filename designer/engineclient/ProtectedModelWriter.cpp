/*
 * Writes the model either as a digest only or to a file, protected by the engine when a password
 * is given. For a protected copy, the model first goes into temp.dat in the request folder with
 * mode 0600. flgRunEncryptionIn then has the engine encipher temp.dat into the target and removes
 * it. A plain copy is written straight to the target with mode 0644. digest takes the written
 * result only when everything succeeded.
 */
#include "designer/engineclient/ProtectedModelWriter.h"

#include "designer/engineclient/EngineRequests.h"
#include "designer/model/WritableModel.h"
#include "platform/FileSystem.h"

namespace vantorell {
namespace {

// The engine runs in the request folder, so a relative target name is relative to it.
std::string targetAsTheEngineSeesIt(const std::string& requestFolder, const std::string& name) {
    // For example, request folder /r/ with target out.m gives /r/out.m, while /x/out.m stays as it
    // is; an empty name gives the folder itself.
    return !name.empty() && name.front() == '/' ? name : requestFolder + name;
}

}  // namespace

bool flgWriteFile(const std::string& programFolder, const std::string& fileName,
                  const std::string& password, const std::string& secondKey, int debugMask,
                  std::string& digest, bool includeInDigest, bool writeToFile, bool usePassword,
                  TArrIrregularities& irregularities, TArrMeasureValues& values,
                  TArrMeasures& measures, TArrCategories& categories, TArrDimensions& dimensions,
                  int requestedPoints, std::string* reason) {
    // Without writing, only the digest is computed; the file name and password play no part.
    if (!writeToFile) {
        return flgWriteModelDigest(digest, includeInDigest, irregularities, values, measures,
                                   categories, dimensions, requestedPoints, debugMask);
    }
    if (fileName.empty()) {
        return false;
    }

    // The model is checked before any file is touched.
    requireWritableModel(irregularities, values, measures, categories, dimensions);

    const bool protectedCopy = !password.empty();
    const std::string requestFolder = protectedCopy ? strEngineRequestFolder(programFolder) : "";
    const std::string tempData = requestFolder + kTempDataFile;
    const std::string fileKey = strWriteFileKey(password, usePassword);
    std::string result;
    // "temp.dat" holds the model in a form the password does not protect yet.
    if (!flgWriteModelFile(protectedCopy ? tempData : fileName, fileKey,
                           protectedCopy ? 0600 : 0644, result, includeInDigest, irregularities,
                           values, measures, categories, dimensions, requestedPoints, debugMask,
                           reason)) {
        return false;
    }

    if (protectedCopy) {
        bool ran = false;
        try {
            ran = flgRunEncryptionIn(programFolder, requestFolder, fileName, password, secondKey);
        } catch (...) {
            // flgRunEncryptionIn checks its values before its own clean-up runs, so a refused
            // value would otherwise leave temp.dat behind.
            deleteFile(tempData);
            throw;
        }
        // Success needs both a zero status and the target where the engine writes it; on failure
        // digest keeps its old value.
        if (!ran || !fileExists(targetAsTheEngineSeesIt(requestFolder, fileName))) {
            if (reason != nullptr) {
                *reason = "The engine program made no protected copy " + fileName + ".";
            }
            return false;
        }
    }
    digest = result;
    return true;
}

}  // namespace vantorell
