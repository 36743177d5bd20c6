/*
 * Keeps the reopen list's paths in memory and moves them to and from one settings section.
 * Duplicates are judged by exact text, so two spellings of the same file both stay.
 */
#include "designer/settings/ReopenList.h"

#include <algorithm>

#include "platform/FileSystem.h"

namespace vantorell {

bool ReopenList::add(const std::string& path) {
    if (!fileExists(path) || std::find(paths_.begin(), paths_.end(), path) != paths_.end()) {
        return false;
    }
    paths_.push_back(path);
    return true;
}

std::vector<std::string> ReopenList::read(const IniFile& settings, const std::string& section) {
    std::vector<std::string> values;
    for (const std::string& line : settings.readSectionValues(section)) {
        // A line without '=' gives npos, and npos + 1 wraps to 0, so the whole line is kept as the
        // value.
        values.push_back(line.substr(line.find('=') + 1));
    }
    return values;
}

void ReopenList::save(IniFile& settings, const std::string& section) const {
    settings.eraseSection(section);
    std::size_t written = 0;
    for (const std::string& path : paths_) {
        // written counts only stored entries, so skipped paths do not use up any of the
        // kSavedEntries slots, and the keys stay consecutive.
        if (written == kSavedEntries) {
            break;
        }
        // A line break would end the entry early and leave the rest as lines of its own.
        if (path.find_first_of("\r\n") != std::string::npos) {
            continue;
        }
        settings.writeString(section, "File" + std::to_string(++written), path);
    }
}

}  // namespace vantorell
