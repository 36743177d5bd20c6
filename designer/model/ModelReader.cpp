#include "designer/model/ModelReader.h"

#include <string>
#include <unordered_map>

#include "designer/model/CategorySection.h"
#include "designer/model/DebugMessage.h"
#include "designer/model/FileKey.h"
#include "designer/model/ModelFileError.h"
#include "designer/model/ModelReadState.h"
#include "designer/model/PercentageReader.h"
#include "designer/model/RecordReader.h"
#include "platform/FileSystem.h"
#include "platform/PendingMessages.h"

namespace vantorell {
namespace {

// MEAS and DIM: name, code and identifier per record, up to "*". An identifier given twice
// would leave the later record without anything the file refers to it by.
template <typename Records>
void readNamedRecords(ModelReadState& state, Records& records,
                      std::unordered_map<std::string, int>& idLines, const char* what) {
    for (;;) {
        const std::string_view name = state.next();
        if (name == "*") {
            return;
        }
        auto& r = records.emplace_back();
        r.strName = name;
        const std::string_view code = state.next();
        r.strCode = code.empty() ? std::string_view(r.strName.str()) : code;
        r.strFileId = state.next();
        const auto [known, added] = idLines.emplace(r.strFileId.str(), state.source.recordLine());
        if (!added) {
            state.fail(std::string("the ") + what + " identifier " +
                       quotedRecord(r.strFileId.str()) + " was given before, on line " +
                       std::to_string(known->second) + ".");
        }
    }
}

// The PER section's blocks are sized from the measures, dimensions and categories read
// before it: a section that adds to them afterwards would leave those blocks too small.
bool sectionInOrder(ModelReadState& state, const std::string& command) {
    if (!state.percentagesRead) {
        return true;
    }
    state.fail("the " + command +
               " section follows the PER section; measures, dimensions and categories come "
               "before the percentages that refer to them.");
    return false;
}

// INFO: key and value pairs up to "*". Only "NCAT" is used, as a size hint.
std::int64_t readInfoSection(ModelReadState& state) {
    std::int64_t categoryHint = 0;
    for (;;) {
        const std::string key(state.next());
        if (key == "*") {
            return categoryHint;
        }
        state.next();
        if (key == "NCAT") {
            categoryHint = state.currentInteger();
        }
    }
}

// The top-level records after the version record; true when "END" was reached.
bool readSections(ModelReadState& state, bool& pointsRead, std::int32_t& points) {
    std::int64_t categoryHint = 0;
    for (;;) {
        const std::string command(state.next());
        if (state.debugOn(kDebugCommands)) {
            nulDebugMessage("Expecting command, obtained: " + command, kDebugCommands,
                            state.debugMask());
        }
        processMessages();
        if ((command == "MEAS" || command == "DIM" || command == "CAT") &&
            !sectionInOrder(state, command)) {
            return false;
        }
        if (command == "MEAS") {
            readNamedRecords(state, state.measures, state.measureIdLines, "measure");
        } else if (command == "DIM") {
            readNamedRecords(state, state.dimensions, state.dimensionIdLines, "dimension");
        } else if (command == "CAT") {
            nulReadCategorySection(state, categoryHint);
        } else if (command == "PER") {
            nulReadPercentages(state);
            state.percentagesRead = true;
        } else if (command == "OUT") {
            points = state.nextInteger();
            pointsRead = true;
        } else if (command == "END") {
            return true;
        } else if (command == "INFO") {
            categoryHint = readInfoSection(state);
        } else if (command != "*") {
            state.fail("the record " + quotedRecord(command) +
                       " stands where a section keyword (MEAS, DIM, CAT, PER, OUT, INFO or END) "
                       "should.");
            return false;
        }
    }
}

}  // namespace

namespace {

bool readModelRecords(RecordSource& source, int debugMask, bool readingAhead,
                      std::int32_t& requestedPoints, TArrIrregularities& irregularities,
                      TArrMeasureValues& values, TArrMeasures& measures, TArrCategories& categories,
                      TArrDimensions& dimensions, std::string& reason) {
    irregularities.clear();
    values.clear();
    measures.clear();
    categories.clear();
    dimensions.clear();
    reason.clear();

    nulDebugMessage("File opened for reading", kDebugFileOpen, debugMask);
    ModelReadState state(source, irregularities, values, measures, categories, dimensions);
    state.readingAhead = readingAhead;
    bool pointsRead = false;
    std::int32_t points = 0;
    bool ended = false;
    try {
        const std::string_view version = state.next();
        if (state.debugOn(kDebugProgress)) {
            nulDebugMessage("Program version is: " + std::string(version), kDebugProgress,
                            debugMask);
        }
        ended = readSections(state, pointsRead, points);
    } catch (const ModelFileTruncated&) {
        ended = false;
        if (source.linesRead() == 0) {
            state.success = false;
            state.failure = "The file is empty.";
        } else {
            state.failOnLine(source.linesRead(),
                             "the file ends inside a section or before its \"END\" record.");
        }
    }
    const bool ok = ended && state.success;
    if (ok && pointsRead) {
        requestedPoints = points;
    }
    if (!ok) {
        reason = state.failure;
    }
    return ok;
}

}  // namespace

bool flgReadModelRecords(RecordSource& source, int debugMask, std::int32_t& requestedPoints,
                         TArrIrregularities& irregularities, TArrMeasureValues& values,
                         TArrMeasures& measures, TArrCategories& categories,
                         TArrDimensions& dimensions, std::string& reason) {
    // The value lists of a plain file read without debug lines are read ahead. A file that
    // does not read whole so is read again the plain way, which says what is wrong with it
    // in its turn and leaves the arrays as it always has.
    if (source.fileKey().empty() && (debugMask | source.debugMask()) == 0) {
        try {
            if (readModelRecords(source, debugMask, true, requestedPoints, irregularities, values,
                                 measures, categories, dimensions, reason)) {
                return true;
            }
        } catch (const ModelReadAgain&) {
        } catch (const ModelFileError&) {
        }
        source.rewind();
    }
    return readModelRecords(source, debugMask, false, requestedPoints, irregularities, values,
                            measures, categories, dimensions, reason);
}

bool flgReadFile(const std::string& fileName, std::int32_t& requestedPoints, ModelArrays& model) {
    model.irregularities.clear();
    model.values.clear();
    model.measures.clear();
    model.categories.clear();
    model.dimensions.clear();
    RecordSource source = RecordSource::open(fileName, std::string(), 0, fileName);
    std::string reason;
    return flgReadModelRecords(source, 0, requestedPoints, model.irregularities, model.values,
                               model.measures, model.categories, model.dimensions, reason);
}

}  // namespace vantorell
