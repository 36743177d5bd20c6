#include "designer/model/PercentageReader.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "designer/model/CategoryIndex.h"
#include "designer/model/DebugMessage.h"
#include "designer/model/LevelNormaliser.h"
#include "designer/model/ModelFileError.h"
#include "designer/model/NumberReading.h"
#include "platform/JobStream.h"
#include "platform/LargeArrays.h"

namespace vantorell {
namespace {

// A layout marker of this or more is the older weighted layout's total.
constexpr double kOlderLayoutMarker = 0.5;
// Value records (64 bytes each) reserved in advance at most: 1 GB, or one for every 16 bytes
// of the file, which is fewer than a file that lists as many values has.
constexpr std::size_t kReserveLimit = std::size_t{1} << 24;
constexpr std::size_t kFileBytesPerReserved = 16;
// Value entries fewer than this are converted where they are read: handing them to a worker
// would cost more than it saves. Read ahead, they are told by the bytes of their lines.
constexpr std::size_t kLeastHandedOver = 256;
constexpr std::size_t kBytesPerEntry = 16;
// Blocks of values smaller than this are not mapped ahead; larger ones are mapped in pieces
// of this size side by side.
constexpr std::size_t kLeastPopulated = std::size_t{1} << 20;
constexpr std::size_t kPopulatedPiece = std::size_t{8} << 20;
// Threads that map pages ahead, and the pieces they may have out.
constexpr int kPagers = 4;
constexpr int kPagerWindow = 64;
// The debug lines that show values as they are read and normalised, in the file's order.
constexpr int kValueDebugBits =
    kDebugStoring | kDebugPercentages | kDebugIdentifiers | kDebugScaling;
// A number this long at most, of a sign, digits and one separator, converts to a finite
// value: nothing this short overflows or underflows.
constexpr std::size_t kSureNumberLength = 64;

std::size_t at(std::int64_t i) {
    return static_cast<std::size_t>(i);
}

// Maps the pages of values not filled yet, without writing to them, so that the system's work
// for fresh pages (zeroing them, which a virtual machine makes costly) is done on a worker
// rather than by the reader; the reader may fill them meanwhile. Where the system cannot,
// nothing happens.
void populate(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = begin & ~(kPage - 1);
    const std::uintptr_t last = (begin + bytes + kPage - 1) & ~(kPage - 1);
    // The pages at either end may hold other data: populating leaves what they hold alone.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

// True when `text` surely converts (flgParseDouble): "-", digits, "." or "," and digits.
bool surelyConverts(std::string_view text) {
    if (text.empty() || text.size() > kSureNumberLength) {
        return false;
    }
    std::size_t i = text[0] == '-' ? 1 : 0;
    bool digits = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return digits;
}

// A number of a value entry: its text, when it surely converts, for a worker to convert;
// otherwise the value, converted where it was read (so that a text that does not convert
// fails the read in its turn).
struct PendingNumber {
    double value = 0.0;
    std::size_t at = 0;  // in the texts of the entries' job
    std::size_t length = 0;

    double get(const std::string& texts) const {
        double converted = value;
        if (length > 0) {
            flgParseDouble(std::string_view(texts).substr(at, length), converted);
        }
        return converted;
    }
};

// Finds the categories a list of values names under a dimension. A block lists its leaves in
// order, as the writer writes them, so the leaf after the one found last is tried first;
// with unique identifiers that gives what the search would.
class CategoryFinder {
public:
    enum class Outcome { Found, Unknown, OtherDimension };

    CategoryFinder(const TArrCategories& categories, const TArrDimensions& dimensions,
                   bool idsUnique)
        : categories_(categories), dimensions_(dimensions), idsUnique_(idsUnique) {}

    // A list of dimension `d` starts.
    void start(std::int32_t d) { guessLeafFrom(dimensions_[at(d)].intFirstCategoryIndex, d); }

    // The category of `fileId`, when it is found and belongs to dimension `d`.
    Outcome find(std::string_view fileId, std::int32_t d, std::int32_t& c) {
        c = -1;
        if (idsUnique_ && guess_ >= 0 && categories_[at(guess_)].strFileId.str() == fileId) {
            c = guess_;
        } else {
            bool known = true;
            nulFindCategory(categories_, fileId, c, known);
            if (!known) {
                return Outcome::Unknown;
            }
        }
        if (c >= 0 && categories_[at(c)].intParentDimensionIndex != d) {
            c = -1;
            return Outcome::OtherDimension;
        }
        if (c >= 0) {
            guessLeafFrom(c + 1, d);
        }
        return Outcome::Found;
    }

private:
    // The first leaf of dimension `d` at or after category `from`, as the next guess.
    void guessLeafFrom(std::int32_t from, std::int32_t d) {
        const TDimensionRecord& dim = dimensions_[at(d)];
        const std::int32_t end = dim.intFirstCategoryIndex + dim.intCategoryCount;
        guess_ = -1;
        for (std::int32_t i = from; i < end; ++i) {
            if (categories_[at(i)].intLeafNumber >= 0) {
                guess_ = i;
                return;
            }
        }
    }

    const TArrCategories& categories_;
    const TArrDimensions& dimensions_;
    bool idsUnique_;
    std::int32_t guess_ = -1;
};

// The records of a list read ahead (RecordSource::takeListLines), one a line (without the
// carriage return before its line feed), comments skipped. A record holding a line break is for the
// reading thread to report: `fine` then turns false.
class ListLines {
public:
    explicit ListLines(std::string_view text) : rest_(text) {}

    bool next(std::string_view& record) {
        while (!rest_.empty()) {
            const std::size_t end = rest_.find('\n');
            record = rest_.substr(0, end);
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
            if (!record.empty() && record.back() == '\r') {
                record.remove_suffix(1);
            }
            if (record.find('\r') != std::string_view::npos) {
                fine = false;
                return false;
            }
            if (record.empty() || record.front() != '<') {
                return true;
            }
        }
        return false;
    }
    // The next record as a number; false (and `fine` false) when there is none or it does
    // not convert.
    bool number(double& value) {
        std::string_view record;
        fine = fine && next(record) && flgParseDouble(record, value);
        return fine;
    }

    bool fine = true;

private:
    std::string_view rest_;
};

// How a number of a value entry is taken: kept for a worker when it surely converts, converted
// at once, or only checked (the entry is dropped, but a number that does not convert still
// fails the read).
enum class Taking { Pending, Now, Checked };

// One dimension of an independent measure's block: the values its entries give, shared out
// over the dimension's records in the block (a worker may do that), and what the categories
// keep of them (stored in the file's order when the job is taken). A category listed again
// takes its entry's place with its last values, so that a job holds one entry per category
// at most, whatever the file repeats.
struct DimensionRun {
    struct Entry {
        std::int32_t category = 0;
        std::int32_t position = 0;  // from the dimension's first category
        PendingNumber z;
        PendingNumber w;
        double positive = 0.0;  // magnitudes, once made
        double negative = 0.0;
    };

    const TArrCategories* categories = nullptr;
    const TArrDimensions* dimensions = nullptr;
    bool idsUnique = false;
    const DimensionShape* shape = nullptr;
    std::int32_t measure = 0;
    std::int32_t dimension = 0;
    double posTotal = 0.0;
    double negTotal = 0.0;
    bool negativeColumn = false;
    TMeasureValueRecord* block = nullptr;
    int debugMask = 0;
    std::string texts;
    std::vector<Entry> entries;
    std::vector<std::int32_t> entryAt;  // by position, -1: not listed
    LevelValues levels;
    // Read ahead: the list's records, which the job looks into itself; `fine` turns false when
    // they hold what the reading thread has to report.
    bool readAhead = false;
    std::string lines;
    bool fine = true;

    void make() {
        if (readAhead && !readEntries()) {
            fine = false;
            return;
        }
        levels.reset(shape->count());
        for (Entry& e : entries) {
            const double z = e.z.get(texts);
            // Both sides are held as magnitudes; a file may give the negative column with
            // either sign.
            e.positive = z > 0.0 ? z : 0.0;
            e.negative = negativeColumn ? std::fabs(e.w.get(texts)) : (z > 0.0 ? 0.0 : -z);
            levels.positive[at(e.position)] = e.positive;
            levels.negative[at(e.position)] = e.negative;
        }
        nulNormaliseLevels(*categories, *shape, posTotal, negTotal, measure, dimension, block,
                           debugMask, levels);
    }

    // The entries of the lines read ahead; false when the reading thread has to read them.
    bool readEntries() {
        CategoryFinder finder(*categories, *dimensions, idsUnique);
        finder.start(dimension);
        const std::int32_t first = (*dimensions)[at(dimension)].intFirstCategoryIndex;
        entryAt.assign(at(shape->count()), -1);
        ListLines list(lines);
        std::string_view id;
        while (list.next(id)) {
            std::int32_t c = -1;
            double z = 0.0;
            double w = 0.0;
            if (finder.find(id, dimension, c) != CategoryFinder::Outcome::Found ||
                !list.number(z) || (negativeColumn && !list.number(w))) {
                return false;
            }
            std::int32_t& entry = entryAt[at(c - first)];
            if (entry < 0) {
                entry = static_cast<std::int32_t>(entries.size());
                entries.push_back({c, c - first, {}, {}});
            }
            entries[at(entry)].z.value = z;
            entries[at(entry)].w.value = w;
        }
        return list.fine;
    }
};

// What the categories keep of the runs, the last value of each, gathered by dimension in
// arrays of their own and given to the category records once, when the section is read:
// a large model would otherwise take every record of a dimension through the cache again
// for every measure.
class WorkValues {
public:
    explicit WorkValues(std::size_t dimensions) : byDimension_(dimensions) {}

    void store(const DimensionRun& run) {
        Values& v = byDimension_[at(run.dimension)];
        const std::int32_t count = run.shape->count();
        if (v.written.empty()) {
            v.first = run.shape->first;
            v.positive.resize(at(count));
            v.negative.resize(at(count));
            v.written.resize(at(count), 0);
        }
        for (const DimensionRun::Entry& e : run.entries) {
            v.positive[at(e.position)] = e.positive;
            v.negative[at(e.position)] = e.negative;
            v.written[at(e.position)] = 1;
        }
        // The parents take their subtree sums, whether or not they were listed.
        for (std::int32_t i = 0; i < count; ++i) {
            if (run.shape->hasChildren[at(i)] != 0) {
                v.positive[at(i)] = static_cast<double>(run.levels.positive[at(i)]);
                v.negative[at(i)] = static_cast<double>(run.levels.negative[at(i)]);
                v.written[at(i)] = 1;
            }
        }
    }

    void giveTo(TArrCategories& categories) {
        for (Values& v : byDimension_) {
            for (std::size_t i = 0; i < v.written.size(); ++i) {
                if (v.written[i] != 0) {
                    TCategoryRecord& c = categories[at(v.first) + i];
                    c.dblWorkPosValue = v.positive[i];
                    c.dblWorkNegValue = v.negative[i];
                }
            }
            v = Values();
        }
    }

private:
    struct Values {
        std::int32_t first = 0;
        std::vector<double> positive;
        std::vector<double> negative;
        std::vector<char> written;
    };
    std::vector<Values> byDimension_;
};

// The ratio entries of a weighted measure's block, for the records they belong to: one entry
// per record at most, as for a DimensionRun.
struct RatioEntries {
    struct Entry {
        TMeasureValueRecord* record = nullptr;
        PendingNumber minimum;
        PendingNumber maximum;
        PendingNumber average;
    };

    bool olderLayout = false;
    std::string texts;
    std::vector<Entry> entries;
    std::vector<std::int32_t> entryAt;  // by record from the block's first, -1: not listed
    // Read ahead, as for a DimensionRun: the block's ratio list, of the weighting dimension.
    bool readAhead = false;
    std::string lines;
    bool fine = true;
    const TArrCategories* categories = nullptr;
    const TArrDimensions* dimensions = nullptr;
    bool idsUnique = false;
    std::int32_t dimension = 0;
    TMeasureValueRecord* block = nullptr;

    void make() {
        if (readAhead && !readEntries()) {
            fine = false;
            return;
        }
        for (const Entry& e : entries) {
            e.record->dblMinimumRatio = e.minimum.get(texts);
            e.record->dblMaximumRatio = e.maximum.get(texts);
            if (!olderLayout) {
                e.record->dblAverageRatio = e.average.get(texts);
            }
        }
    }

    bool readEntries() {
        CategoryFinder finder(*categories, *dimensions, idsUnique);
        finder.start(dimension);
        entryAt.assign(at((*dimensions)[at(dimension)].intLeafCount), -1);
        ListLines list(lines);
        std::string_view id;
        while (list.next(id)) {
            std::int32_t c = -1;
            Entry e;
            if (finder.find(id, dimension, c) != CategoryFinder::Outcome::Found ||
                (*categories)[at(c)].intLeafNumber < 0 || !list.number(e.minimum.value) ||
                !list.number(e.maximum.value) || !list.number(e.average.value)) {
                return false;
            }
            const std::int32_t leaf = (*categories)[at(c)].intLeafNumber;
            e.record = block + leaf;
            std::int32_t& entry = entryAt[at(leaf)];
            if (entry < 0) {
                entry = static_cast<std::int32_t>(entries.size());
                entries.push_back(e);
            } else {
                entries[at(entry)] = e;
            }
        }
        return list.fine;
    }

    void take() const {
        if (!fine) {
            throw ModelReadAgain();
        }
    }
};

class PercentageSection {
public:
    explicit PercentageSection(ModelReadState& state)
        : s_(state),
          handingOver_(!s_.debugOn(kValueDebugBits)),
          runBases_(s_.dimensions.size(), -1),
          jobs_(threads(), 2 * threads()) {
        s_.valueBlocks.resize(s_.measures.size());
        s_.irregularityBases.resize(s_.measures.size(), -1);
        s_.valueSlotsUsed.resize(s_.values.size(), true);
        shapes_.assign(s_.dimensions.size(), std::nullopt);
        // A block never holds more records than there are categories: room for all of them
        // at once spares the copies of a growing array (only what is used gets touched).
        const std::size_t bound =
            std::min(s_.measures.size() * s_.categories.size(),
                     std::max(kReserveLimit, s_.source.fileBytes() / kFileBytesPerReserved));
        const std::size_t size = s_.values.size();
        s_.values.reserve(size + bound);
        adviseLargeArray(s_.values.data() + size, bound * sizeof(TMeasureValueRecord));
        populateAhead(s_.categories.size(), 2);
    }

    void read() {
        try {
            readBlocks();
        } catch (...) {
            // A read that fails leaves the arrays for the log as it would have without the
            // workers: the jobs out are finished first.
            try {
                jobs_.drain();
            } catch (const ModelReadAgain&) {
                throw;  // what a list read ahead holds comes before
            } catch (...) {
            }
            workValues_.giveTo(s_.categories);
            throw;
        }
        jobs_.drain();
        workValues_.giveTo(s_.categories);
        regroup();
        dropStaleIrregularities();
    }

private:
    void readBlocks() {
        bool independent = true;
        std::string_view id;
        for (bool firstBlock = true; nextInList(id); firstBlock = false) {
            const std::int32_t m = found(s_.measureIndex(id), "measure", id);
            restartMeasure(measure(m));
            const std::string_view keyword = s_.next();
            bool numberPending = false;
            if (keyword == "IND") {
                independent = true;
            } else if (keyword == "WEI") {
                independent = false;
            } else if (firstBlock) {
                numberPending = true;  // the first block may go without its keyword
            }
            if (independent) {
                readIndependentMeasure(m, numberPending);
            } else {
                readWeightedMeasure(m);
            }
        }
    }

    // What a block gives starts as in a new record, so that a measure given twice is what
    // its last block says, as the writer would write it back.
    static void restartMeasure(TMeasureRecord& meas) {
        const TMeasureRecord fresh;
        meas.chrType = fresh.chrType;
        meas.dblPosTotal = fresh.dblPosTotal;
        meas.dblNegTotal = fresh.dblNegTotal;
        meas.intIrregularityType = fresh.intIrregularityType;
        meas.intGlobalPercent = fresh.intGlobalPercent;
        meas.intSourceMeasureIndex = fresh.intSourceMeasureIndex;
        meas.intWeightingDimensionIndex = fresh.intWeightingDimensionIndex;
    }

    // The irregularity records of a measure whose last block gave none (a weighted block,
    // or a global percentage) go; the records left keep their places per measure.
    void dropStaleIrregularities() {
        std::erase_if(s_.irregularities, [&](const TIrregularityRecord& r) {
            return s_.measures[at(r.intMeasureIndex)].intIrregularityType == 0;
        });
        std::fill(s_.irregularityBases.begin(), s_.irregularityBases.end(), -1);
        for (std::size_t i = s_.irregularities.size(); i-- > 0;) {
            s_.irregularityBases[at(s_.irregularities[i].intMeasureIndex)] =
                static_cast<std::int32_t>(i);
        }
    }

    // The next identifier of a list, valid up to the next read; false at the "*" that
    // ends the list.
    bool nextInList(std::string_view& id) {
        id = s_.next();
        return id != "*";
    }

    // An index looked up for the identifier just read; one that was not found fails the read.
    std::int32_t found(std::int32_t index, const char* what, std::string_view id) {
        if (index < 0) {
            s_.fail(std::string("the ") + what + " identifier " + quotedRecord(id) +
                    " of the PER section is not one of the model's " + what + "s.");
        }
        return index;
    }

    TMeasureRecord& measure(std::int32_t m) { return m >= 0 ? s_.measures[at(m)] : dropped_; }

    std::int64_t reserveValues(std::int32_t m, std::size_t count) {
        const auto base = static_cast<std::int64_t>(s_.values.size());
        // Records refer to one another by Integer index.
        if (s_.values.size() + count > static_cast<std::size_t>(INT32_MAX)) {
            throw ModelFileError("The model file \"" + s_.source.fileName() +
                                 "\" holds more values than a model can.");
        }
        // The jobs out write into the records where they are: they are done before the
        // records move.
        if (s_.values.size() + count > s_.values.capacity()) {
            jobs_.drain();
            pager_.drain();
        }
        s_.values.resize(s_.values.size() + count);
        populateAhead(count);
        s_.valueSlotsUsed.resize(s_.values.size(), false);
        s_.valueBlocks[at(m)] = {static_cast<std::int32_t>(base),
                                 static_cast<std::int32_t>(s_.values.size())};
        return base;
    }

    // Reserved records start zeroed; a dimension given twice in a block has its shares
    // written afresh by the normaliser.
    void fillSlot(std::int64_t slot, std::int32_t m, std::int32_t d, std::int32_t c) {
        TMeasureValueRecord& v = s_.values[at(slot)];
        v.intMeasureIndex = m;
        v.intDimensionIndex = d;
        v.intCategoryIndex = c;
        s_.valueSlotsUsed[at(slot)] = true;
    }

    bool slotInBlock(std::int32_t m, std::int64_t slot) const {
        const ModelReadState::ValueBlock& b = s_.valueBlocks[at(m)];
        return slot >= b.first && slot < b.end;
    }

    // The category of `fileId` when it belongs to dimension `d`; -1 otherwise (and the read
    // fails).
    std::int32_t categoryOf(std::string_view fileId, std::int32_t d) {
        std::int32_t c = -1;
        switch (finder_.find(fileId, d, c)) {
            case CategoryFinder::Outcome::Unknown:
                s_.fail("the category identifier " + quotedRecord(fileId) +
                        " of the PER section is not one of the CAT section.");
                break;
            case CategoryFinder::Outcome::OtherDimension:
                s_.fail(
                    "the category " + quotedRecord(fileId) + " does not belong to the dimension " +
                    quotedRecord(s_.dimensions[at(d)].strFileId.str()) + " it is listed under.");
                break;
            case CategoryFinder::Outcome::Found:
                break;
        }
        return c;
    }

    void readIrregularities(std::int32_t m) {
        TMeasureRecord& meas = measure(m);
        const std::int32_t b = s_.nextInteger();
        if (b >= 0) {
            meas.intIrregularityType = 0;
            meas.intGlobalPercent = b;
            return;
        }
        std::int32_t type = s_.nextInteger();
        if (type == 0) {
            type = 1;
        }
        meas.intIrregularityType = type;
        std::int64_t base = -1;
        if (m >= 0) {
            // A measure given twice keeps one record per dimension.
            base = s_.irregularityBases[at(m)];
            if (base < 0) {
                base = static_cast<std::int64_t>(s_.irregularities.size());
                s_.irregularityBases[at(m)] = static_cast<std::int32_t>(base);
                s_.irregularities.resize(s_.irregularities.size() + s_.dimensions.size());
            }
            for (std::size_t d = 0; d < s_.dimensions.size(); ++d) {
                TIrregularityRecord& r = s_.irregularities[at(base) + d];
                r = TIrregularityRecord{};
                r.intMeasureIndex = m;
                r.intDimensionIndex = static_cast<std::int32_t>(d);
            }
        }
        TIrregularityRecord dropped;
        std::string_view id;
        while (nextInList(id)) {
            const std::int32_t d = found(s_.dimensionIndex(id), "dimension", id);
            TIrregularityRecord& r =
                (base >= 0 && d >= 0) ? s_.irregularities[at(base + d)] : dropped;
            // A dimension given again is what its last entry says: a family it no longer
            // names leaves no inter-family value behind.
            r.intIrregularityFamilyNumber = 0;
            r.dblInterFamilyIrregularity = 0.0;
            r.dblStandardIrregularity = s_.nextNumber() / 100.0;
            if (type >= 2) {
                r.intIrregularityFamilyNumber = s_.nextInteger();
                if (r.intIrregularityFamilyNumber >= 1) {
                    r.dblInterFamilyIrregularity = s_.nextNumber() / 100.0;
                }
            }
        }
    }

    void readIndependentMeasure(std::int32_t m, bool numberPending) {
        TMeasureRecord& meas = measure(m);
        meas.chrType = 'I';
        const double x = numberPending ? s_.currentNumber() : s_.nextNumber();
        // The writer gives the negative column whenever there is a negative total, also
        // when the positive total is 0.
        const bool negativeColumn = x < 0.0;
        if (negativeColumn) {
            meas.dblNegTotal = -x;
            const double y = s_.nextNumber();
            meas.dblPosTotal = y > 0.0 ? y : 0.0;
        } else {
            meas.dblPosTotal = x;
            meas.dblNegTotal = 0.0;
        }
        readIrregularities(m);

        std::int64_t base = -1;
        if (m >= 0) {
            base = reserveValues(m, s_.categories.size());
            meas.intFirstValueIndex = static_cast<std::int32_t>(base);
        }
        std::string_view id;
        while (nextInList(id)) {
            const std::int32_t d = found(s_.dimensionIndex(id), "dimension", id);
            if (d < 0 && s_.debugOn(kDebugIdentifiers)) {
                nulDebugMessage("*** *** Dimension ID search for <" + std::string(id) +
                                    "> failed in an independent measure",
                                kDebugIdentifiers, s_.debugMask());
            }
            const bool storing = m >= 0 && d >= 0 && claimDimension(m, d, base);
            if (storing) {
                readIndependentEntries(m, d, negativeColumn, base);
            } else {
                dropIndependentEntries(negativeColumn);
            }
        }
    }

    // The tree of dimension `d`, worked out once per section.
    const DimensionShape& shape(std::int32_t d) {
        std::optional<DimensionShape>& known = shapes_[at(d)];
        if (!known) {
            known = shapeOfDimension(s_.categories, s_.dimensions[at(d)]);
        }
        return *known;
    }

    // Every category of a listed dimension has its record in the measure's block: the
    // dimension's records lie together there and the normaliser writes them whole.
    bool claimDimension(std::int32_t m, std::int32_t d, std::int64_t base) {
        const DimensionShape& sh = shape(d);
        const std::int64_t first = base + sh.first;
        if (sh.count() > 0 && !(slotInBlock(m, first) && slotInBlock(m, first + sh.count() - 1))) {
            return false;
        }
        std::fill(s_.valueSlotsUsed.begin() + first, s_.valueSlotsUsed.begin() + first + sh.count(),
                  true);
        return true;
    }

    // Category entries of dimension `d` up to "*", for measure `m`'s block at `base`.
    void readIndependentEntries(std::int32_t m, std::int32_t d, bool negativeColumn,
                                std::int64_t base) {
        std::shared_ptr<DimensionRun> run = reused(runs_);
        const TMeasureRecord& meas = s_.measures[at(m)];
        run->categories = &s_.categories;
        run->shape = &shape(d);
        run->measure = m;
        run->dimension = d;
        run->posTotal = meas.dblPosTotal;
        run->negTotal = meas.dblNegTotal;
        run->negativeColumn = negativeColumn;
        run->block = s_.values.data() + base;
        run->debugMask = s_.debugMask();
        const std::int32_t first = s_.dimensions[at(d)].intFirstCategoryIndex;
        run->readAhead = s_.readingAhead;
        run->fine = true;
        if (run->readAhead) {
            run->dimensions = &s_.dimensions;
            run->idsUnique = s_.categoryIdsUnique;
            if (!s_.source.takeListLines(run->lines)) {
                throw ModelReadAgain();
            }
            handRun(run, d, base, run->lines.size() / kBytesPerEntry);
            return;
        }
        run->entryAt.assign(at(run->shape->count()), -1);
        finder_.start(d);
        std::string_view id;
        while (nextInList(id)) {
            const std::int32_t c = categoryOf(id, d);
            std::int32_t* entry = c >= 0 ? &run->entryAt[at(c - first)] : nullptr;
            const Taking taking = entry == nullptr ? Taking::Checked
                                  : *entry < 0     ? Taking::Pending
                                                   : Taking::Now;
            const PendingNumber z = takeNumber(run->texts, taking);
            const PendingNumber w =
                negativeColumn ? takeNumber(run->texts, taking) : PendingNumber{};
            if (!negativeColumn) {
                debugEntry(c, z.value);
            }
            if (entry != nullptr && *entry < 0) {
                *entry = static_cast<std::int32_t>(run->entries.size());
                run->entries.push_back({c, c - first, z, w});
            } else if (entry != nullptr) {
                run->entries[at(*entry)].z = z;
                run->entries[at(*entry)].w = w;
            }
        }
        handRun(run, d, base, run->entries.size());
    }

    void handRun(const std::shared_ptr<DimensionRun>& run, std::int32_t d, std::int64_t base,
                 std::size_t entries) {
        // A dimension given twice in a block writes the same records again, after the first.
        if (runBases_[at(d)] == base) {
            jobs_.drain();
        }
        runBases_[at(d)] = base;
        hand(
            entries, [run] { run->make(); },
            [run, this] {
                if (!run->fine) {
                    throw ModelReadAgain();
                }
                workValues_.store(*run);
                runs_.push_back(run);
            });
    }

    // Entries of a dimension whose values are not kept; their numbers still have to convert.
    void dropIndependentEntries(bool negativeColumn) {
        std::string_view id;
        while (nextInList(id)) {
            s_.nextNumber();
            if (negativeColumn) {
                s_.nextNumber();
            }
        }
    }

    // The next record as a number of a value entry, kept in `texts` when pending.
    PendingNumber takeNumber(std::string& texts, Taking taking) {
        const std::string_view text = s_.next();
        PendingNumber n;
        if (taking == Taking::Now || !handingOver_ || !surelyConverts(text)) {
            n.value = s_.currentNumber();
        } else if (taking == Taking::Pending) {
            n.at = texts.size();
            n.length = text.size();
            texts.append(text);
        }
        return n;
    }

    // A job of `entries` value entries: made by a worker when it is worth it, else here;
    // taken in its turn.
    void hand(std::size_t entries, JobStream::Make make, JobStream::Take take) {
        if (!handingOver_ || entries < kLeastHandedOver) {
            make();
            make = nullptr;
        }
        jobs_.push(std::move(make), std::move(take));
    }

    // Maps the records of the block after the next, of `count` records, on the pager's
    // threads: the next one was mapped a block before, so that they have a block's time.
    void populateAhead(std::size_t count, std::size_t blocks = 1) {
        const std::size_t skip = std::min(count * (2 - blocks), room());
        const std::size_t bytes =
            std::min(count * blocks, room() - skip) * sizeof(TMeasureValueRecord);
        if (!handingOver_ || bytes < kLeastPopulated) {
            return;
        }
        const auto* next =
            reinterpret_cast<const char*>(s_.values.data() + s_.values.size() + skip);
        for (std::size_t done = 0; done < bytes; done += kPopulatedPiece) {
            const std::size_t piece = std::min(kPopulatedPiece, bytes - done);
            pager_.push([at = next + done, piece] { populate(at, piece); }, [] {});
        }
    }

    std::size_t room() const { return s_.values.capacity() - s_.values.size(); }

    // A job's buffers from one taken before, emptied, or new ones: buffers that have grown
    // once spare the reads after the first the allocations and the system's fresh pages.
    template <typename Job>
    static std::shared_ptr<Job> reused(std::vector<std::shared_ptr<Job>>& taken) {
        if (taken.empty()) {
            return std::make_shared<Job>();
        }
        std::shared_ptr<Job> job = std::move(taken.back());
        taken.pop_back();
        job->texts.clear();
        job->entries.clear();
        return job;
    }

    static int threads() {
        return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    }

    void debugEntry(std::int32_t c, double z) {
        if (!s_.debugOn(kDebugStoring | kDebugPercentages | kDebugIdentifiers)) {
            return;
        }
        const int mask = s_.debugMask();
        nulDebugMessage("i) Storing at " + std::to_string(c), kDebugStoring, mask);
        nulDebugMessage(">> Percentage: " + strNumberText(z) + " for category " + std::to_string(c),
                        kDebugPercentages, mask);
        if (c < 0 || at(c) >= s_.categories.size()) {
            nulDebugMessage("*** Invalid category index.", kDebugIdentifiers, mask);
        } else {
            nulDebugMessage("Category index is: " + std::to_string(c), kDebugStoring, mask);
            nulDebugMessage("\rCategory was " + s_.categories[at(c)].strName.str(),
                            kDebugPercentages, mask);
        }
    }

    void readWeightedMeasure(std::int32_t m) {
        TMeasureRecord& meas = measure(m);
        meas.chrType = 'W';
        const double marker = s_.nextNumber();
        const bool olderLayout = marker >= kOlderLayoutMarker;

        const std::string_view sourceId = s_.next();
        const std::int32_t source = found(s_.measureIndex(sourceId), "measure", sourceId);
        if (source >= 0) {
            meas.intSourceMeasureIndex = source;
        }
        meas.intFirstValueIndex = static_cast<std::int32_t>(s_.values.size());

        const std::string_view dimensionId = s_.next();
        const std::int32_t d = found(s_.dimensionIndex(dimensionId), "dimension", dimensionId);
        if (d < 0) {
            nulDebugMessage("Dimension ID search failed: weighting dimension", kDebugIdentifiers,
                            s_.debugMask());
        } else {
            meas.intWeightingDimensionIndex = d;
        }
        const bool storing = m >= 0 && d >= 0;
        std::int64_t base = -1;
        if (storing) {
            const TDimensionRecord& dim = s_.dimensions[at(d)];
            base = reserveValues(m, at(dim.intLeafCount));
            for (std::int32_t i = 0; i < dim.intCategoryCount; ++i) {
                const std::int32_t c = dim.intFirstCategoryIndex + i;
                const std::int32_t leaf = s_.categories[at(c)].intLeafNumber;
                if (leaf >= 0 && slotInBlock(m, base + leaf)) {
                    fillSlot(base + leaf, m, d, c);
                }
            }
        }

        if (storing && s_.readingAhead && !olderLayout) {
            readRatiosAhead(d, base);
            return;
        }
        // The leaf's record in the block, or null when the entry is dropped.
        if (storing) {
            finder_.start(d);
        }
        auto slotOf = [&](std::string_view id) -> TMeasureValueRecord* {
            if (!storing) {
                return nullptr;
            }
            const std::int32_t c = categoryOf(id, d);
            const std::int32_t leaf = c >= 0 ? s_.categories[at(c)].intLeafNumber : -1;
            if (c >= 0 && (leaf < 0 || !slotInBlock(m, base + leaf))) {
                s_.fail("the category " + quotedRecord(id) +
                        " of a weighted measure has subcategories; ratios belong to categories "
                        "without any.");
            }
            if (leaf < 0 || !slotInBlock(m, base + leaf)) {
                return nullptr;
            }
            return &s_.values[at(base + leaf)];
        };

        if (olderLayout) {
            const double sourceTotal = source >= 0 ? s_.measures[at(source)].dblPosTotal : 0.0;
            std::string_view id;
            while (nextInList(id)) {
                TMeasureValueRecord* v = slotOf(id);
                const std::int32_t percent = s_.nextInteger();
                if (v != nullptr && sourceTotal > 0.0) {
                    v->dblAverageRatio = percent * 0.01 * marker / sourceTotal;
                }
            }
            if (storing) {
                finder_.start(d);
            }
        }
        std::shared_ptr<RatioEntries> ratios = reused(ratioEntries_);
        ratios->olderLayout = olderLayout;
        ratios->readAhead = false;
        ratios->fine = true;
        ratios->entryAt.assign(storing ? at(s_.dimensions[at(d)].intLeafCount) : 0, -1);
        std::string_view id;
        while (nextInList(id)) {
            TMeasureValueRecord* v = slotOf(id);
            std::int32_t* entry =
                v != nullptr ? &ratios->entryAt[at(v - &s_.values[at(base)])] : nullptr;
            const Taking taking = entry == nullptr ? Taking::Checked
                                  : *entry < 0     ? Taking::Pending
                                                   : Taking::Now;
            RatioEntries::Entry e;
            e.record = v;
            e.minimum = takeNumber(ratios->texts, taking);
            e.maximum = takeNumber(ratios->texts, taking);
            if (!olderLayout) {
                e.average = takeNumber(ratios->texts, taking);
            }
            if (entry != nullptr && *entry < 0) {
                *entry = static_cast<std::int32_t>(ratios->entries.size());
                ratios->entries.push_back(e);
            } else if (entry != nullptr) {
                ratios->entries[at(*entry)] = e;
            }
        }
        handRatios(ratios, ratios->entries.size());
    }

    // The ratio list of the block at `base`, of dimension `d`, read ahead.
    void readRatiosAhead(std::int32_t d, std::int64_t base) {
        std::shared_ptr<RatioEntries> ratios = reused(ratioEntries_);
        ratios->olderLayout = false;
        ratios->readAhead = true;
        ratios->fine = true;
        ratios->categories = &s_.categories;
        ratios->dimensions = &s_.dimensions;
        ratios->idsUnique = s_.categoryIdsUnique;
        ratios->dimension = d;
        ratios->block = s_.values.data() + base;
        if (!s_.source.takeListLines(ratios->lines)) {
            throw ModelReadAgain();
        }
        handRatios(ratios, ratios->lines.size() / kBytesPerEntry);
    }

    void handRatios(const std::shared_ptr<RatioEntries>& ratios, std::size_t entries) {
        hand(
            entries, [ratios] { ratios->make(); },
            [ratios, this] {
                ratios->take();
                ratioEntries_.push_back(ratios);
            });
    }

    // Each measure's records together, in measure order; records of dimensions the file
    // did not list go. When the blocks already lie in measure order (as the writer puts
    // them, independent measures first) the records move forward in place.
    void regroup() {
        bool inOrder = true;
        std::int32_t previousEnd = 0;
        for (const ModelReadState::ValueBlock& block : s_.valueBlocks) {
            if (block.first >= 0) {
                inOrder = inOrder && block.first >= previousEnd;
                previousEnd = block.end;
            }
        }
        TArrMeasureValues copy;
        if (!inOrder) {
            copy = s_.values;
        }
        const TArrMeasureValues& from = inOrder ? s_.values : copy;
        std::size_t kept = 0;
        for (std::size_t m = 0; m < s_.measures.size(); ++m) {
            ModelReadState::ValueBlock& block = s_.valueBlocks[m];
            const auto first = static_cast<std::int32_t>(kept);
            s_.measures[m].intFirstValueIndex = first;
            if (block.first < 0) {
                continue;
            }
            for (std::int32_t j = block.first; j < block.end; ++j) {
                if (s_.valueSlotsUsed[at(j)] &&
                    from[at(j)].intMeasureIndex == static_cast<std::int32_t>(m)) {
                    if (!inOrder || kept != at(j)) {
                        s_.values[kept] = from[at(j)];
                    }
                    ++kept;
                }
            }
            block = {first, static_cast<std::int32_t>(kept)};
        }
        s_.values.resize(kept);
        s_.valueSlotsUsed.assign(kept, true);
    }

    ModelReadState& s_;
    // Values are converted and shared out by workers, unless debug lines show them as read.
    const bool handingOver_;
    TMeasureRecord dropped_;
    // Workers read the shapes: each is made before the first job that uses it, in place.
    std::vector<std::optional<DimensionShape>> shapes_;
    std::vector<std::int64_t> runBases_;  // per dimension, the block of its last run
    WorkValues workValues_{s_.dimensions.size()};
    // Jobs taken, kept for their buffers.
    std::vector<std::shared_ptr<DimensionRun>> runs_;
    std::vector<std::shared_ptr<RatioEntries>> ratioEntries_;
    CategoryFinder finder_{s_.categories, s_.dimensions, s_.categoryIdsUnique};
    // Last, so that their workers are stopped before what they work on goes. The pages of the
    // values are mapped by threads of their own, so that they are ready in time however many
    // jobs wait.
    JobStream jobs_;
    JobStream pager_{kPagers, kPagerWindow};
};

}  // namespace

void nulReadPercentages(ModelReadState& state) {
    PercentageSection(state).read();
}

}  // namespace vantorell
