/*
 * Deletes files matching a folder pattern once they reach a given age, deletes a single file with
 * an optional error message, and strips blanks from text. Age is the difference of local calendar
 * day numbers, not elapsed seconds, so a file changed late yesterday is one day old this morning.
 * The bulk deletion calls the single-file routine with reporting off and lets it keep the count.
 */
#include "designer/model/SmallRoutines.h"

#include <chrono>
#include <ctime>

#include "platform/FileSystem.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

// Days since the epoch of the local calendar date of `t`.
long long localDayNumber(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    // Turning the broken-down local date into a chrono day count keeps differences exact across
    // month and year ends; for example 1 March minus 28 February gives 1 in a non-leap year.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{unsigned(local.tm_mon + 1)},
                                           std::chrono::day{unsigned(local.tm_mday)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

}  // namespace

int intFilesDeleteByAge(const std::string& pattern, int minimumAgeDays) {
    const std::string folder = extractFilePath(pattern);
    const long long today = localDayNumber(std::time(nullptr));
    int deleted = 0;
    for (const FoundEntry& entry : findEntries(pattern)) {
        if (entry.isDirectory) {
            continue;
        }
        // With minimumAgeDays 0 every file dated today or earlier passes; a file dated after today
        // gives a negative difference and is kept.
        if (today - localDayNumber(entry.modified) >= minimumAgeDays) {
            flgFileDeleteReport(folder + entry.name, false, deleted);
        }
    }
    return deleted;
}

bool flgFileDeleteReport(const std::string& path, bool report, int& count) {
    if (deleteFile(path)) {
        ++count;
        return true;
    }
    if (report) {
        showMessage("Attempt to Delete File", "Could not delete file \"" + path + "\".",
                    MessageIcon::Error);
    }
    return false;
}

std::string strBlanksNormalize(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            continue;
        }
        // The non-breaking space is the byte pair C2 A0 and both bytes are skipped; a C2 followed
        // by any other byte is kept.
        if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            ++i;
            continue;
        }
        result += c;
    }
    return result;
}

}  // namespace vantorell
