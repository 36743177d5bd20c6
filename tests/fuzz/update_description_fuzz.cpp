// The updater's reader of the update description "update.ini" on hostile files, with what
// the update check makes of it: the offers against the versions downloaded before, their
// labels, and the size and SHA-256 a download must match.
#include "engine/update/DownloadCheck.h"
#include "engine/update/UpdateDescription.h"
#include "engine/update/UpdateOffer.h"
#include "engine/update/VersionTexts.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantorell;
using namespace vantorell::engine;

namespace {

// Each string read from the description is held to at most 255 characters, and a longer one fails
// the run through fuzz::require.
void requireValue(const std::string& value) {
    fuzz::require(value.size() <= 255, "a value of the description fits its buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzz::inputFolder();
    // The hostile bytes are first written to a file named kUpdateDescriptionFile in the input
    // folder, and the reader is given that file's path.
    const UpdateDescription description = readUpdateDescription(
        fuzz::writeFile(folder + kUpdateDescriptionFile, fuzz::text(data, size)));
    requireValue(description.packageUrl);
    // The five fields of every component's release are checked, along with the package URL checked
    // once above.
    for (const UpdateComponent component : kUpdateComponents) {
        const ComponentRelease& release = description.release(component);
        for (const std::string* value :
             {&release.version, &release.build, &release.url, &release.size, &release.sha256}) {
            requireValue(*value);
        }
        // An installed record with the release's own version and build stands for having
        // downloaded exactly this release, while a default InstalledComponent stands for nothing
        // downloaded.
        const InstalledComponent same{release.version, release.build};
        fuzz::require(!isOffered(component, release, same),
                      "a component is not offered again in the version downloaded before");
        fuzz::require(isOffered(component, release, InstalledComponent{}),
                      "a component never downloaded is offered");
        // Both forms of the label are built only to run offerText on hostile input; the texts are
        // discarded, so only a crash or an escaping exception fails here.
        offerText(component, release, true);
        offerText(component, release, false);

        // The engine's version is the second operand of the symmetry check; for the Engine
        // component it is the same string, so that check compares a version with itself.
        const std::string& other = description.release(UpdateComponent::Engine).version;
        fuzz::require(CompareVersion(release.version, release.version) == 0,
                      "a version equals itself");
        // Whatever value one order returns, the other order must return its negation, so 0 one way
        // means 0 the other way.
        fuzz::require(
            CompareVersion(release.version, other) == -CompareVersion(other, release.version),
            "versions compare the same both ways round");

        // A check is needed only when downloadCheckOf gives one, and each of its optional size and
        // digest is checked only when present.
        if (const std::optional<DownloadCheck> check = downloadCheckOf(release)) {
            fuzz::require(!check->size || *check->size >= 0, "a promised size is not negative");
            fuzz::require(!check->sha256 || check->sha256->size() == 64,
                          "a promised SHA-256 has 64 digits");
        }
    }
    return 0;
}
