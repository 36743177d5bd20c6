/*
 * Holds one constant row per update component: the description's section, the way versions are
 * compared, the registry values, the staging file and the four result texts. componentInfo picks a
 * row by the enum's underlying value, so the rows must stay in the order of UpdateComponent and
 * kUpdateComponents.
 */
#include "engine/update/UpdateComponents.h"

namespace vantorell::engine {
namespace {

// Only Engine and Installer name a build value. The others leave it nullptr, which makes the
// reader, the offer and the registry code skip the build. Their patterns hold a single "%s", so
// the build handed to them is never shown.
constexpr UpdateComponentInfo kComponents[] = {
    {"Engine", VersionKind::DecimalWithBuild, "Engine Version", "Engine Build", "remove.dat",
     "Vantorell Engine version %s build %s is available for download.",
     "Vantorell Engine version %s build %s or later is already downloaded.",
     "Vantorell Engine downloaded successfully.", "Problems downloading Vantorell Engine."},
    {"Installer", VersionKind::DecimalWithBuild, "Installer Version", "Installer Build",
     "eistage.exe", "Engine Installer version %s build %s is available for download.",
     "Engine Installer version %s build %s or later is already downloaded.",
     "Vantorell Installer downloaded successfully.", "Problems downloading Vantorell Installer."},
    {"Interface", VersionKind::Dotted, "Interface Version", nullptr, "instage.exe",
     "Vantorell version %s is available for download.",
     "Vantorell version %s or later is already downloaded.",
     "Vantorell Interface downloaded successfully.", "Problems downloading Vantorell Interface."},
    {"Generator", VersionKind::Decimal, "Generator Version", nullptr, "sqstage.exe",
     "Database Generator version %s is available for download.",
     "Database Generator version %s is already downloaded.",
     "Vantorell Database Generator downloaded successfully.",
     "Problems downloading Vantorell Database Generator."},
};

}  // namespace

const UpdateComponentInfo& componentInfo(UpdateComponent component) {
    // The component must be one of the four enumerators, because the index is not range-checked.
    return kComponents[componentIndex(component)];
}

}  // namespace vantorell::engine
