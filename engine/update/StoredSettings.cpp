// The Save Settings buttons of the download panel.
#include "common/Scrambler.h"
#include "engine/update/Updater.h"
#include "engine/update/UpdaterRegistry.h"
#include "platform/MessageService.h"

namespace vantorell::engine {
namespace {

// Save Settings never passes off settings that did not reach the hive as stored.
void nulSettingsNotStored() {
    // Shown only when the store reports failure; settings already taken into held_ stay in use for
    // later fetches.
    showMessage(dialogCaption(MessageIcon::Error), "Sorry, the settings could not be saved.",
                MessageIcon::Error);
}

}  // namespace

void Updater::SaveProxySettings(const DownloadPanelState& panel) {
    // The held settings change before the store, so the next fetch uses the panel's proxies even
    // when saving fails.
    held_.takeProxies(panel.fields);
    if (!storeProxySettings(registry_, held_)) {
        nulSettingsNotStored();
    }
}

void Updater::SaveIdentity(const DownloadPanelState& panel) {
    held_.ftpUser = panel.fields.ftpUser;
    held_.ftpPassword = panel.fields.ftpPassword;
    // Stays empty when the password is not to be saved or cannot be enciphered; storeIdentity is
    // still called with the user name.
    std::optional<std::string> enciphered;
    if (panel.savePassword) {
        try {
            enciphered = strEncryptBlock(held_.ftpPassword, kPasswordKey);
        } catch (const ScramblerError&) {
            // Execution goes on after this message, so the user name still reaches storeIdentity
            // without a password.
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
