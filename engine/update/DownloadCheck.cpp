/*
 * Turns a release's size and SHA-256 texts into a DownloadCheck, leaving out each one that is
 * empty and refusing the whole release when either is malformed.
 */
#include "engine/update/DownloadCheck.h"

#include <algorithm>

#include "common/AsciiCase.h"
#include "platform/NumberText.h"

namespace vantorell::engine {
namespace {

constexpr std::size_t kSha256Digits = 64;

// Only lower case is accepted, which is fine because digests are lowered before they are tested.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::optional<DownloadCheck> downloadCheckOf(const ComponentRelease& release) {
    DownloadCheck check;
    if (!release.size.empty()) {
        std::int64_t size = 0;
        // A size that is not a decimal integer, or is negative, refuses the release; a size of
        // zero is accepted here.
        if (!parseDecimalInteger(release.size, size) || size < 0) {
            return std::nullopt;
        }
        check.size = size;
    }
    if (!release.sha256.empty()) {
        // Lowered first, so "AB…" is kept as "ab…", the lower-case form DownloadCheck promises.
        std::string digits = asciiLowerCase(release.sha256);
        if (digits.size() != kSha256Digits ||
            !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
            return std::nullopt;
        }
        check.sha256 = std::move(digits);
    }
    return check;
}

}  // namespace vantorell::engine
