// Opening the download panel and Check Now.
#include "engine/update/FetchUrl.h"
#include "engine/update/UpdateOffer.h"
#include "engine/update/Updater.h"
#include "engine/update/UpdaterRegistry.h"
#include "platform/FileSystem.h"

namespace vantorell::engine {

// Resets the panel to its opening state: all results blank, only Check Now enabled, and the fields
// filled from the stored settings, which also become the held ones.
void Updater::RetrieveUpdate(DownloadPanelState& panel) {
    for (ComponentRow& row : panel.components) {
        row.result.clear();
    }
    panel.masterResult.clear();
    panel.packageResult.clear();
    panel.checkEnabled = true;
    panel.downloadEnabled = false;
    panel.boxesEnabled = false;
    held_ = readTransferSettings(registry_);
    panel.fields = held_;
    // A stored address is preferred; without one the built-in address is shown.
    panel.url = readUpdateMasterUrl(registry_).value_or(kBuiltInUpdateAddress);
}

void Updater::UpdateDoClick(DownloadPanelState& panel) {
    panel.checkEnabled = false;
    // A failure of an earlier check is not this check's.
    panel.masterResult.clear();
    // Shown before the fetch, so the disabled button and the cleared result are visible while it
    // runs.
    show(panel);
    const std::string file = programFolder_ + kUpdateDescriptionFile;
    // Removed first, so after a failed fetch no earlier description remains in the program folder.
    deleteFile(file);
    const std::string address = panel.url;
    // Uses the held settings, not the panel's fields, so edits made since the panel opened count
    // only after a save or a download.
    if (!FetchUrl(address, file, held_)) {
        panel.masterResult = "Update process failure. Please contact Orvane Dovozerodi.";
        panel.checkEnabled = true;
        return;
    }
    description_ = readUpdateDescription(file);
    const auto installed = registry_.openKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
    bool anyOffered = false;
    for (const UpdateComponent component : kUpdateComponents) {
        const ComponentRelease& release = description_.release(component);
        const bool offered = isOffered(component, release, readInstalled(installed, component));
        // Each component's row is replaced whole, dropping the state and result of any earlier
        // check.
        panel.row(component) = ComponentRow{offered, offerText(component, release, offered)};
        anyOffered = anyOffered || offered;
    }
    panel.downloadEnabled = anyOffered;
    panel.boxesEnabled = true;
    // The address is stored only after a successful fetch, so an address that failed is not kept.
    writeUpdateMasterUrl(registry_, address);
}

void Updater::AnyChecked(DownloadPanelState& panel) {
    panel.downloadEnabled = false;
    for (const ComponentRow& row : panel.components) {
        // Download is enabled when at least one box is ticked, and disabled when none is.
        panel.downloadEnabled = panel.downloadEnabled || row.checked;
    }
}

void Updater::DoProxyClear(DownloadPanelState& panel) {
    // A default TransferSettings means no HTTP proxy, ports "80" and "21" and the FTP proxy off;
    // the FTP identity is kept.
    const TransferSettings initial;
    panel.fields.takeProxies(initial);
    held_.takeProxies(initial);
}

}  // namespace vantorell::engine
