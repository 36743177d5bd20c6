// Check Now against the loopback update site: the description is fetched into the program
// folder, the components newer than the recorded ones are offered, and the address of a
// check that succeeded is stored.
#include <gtest/gtest.h>

#include <optional>

#include "engine/update/Updater.h"
#include "engine/update/UpdaterRegistry.h"
#include "platform/FileSystem.h"
#include "tests/servers/HttpServers.h"
#include "tests/servers/MakerSite.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WinsockFaults.h"

namespace vantorell::engine {
namespace {

// Engine and Installer are compared by Version and Build, Interface and Generator by Version
// alone. The comment lines pad the description beyond the size below which a download counts as an
// error message.
constexpr const char* kDescription =
    "[Engine]\nVersion=2.0\nBuild=44\nURL=http://127.0.0.1/remove.dat\n"
    "[Installer]\nVersion=2.0\nBuild=43\nURL=http://127.0.0.1/eistage.exe\n"
    "[Interface]\nVersion=2.10\nURL=http://127.0.0.1/instage.exe\n"
    "[Generator]\nVersion=1.3\nURL=http://127.0.0.1/sqstage.exe\n"
    "; padding, so that the description is no error message\n"
    ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\n";

// The user hive lives in its own folder and the machine hive in the program folder. Each test's
// updater reads the recorded versions from this registry.
class UpdateCheckPeer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.start()) << site.failure(); }

    // Writes the recorded component versions into the updater key of the LocalMachine hive,
    // creating the key when missing. The test stops at the first write that fails.
    void record(const std::vector<std::pair<const char*, const char*>>& values) {
        auto key = registry.createKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
        ASSERT_TRUE(key);
        for (const auto& [name, value] : values) {
            ASSERT_TRUE(key->writeString(name, value));
        }
    }

    test::MakerSite site;
    test::TempFolder program;
    test::TempFolder user;
    Registry registry{user.file("current-user.hive"), program.file("local-machine.hive")};
    Updater updater{program.path(), registry};
    DownloadPanelState panel;
};

TEST_F(UpdateCheckPeer, NewerComponentsAreOfferedAndTheAddressIsStored) {
    // Engine build 43 is older than 44, and the Installer matches exactly. Interface 2.9 is older
    // than 2.10, a comparison by number rather than by text. No Generator version is recorded.
    record({{"Engine Version", "2.0"},
            {"Engine Build", "43"},
            {"Installer Version", "2.0"},
            {"Installer Build", "43"},
            {"Interface Version", "2.9"}});
    updater.RetrieveUpdate(panel);
    // Before any check has succeeded, the panel shows the built-in address.
    EXPECT_EQ(panel.url, kBuiltInUpdateAddress);
    panel.url = site.describe(kDescription);
    // A stale update.ini from an earlier check must be overwritten by the fetched description.
    program.write("update.ini", "[Engine]\nVersion=9\n");  // from an earlier check
    updater.UpdateDoClick(panel);

    EXPECT_EQ(program.read("update.ini"), kDescription);
    const std::pair<bool, const char*> expected[] = {
        {true, "Vantorell Engine version 2.0 build 44 is available for download."},
        {false, "Engine Installer version 2.0 build 43 or later is already downloaded."},
        {true, "Vantorell version 2.10 is available for download."},  // after 2.9
        {true, "Database Generator version 1.3 is available for download."},
    };
    for (const UpdateComponent component : kUpdateComponents) {
        // Each expected pair is looked up through componentIndex, so its position must match that
        // index.
        const auto& [checked, text] = expected[componentIndex(component)];
        EXPECT_EQ(panel.row(component).checked, checked) << text;
        EXPECT_EQ(panel.row(component).result, text);
    }
    // After a successful check the boxes and Download are enabled and Check Now is disabled. An
    // empty masterResult means no failure text.
    EXPECT_TRUE(panel.boxesEnabled);
    EXPECT_TRUE(panel.downloadEnabled);
    EXPECT_FALSE(panel.checkEnabled);
    EXPECT_EQ(panel.masterResult, "");
    EXPECT_EQ(updater.description().release(UpdateComponent::Generator).url,
              "http://127.0.0.1/sqstage.exe");
    // The address of the check that succeeded is stored, and a new Updater on the same registry
    // offers it.
    EXPECT_EQ(readUpdateMasterUrl(registry), panel.url);

    // The next time the panel opens, it checks at the stored address.
    DownloadPanelState reopened;
    Updater next(program.path(), registry);
    next.RetrieveUpdate(reopened);
    EXPECT_EQ(reopened.url, panel.url);
}

TEST_F(UpdateCheckPeer, AnOlderVersionIsNeverOffered) {
    record({{"Engine Version", "2.1"},
            {"Engine Build", "1"},
            {"Installer Version", "2.0"},
            {"Installer Build", "50"},
            {"Interface Version", "2.10"},
            {"Generator Version", "1.4"}});
    updater.RetrieveUpdate(panel);
    // The 100 semicolons pad this description past the error-message size.
    panel.url = site.describe(
        "[Engine]\nVersion=2.0\nBuild=44\nURL=http://127.0.0.1/remove.dat\n"
        "[Installer]\nVersion=2.0\nBuild=43\nURL=http://127.0.0.1/eistage.exe\n"
        "[Interface]\nVersion=2.9\nURL=http://127.0.0.1/instage.exe\n"
        "[Generator]\nVersion=1.3\nURL=http://127.0.0.1/sqstage.exe\n" +
        std::string(100, ';') + "\n");
    updater.UpdateDoClick(panel);
    EXPECT_EQ(panel.row(UpdateComponent::Interface).result,
              "Vantorell version 2.9 or later is already downloaded.");
    for (const ComponentRow& row : panel.components) {
        EXPECT_FALSE(row.checked) << row.result;
    }
    EXPECT_TRUE(panel.boxesEnabled);
    // With nothing offered, the boxes stay enabled but Download is disabled.
    EXPECT_FALSE(panel.downloadEnabled);
}

