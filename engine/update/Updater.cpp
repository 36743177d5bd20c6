// The updater: opening the download panel and Check Now, Download Latest Versions, and the
// Save Settings buttons of the download panel.
#include "engine/update/Updater.h"

#include "common/Scrambler.h"
#include "engine/update/FetchUrl.h"
#include "engine/update/UpdateOffer.h"
#include "engine/update/UpdaterRegistry.h"
#include "platform/FileSystem.h"
#include "platform/MessageService.h"
#include "transport/WSocket/FailureWords.h"

namespace vantorell::engine {

Updater::Updater(std::string programFolder, Registry registry)
    : programFolder_(std::move(programFolder)), registry_(std::move(registry)) {}

void Updater::show(const DownloadPanelState& panel) const {
    if (OnShow) {
        OnShow(panel);
    }
}

// Clears every result label and enables only Check Now, so a download needs a check first. The
// held settings and the panel fields start out as the same stored values.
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
    panel.url = readUpdateMasterUrl(registry_).value_or(kBuiltInUpdateAddress);
}

void Updater::UpdateDoClick(DownloadPanelState& panel) {
    panel.checkEnabled = false;
    // A failure of an earlier check is not this check's.
    panel.masterResult.clear();
    // Lets the panel show the disabled button and the cleared label before the fetch, which may
    // take long.
    show(panel);
    const std::string file = programFolder_ + kUpdateDescriptionFile;
    deleteFile(file);
    const std::string address = panel.url;
    std::string failure;
    // On failure, the component rows and description_ stay as the last successful check left them,
    // and Check Now is enabled again.
    if (!FetchUrl(address, file, held_, {}, &failure)) {
        panel.masterResult = transport::WithFailureWords(
            "Update process failure. Please contact Orvane Dovozerodi.", failure);
        panel.checkEnabled = true;
        return;
    }
    description_ = readUpdateDescription(file);
    // The installed versions come from the local machine's hive. When this key cannot be opened,
    // every component reads as never downloaded and is offered.
    const auto installed = registry_.openKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
    bool anyOffered = false;
    for (const UpdateComponent component : kUpdateComponents) {
        const ComponentRelease& release = description_.release(component);
        const bool offered = isOffered(component, release, readInstalled(installed, component));
        // An offered component starts checked, so Download Latest Versions is enabled exactly when
        // something is offered.
        panel.row(component) = ComponentRow{offered, offerText(component, release, offered)};
        anyOffered = anyOffered || offered;
    }
    panel.downloadEnabled = anyOffered;
    panel.boxesEnabled = true;
    // The address is stored only after a successful fetch; whether the store succeeds does not
    // change the panel.
    writeUpdateMasterUrl(registry_, address);
}

void Updater::AnyChecked(DownloadPanelState& panel) {
    // Recomputes the button from scratch, so unchecking the last box disables it again.
    panel.downloadEnabled = false;
    for (const ComponentRow& row : panel.components) {
        panel.downloadEnabled = panel.downloadEnabled || row.checked;
    }
}

// A default-constructed TransferSettings supplies the initial proxy values. Both the panel fields
// and the held settings take them, so the next check goes through them without anything being
// saved.
void Updater::DoProxyClear(DownloadPanelState& panel) {
    const TransferSettings initial;
    panel.fields.takeProxies(initial);
    held_.takeProxies(initial);
}

void Updater::DoDownload(DownloadPanelState& panel) {
    panel.downloadEnabled = false;
    // Downloads use whatever the fields hold at this moment, including unsaved edits.
    held_ = panel.fields;
    // When the key cannot be had, the downloads still run, but no version is recorded, so those
    // components are offered again.
    auto key = registry_.createKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
    for (const UpdateComponent component : kUpdateComponents) {
        ComponentRow& row = panel.row(component);
        if (!row.checked) {
            continue;
        }
        const UpdateComponentInfo& info = componentInfo(component);
        // The staging file of an earlier download stays until a new one has arrived whole,
        // so that it always matches the version recorded for it.
        const std::string staging = programFolder_ + info.stagingFile;
        const ComponentRelease& release = description_.release(component);
        const std::optional<DownloadCheck> check = downloadCheckOf(release);
        // When downloadCheckOf yields no check, the component is not fetched at all and its row
        // shows the failed text.
        if (check && FetchUrl(release.url, staging, held_, *check)) {
            // A failed registry write leaves the version to be offered again; the file is
            // there all the same.
            if (key) {
                writeDownloadedVersion(*key, component, release);
            }
            row.result = info.downloadedText;
        } else {
            row.result = info.failedText;
        }
        // Each row is shown as soon as its result is set, before the next component's transfer
        // starts.
        show(panel);
    }
    if (key) {
        // The key is flushed once, after all the version writes.
        key->flush();
    }
    // This message comes after every checked component has been handled, whatever the results.
    showMessage(dialogCaption(MessageIcon::Information), "Download operations complete.",
                MessageIcon::Information, kButtonOk);
}

namespace {

// Save Settings never passes off settings that did not reach the hive as stored.
void nulSettingsNotStored() {
    showMessage(dialogCaption(MessageIcon::Error), "Sorry, the settings could not be saved.",
                MessageIcon::Error);
}

}  // namespace

void Updater::SaveProxySettings(const DownloadPanelState& panel) {
    // The held proxies change even when storing fails, so the next check uses them anyway.
    held_.takeProxies(panel.fields);
    if (!storeProxySettings(registry_, held_)) {
        nulSettingsNotStored();
    }
}

void Updater::SaveIdentity(const DownloadPanelState& panel) {
    held_.ftpUser = panel.fields.ftpUser;
    held_.ftpPassword = panel.fields.ftpPassword;
    std::optional<std::string> enciphered;
    // With Save Password? cleared, enciphered stays empty and storeIdentity leaves any stored
    // password as it was.
    if (panel.savePassword) {
        try {
            enciphered = strEncryptBlock(held_.ftpPassword, kPasswordKey);
        } catch (const ScramblerError&) {
            // After this message, enciphered is still empty and the user name is still stored. If
            // that store also fails, a second message follows.
            showMessage(dialogCaption(MessageIcon::Error),
                        "Sorry, the password cannot be saved: a saved password may hold only the "
                        "characters from ! to ~, without blanks.",
                        MessageIcon::Error);
        }
    }
    if (!storeIdentity(registry_, held_.ftpUser, enciphered)) {
        nulSettingsNotStored();
    }
}

}  // namespace vantorell::engine
