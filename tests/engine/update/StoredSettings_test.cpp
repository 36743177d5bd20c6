// The Save Settings buttons: what the fields hold becomes the held settings and is stored
// in the user's hive, where the next opening of the panel finds it.
#include <gtest/gtest.h>

#include "common/Scrambler.h"
#include "engine/update/Updater.h"
#include "engine/update/UpdaterRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell::engine {
namespace {

// The registry keeps its user and machine hives as files in a temporary folder. The updater shares
// that registry, so stored() can read back whatever the save buttons wrote.
class StoredSettings : public ::testing::Test {
protected:
    // Reads one named value from the updater key of the user hive. It gives nullopt when either
    // the key or the value is absent.
    std::optional<std::string> stored(const char* value) const {
        const auto key = registry.openKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
        return key ? key->readString(value, kRegistryValueBuffer) : std::nullopt;
    }

    test::TempFolder folder;
    Registry registry{folder.file("user.hive"), folder.file("machine.hive")};
    Updater updater{folder.path(), registry};
    DownloadPanelState panel;
};

TEST_F(StoredSettings, SaveProxySettingsStoresTheProxyFields) {
    // RetrieveUpdate fills the panel first; its fields are then overwritten before the save.
    updater.RetrieveUpdate(panel);
    panel.fields = {"proxy.lan", "3128", "ftp.lan", "2121", true, "analyst", "s3cret"};
    updater.SaveProxySettings(panel);
    EXPECT_EQ(stored("Proxy Host"), "proxy.lan");
    EXPECT_EQ(stored("Proxy Port"), "3128");
    EXPECT_EQ(stored("FTP Proxy Host"), "ftp.lan");
    EXPECT_EQ(stored("FTP Proxy Port"), "2121");
    // The flag is stored as the text "1" or "0", as the second save shows.
    EXPECT_EQ(stored("Use Proxy"), "1");
    EXPECT_EQ(stored("FTP User ID"), std::nullopt);  // the identity has its own button
    EXPECT_EQ(updater.held().proxyHost, "proxy.lan");
    // Saving the proxy settings leaves the identity in held untouched: the user stays at its
    // default although the field says "analyst".
    EXPECT_EQ(updater.held().ftpUser, kDefaultFtpUser);

    panel.fields.useProxy = false;
    updater.SaveProxySettings(panel);
    EXPECT_EQ(stored("Use Proxy"), "0");
}

// With savePassword set, the password is stored scrambled by strEncryptBlock under kPasswordKey. A
// later save without the flag stores the new user and leaves the stored password as it was. held
// takes the typed password for this session, while readTransferSettings still returns the stored
// one.
TEST_F(StoredSettings, TheIdentityKeepsAStoredPasswordUnlessItIsToBeSaved) {
    updater.RetrieveUpdate(panel);
    panel.fields.ftpUser = "analyst";
    panel.fields.ftpPassword = "s3cret!";
    panel.savePassword = true;
    updater.SaveIdentity(panel);
    EXPECT_EQ(stored("FTP Password"), strEncryptBlock("s3cret!", kPasswordKey));
    EXPECT_NE(stored("FTP Password"), "s3cret!");

    panel.fields.ftpUser = "other";
    panel.fields.ftpPassword = "changed";
    panel.savePassword = false;
    updater.SaveIdentity(panel);
    EXPECT_EQ(stored("FTP User ID"), "other");
    EXPECT_EQ(updater.held().ftpPassword, "changed");
    const TransferSettings read = readTransferSettings(registry);
    EXPECT_EQ(read.ftpUser, "other");
    EXPECT_EQ(read.ftpPassword, "s3cret!");
    // No proxy port was ever stored, so reading the settings back gives "80".
    EXPECT_EQ(read.proxyPort, "80");
}

// For a password with a blank, the user ID is still stored but the password is not. The message
// shown does not repeat the password.
TEST_F(StoredSettings, APasswordTheScramblerCannotCarryIsNotStored) {
    updater.RetrieveUpdate(panel);
    panel.fields.ftpUser = "analyst";
    panel.fields.ftpPassword = "two words";
    panel.savePassword = true;
    test::TestMessages messages;
    messages.expectContaining("Sorry, the password cannot be saved");
    updater.SaveIdentity(panel);
    EXPECT_EQ(stored("FTP User ID"), "analyst");
    EXPECT_EQ(stored("FTP Password"), std::nullopt);
    EXPECT_EQ(messages.shown().at(0).text.find("two words"), std::string::npos);
}

// A file named blocked sits where the hive's folder belongs, so storing fails. Each save button
// shows the error once, and pending() at 0 confirms both expected messages came. held still takes
// the fields.
TEST(StoredSettingsFailure, SettingsThatCannotBeStoredAreSaidToBeSo) {
    test::TempFolder folder;
    // The hive's folder cannot be made: a file stands where it would go.
    folder.write("blocked", "");
    const Registry registry{folder.file("blocked/user.hive"), folder.file("machine.hive")};
    Updater updater{folder.path(), registry};
    DownloadPanelState panel;
    updater.RetrieveUpdate(panel);
    panel.fields.proxyHost = "proxy.lan";
    panel.fields.ftpUser = "analyst";
    test::TestMessages messages;
    messages.expect("Sorry, the settings could not be saved.");
    updater.SaveProxySettings(panel);
    messages.expect("Sorry, the settings could not be saved.");
    updater.SaveIdentity(panel);
    EXPECT_EQ(messages.pending(), 0u);
    EXPECT_EQ(updater.held().proxyHost, "proxy.lan") << "held for this session all the same";
}

}  // namespace
}  // namespace vantorell::engine
