#pragma once
// Reads a plain model file or template into the five model arrays.

#include <cstdint>
#include <string>

#include "designer/model/ModelRecords.h"
#include "designer/model/RecordReader.h"

namespace vantorell {

// Reads the model records of `source` into the arrays, which are emptied first. True when
// the records were read to their "END" and every identifier they refer to was found; records
// that end early or hold an unknown record at the top level give false, and `reason` then says
// why: the line and what was wrong there (the file name is the caller's to give); it is empty
// after a successful read. On success `requestedPoints` takes the "OUT" value when the records
// have one; otherwise it is untouched. Raises ModelFileError for a number that does not
// convert (the message names the record and its line).
// Debug messages go out for the bits set in `debugMask`.
bool flgReadModelRecords(RecordSource& source, int debugMask, std::int32_t& requestedPoints,
                         TArrIrregularities& irregularities, TArrMeasureValues& values,
                         TArrMeasures& measures, TArrCategories& categories,
                         TArrDimensions& dimensions, std::string& reason);

// A plain file with debug output off. Raises ModelFileError for a file that cannot be read.
// A protected file is read through the engine (engineclient/ProtectedModelReader.h).
bool flgReadFile(const std::string& fileName, std::int32_t& requestedPoints, ModelArrays& model);

}  // namespace vantorell
