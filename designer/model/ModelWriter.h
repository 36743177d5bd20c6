#pragma once
// The model arrays as model records: their change digest alone, or a plain or keyed model
// file. The records get fresh identifiers and leaf numbers and the leaves are chained (see
// ModelRecords.h), and the change digest of the records is computed.

#include <sys/types.h>

#include <string>

#include "designer/model/ModelRecords.h"
#include "designer/model/RecordWriter.h"

namespace vantorell {

// The change digest of the records the arrays make (empty when includeInDigest is false);
// nothing is written. Always true.
bool flgWriteModelDigest(std::string& digest, bool includeInDigest,
                         TArrIrregularities& irregularities, TArrMeasureValues& values,
                         TArrMeasures& measures, TArrCategories& categories,
                         TArrDimensions& dimensions, int requestedPoints, int debugMask);

// Writes the records to a temporary file beside `path`, enciphered by `fileKey` when it is
// not empty, and renames it over `path` with the given mode. True when written; `digest` then
// holds the change digest. False, leaving `digest` and any previous file as they were, when
// the file could not be written; `reason`, when given, then says what the system refused and
// why ("cannot create a file in <folder>: Permission denied"). Raises ModelWriteError for a
// text the file cannot carry.
// The caller checks the model first (requireWritableModel, WritableModel.h).
bool flgWriteModelFile(const std::string& path, const std::string& fileKey, mode_t mode,
                       std::string& digest, bool includeInDigest,
                       TArrIrregularities& irregularities, TArrMeasureValues& values,
                       TArrMeasures& measures, TArrCategories& categories,
                       TArrDimensions& dimensions, int requestedPoints, int debugMask,
                       std::string* reason = nullptr);

// The file key of a written file: the scrambled password when a password is given and its use
// is asked for, else empty. Raises ModelWriteError for a password the key cannot be formed of.
std::string strWriteFileKey(const std::string& password, bool usePassword);

// Why the model cannot go as a protected copy: the refusal that flgWriteFile with a password
// would raise for the first name or code a copy cannot carry, in the order the file holds
// them; empty when the copy can carry every one.
std::string strProtectedCopyRefusal(const ModelArrays& model);

}  // namespace vantorell