// When no version is recorded, every component is checked.
TEST_F(UpdateCheckPeer, NothingRecordedOffersEverything) {
    updater.RetrieveUpdate(panel);
    panel.url = site.describe(kDescription);
    updater.UpdateDoClick(panel);
    for (const ComponentRow& row : panel.components) {
        EXPECT_TRUE(row.checked) << row.result;
    }
}

TEST_F(UpdateCheckPeer, AFailedCheckOffersNothingAndCanBeRepeated) {
    updater.RetrieveUpdate(panel);
    program.write("update.ini", std::string(200, 'o'));
    for (const std::string& address :
         {site.url("missing.ini"), site.put("short.ini", "[Engine]\nVersion=3\n"),
          std::string("https://127.0.0.1/update.ini")}) {
        panel.url = address;
        updater.UpdateDoClick(panel);
        EXPECT_EQ(panel.masterResult, "Update process failure. Please contact Orvane Dovozerodi.")
            << address;
        EXPECT_TRUE(panel.checkEnabled);
        EXPECT_FALSE(panel.boxesEnabled);
        EXPECT_FALSE(panel.downloadEnabled);
        EXPECT_FALSE(fileExists(program.file("update.ini")));
    }
    EXPECT_EQ(readUpdateMasterUrl(registry), std::nullopt);

    panel.url = site.describe(kDescription);
    // The same updater succeeds once the address is good, so a failed check leaves nothing behind
    // that blocks the next one.
    updater.UpdateDoClick(panel);
    EXPECT_EQ(panel.masterResult, "");
    EXPECT_TRUE(panel.boxesEnabled);
}

// A check that could not reach its server says where it went and what happened there, after
// the failure text and an empty line; what the server answered adds nothing (above).
TEST_F(UpdateCheckPeer, AFailedConnectionIsToldInPlainWords) {
    constexpr const char* kFailure = "Update process failure. Please contact Orvane Dovozerodi.";
    std::string failure;
    const auto proxy = test::startTinyproxy(failure, "analyst", "s3cret");  // wants credentials
    ASSERT_TRUE(proxy) << failure;
    // Nothing listens on this loopback port, so a connection there is refused.
    const std::string refused = std::to_string(test::freeLoopbackPort());
    const std::string there = site.describe(kDescription);
    struct Case {
        const char* what;
        std::string url;
        std::string proxyHost, proxyPort;  // of HTTP
        bool ftpProxy;                     // the FTP proxy at the refused port
        bool unknownNames;
        std::string words;
    };
    // The words name the host:port that was tried, prefixed with "proxy" when a proxy was the
    // party. An HTTP proxy's refusal quotes its status line.
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + refused + "/info.ini", "", "80", false, false,
         "127.0.0.1:" + refused + ": connection refused"},
        {"unknown name", "http://updates.invalid/vantorell/update/info.ini", "", "80", false, true,
         "updates.invalid:80: name not found"},
        {"HTTP proxy not there", there, "127.0.0.1", refused, false, false,
         "proxy 127.0.0.1:" + refused + ": connection refused"},
        {"HTTP proxy refuses", there, "127.0.0.1", proxy->portText(), false, false,
         "proxy 127.0.0.1:" + proxy->portText() + " refused: 407 Proxy Authentication Required"},
        {"FTP refused", "ftp://127.0.0.1:" + refused + "/pub/info.ini", "", "80", false, false,
         "127.0.0.1:" + refused + ": connection refused"},
        {"FTP proxy not there", "ftp://files.example/pub/info.ini", "", "80", true, false,
         "proxy 127.0.0.1:" + refused + ": connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferSettings held;
        held.proxyHost = c.proxyHost;
        held.proxyPort = c.proxyPort;
        held.useProxy = c.ftpProxy;
        held.ftpProxyHost = "127.0.0.1";
        held.ftpProxyPort = refused;
        // The proxy settings are stored before RetrieveUpdate, which loads them into held for the
        // check. The FTP proxy always points at the refused port, but only the case with the flag
        // set goes through it.
        ASSERT_TRUE(storeProxySettings(registry, held));
        updater.RetrieveUpdate(panel);
        panel.url = c.url;
        std::optional<test::ApiOverride> faults;
        if (c.unknownNames) {
            // The fault lives in faults and makes host lookups fail until the loop's iteration
            // ends.
            test::failHostLookups(faults.emplace());
        }
        updater.UpdateDoClick(panel);
        EXPECT_EQ(panel.masterResult, kFailure + std::string("\n\n") + c.words);
        EXPECT_TRUE(panel.checkEnabled);
        EXPECT_FALSE(panel.boxesEnabled);
    }
}

// The fields point at a proxy on port 1, yet the check succeeds. UpdateDoClick uses the settings
// held since RetrieveUpdate, not fields that were never saved.
TEST_F(UpdateCheckPeer, TheCheckUsesTheHeldSettingsNotTheFields) {
    updater.RetrieveUpdate(panel);
    panel.fields.proxyHost = "127.0.0.1";
    panel.fields.proxyPort = "1";  // a proxy that is not there
    panel.url = site.describe(kDescription);
    updater.UpdateDoClick(panel);
    EXPECT_EQ(panel.masterResult, "");
    EXPECT_TRUE(panel.boxesEnabled);
}

}  // namespace
}  // namespace vantorell::engine
