// Download Latest Versions against the loopback update site: each checked component goes
// into its staging file in the program folder, and the versions of those that arrived are
// recorded in the local machine's hive.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "engine/update/Updater.h"
#include "engine/update/UpdaterRegistry.h"
#include "platform/FileSystem.h"
#include "tests/servers/MakerSite.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell::engine {
namespace {

// Fixture that publishes one release of every component, at version 2.5 build 44 except Interface
// at 2.10.1. Each is served from pub/ under its staging file name, and the local-machine hive is
// kept inside the program folder.
class ComponentDownloadPeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start()) << site.failure();
        // Each component's bytes are built from its section name, so a staged file shows which
        // component it came from.
        for (const UpdateComponent component : kUpdateComponents) {
            ComponentRelease& release = description.release(component);
            release.version = "2.5";
            release.build = "44";
            release.url = site.put(std::string("pub/") + componentInfo(component).stagingFile,
                                   test::componentBytes(componentInfo(component).section));
        }
        description.release(UpdateComponent::Interface).version = "2.10.1";
    }

    // Reads a recorded value from the updater key of the local-machine hive; nullopt when the key
    // or the value is absent.
    std::optional<std::string> installed(const char* value) const {
        const auto key = registry.openKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
        return key ? key->readString(value, kRegistryValueBuffer) : std::nullopt;
    }

    // Runs one download round and checks how it closes: exactly one Information message "Download
    // operations complete.", and the updater left holding the panel's fields.
    void download(DownloadPanelState& panel) {
        test::TestMessages messages;
        messages.expect("Download operations complete.");
        Updater updater(program.path(), registry);
        updater.setDescription(description);
        // Each showing of the panel is recorded as one character per row, '+' for a row with a
        // result and '-' for one without, so the order in which rows get their results can be
        // compared.
        updater.OnShow = [&](const DownloadPanelState& shown) {
            std::string rows;
            for (const ComponentRow& row : shown.components) {
                rows += row.result.empty() ? "-" : "+";
            }
            showings.push_back(rows);
        };
        updater.DoDownload(panel);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
        EXPECT_EQ(messages.shown()[0].caption, "Information");
        EXPECT_EQ(updater.held(), panel.fields);
    }

    test::MakerSite site;
    test::TempFolder program;
    test::TempFolder user;
    // The current-user hive lives in a separate folder, while the local-machine hive is a file in
    // the program folder.
    Registry registry{user.file("current-user.hive"), program.file("local-machine.hive")};
    UpdateDescription description;
    std::vector<std::string> showings;
};

TEST_F(ComponentDownloadPeer, OnlyTheCheckedComponentIsFetchedAndRecorded) {
    DownloadPanelState panel;
    panel.downloadEnabled = true;
    panel.row(UpdateComponent::Generator).checked = true;
    download(panel);

    // sqstage.exe is the Generator's staging file and must be the only .exe in the program folder;
    // remove.dat, the Engine's, must not appear.
    EXPECT_EQ(program.read("sqstage.exe"), test::componentBytes("Generator"));
    EXPECT_EQ(findEntries(program.path() + "*.exe").size(), 1u);
    EXPECT_FALSE(fileExists(program.file("remove.dat")));
    // Only the Generator's version is recorded; no Engine, Installer or Interface value is
    // written.
    EXPECT_EQ(installed("Generator Version"), "2.5");
    for (const char* value : {"Engine Version", "Engine Build", "Installer Version",
                              "Installer Build", "Interface Version"}) {
        EXPECT_EQ(installed(value), std::nullopt) << value;
    }
    EXPECT_EQ(panel.row(UpdateComponent::Generator).result,
              "Vantorell Database Generator downloaded successfully.");
    EXPECT_EQ(panel.row(UpdateComponent::Engine).result, "");
    EXPECT_FALSE(panel.downloadEnabled);
    // One showing, after the Generator, the fourth row, got its result; the unchecked rows keep
    // empty results.
    EXPECT_EQ(showings, (std::vector<std::string>{"---+"}));
}

TEST_F(ComponentDownloadPeer, AFailedComponentKeepsItsVersionAndTheOthersGoOn) {
    // An Engine version recorded before, which the failing Engine download must leave alone.
    auto key = registry.createKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeString("Engine Version", "2.0") &&
                key->writeString("Engine Build", "43"));
    // The Engine points at an address not published on the test site, and the Installer at a file
    // whose body is just "Not Found"; both downloads must fail.
    description.release(UpdateComponent::Engine).url = "https://127.0.0.1/remove.dat";
    description.release(UpdateComponent::Installer).url = site.put("short.exe", "Not Found");
    // Staging files from earlier downloads, to show that a failure does not overwrite them.
    program.write("remove.dat", "the engine downloaded before");
    program.write("eistage.exe", "an installer downloaded before");

    DownloadPanelState panel;
    for (ComponentRow& row : panel.components) {
        row.checked = true;
    }
    // Non-default fields, so the check that the updater holds panel.fields compares real values.
    panel.fields.proxyPort = "8080";
    panel.fields.ftpUser = "analyst";
    download(panel);

    EXPECT_EQ(panel.row(UpdateComponent::Engine).result, "Problems downloading Vantorell Engine.");
    EXPECT_EQ(panel.row(UpdateComponent::Installer).result,
              "Problems downloading Vantorell Installer.");
    EXPECT_EQ(panel.row(UpdateComponent::Interface).result,
              "Vantorell Interface downloaded successfully.");
    EXPECT_EQ(panel.row(UpdateComponent::Generator).result,
              "Vantorell Database Generator downloaded successfully.");
    EXPECT_EQ(installed("Engine Version"), "2.0");
    EXPECT_EQ(installed("Engine Build"), "43");
    // The Installer had no recorded version and its download failed, so none is written.
    EXPECT_EQ(installed("Installer Version"), std::nullopt);
    EXPECT_EQ(installed("Interface Version"), "2.10.1");
    EXPECT_EQ(installed("Generator Version"), "2.5");
    // A staging file is replaced only by a download that arrived.
    EXPECT_EQ(program.read("remove.dat"), "the engine downloaded before");
    EXPECT_EQ(program.read("eistage.exe"), "an installer downloaded before");
    EXPECT_EQ(program.read("instage.exe"), test::componentBytes("Interface"));
    // One showing per component in row order, each adding that row's result, whether it failed or
    // not.
    EXPECT_EQ(showings, (std::vector<std::string>{"+---", "++--", "+++-", "++++"}));
}

// Check Now against a description, then Download Latest Versions of the components in
// `ticked` only, as a user who looked at the offers would.
class UpdateRoundPeer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.start()) << site.failure(); }

    // Runs Check Now: RetrieveUpdate fills the panel first, then the panel's URL is pointed at the
    // served description and UpdateDoClick reads it. An empty masterResult means the check itself
    // succeeded.
    DownloadPanelState check(const std::string& description) {
        DownloadPanelState panel;
        updater.RetrieveUpdate(panel);
        // Padded, so that the description is no error message.
        panel.url = site.describe(description + std::string(130, ';') + "\n");
        updater.UpdateDoClick(panel);
        EXPECT_EQ(panel.masterResult, "");
        return panel;
    }

    // Ticks only `ticked` and unticks every row the check may have ticked, then downloads and
    // expects the one closing message.
    void download(DownloadPanelState& panel, UpdateComponent ticked) {
        for (const UpdateComponent component : kUpdateComponents) {
            panel.row(component).checked = component == ticked;
        }
        test::TestMessages messages;
        messages.expect("Download operations complete.");
        updater.DoDownload(panel);
    }

    std::optional<std::string> installed(const char* value) const {
        const auto key = registry.openKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
        return key ? key->readString(value, kRegistryValueBuffer) : std::nullopt;
    }

    test::MakerSite site;
    test::TempFolder program;
    test::TempFolder hives;
    // Both hives sit outside the program folder here, so the program folder holds only what the
    // updater writes.
    Registry registry{hives.file("current-user.hive"), hives.file("local-machine.hive")};
    Updater updater{program.path(), registry};
};

TEST_F(UpdateRoundPeer, AFailedDownloadKeepsTheStagingFileOfTheRecordedVersion) {
    // Builds an Installer section of a description with build 1 and the given version and URL.
    const auto installer = [](const std::string& version, const std::string& url) {
        return "[Installer]\nVersion=" + version + "\nBuild=1\nURL=" + url + "\n";
    };
    const std::string downloaded = test::componentBytes("Installer 2.2");
    // First round: the check offers and ticks 2.2, which then downloads and is recorded.
    DownloadPanelState panel = check(installer("2.2", site.put("pub/eistage.exe", downloaded)));
    ASSERT_TRUE(panel.row(UpdateComponent::Installer).checked);
    download(panel, UpdateComponent::Installer);
    ASSERT_EQ(panel.row(UpdateComponent::Installer).result,
              "Vantorell Installer downloaded successfully.");

    // The same version again, from an address that answers 404, ticked by hand; then a
    // newer one from there, twice.
    const std::pair<const char*, const char*> rounds[] = {
        {"2.2", "Engine Installer version 2.2 build 1 or later is already downloaded."},
        {"2.3", "Engine Installer version 2.3 build 1 is available for download."},
        {"2.3", "Engine Installer version 2.3 build 1 is available for download."},
    };
    for (const auto& [version, offer] : rounds) {
        // site.url names pub/gone.exe without putting anything there, so every later download
        // fails.
        panel = check(installer(version, site.url("pub/gone.exe")));
        // Each check compares with the recorded 2.2: the same version is reported as already
        // downloaded, a newer one as available.
        EXPECT_EQ(panel.row(UpdateComponent::Installer).result, offer);
        download(panel, UpdateComponent::Installer);
        EXPECT_EQ(panel.row(UpdateComponent::Installer).result,
                  "Problems downloading Vantorell Installer.")
            << version;
    }
    // What is recorded is what lies there.
    EXPECT_TRUE(program.read("eistage.exe") == downloaded);
    EXPECT_EQ(installed("Installer Version"), "2.2");
    EXPECT_EQ(installed("Installer Build"), "1");
}

TEST_F(UpdateRoundPeer, ADownloadThatIsNotWhatTheDescriptionPromisesIsRefused) {
    // whole is 100000 bytes, half is its first 50000, and hash is the hex SHA-256 of whole, the
    // form the description's SHA256 line takes.
    const std::string whole = test::componentBytes("Interface 2.10", 100000);
    const std::string half = whole.substr(0, 50000);
    const std::string hash =
        QCryptographicHash::hash(QByteArray::fromStdString(whole), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    const std::string size = std::to_string(whole.size());
    // putAnswer's third argument is the length the site announces, or nullopt for none; put serves
    // a file with its length announced.
    struct Case {
        const char* what;
        std::string url;
        std::string promises;  // lines of the Interface section
        std::string staged;    // what the staging file then holds; empty: refused
    } cases[] = {
        {"cut short without a length, its size given",
         site.putAnswer("cut.exe", half, std::nullopt), "Size=" + size, ""},
        {"cut short without a length, its hash given",
         site.putAnswer("cut.exe", half, std::nullopt), "SHA256=" + hash, ""},
        {"cut short of its length, nothing given", site.putAnswer("short.exe", half, whole.size()),
         "", ""},
        {"beyond its size, its length announced", site.put("long.exe", whole), "Size=50000", ""},
        {"beyond its size, unannounced", site.putAnswer("long-open.exe", whole, std::nullopt),
         "Size=50000", ""},
        {"another file than its hash", site.put("other.exe", whole + "x"), "SHA256=" + hash, ""},
        {"a size that is no number", site.put("whole.exe", whole), "Size=100 kB", ""},
        {"whole, as promised", site.putAnswer("open.exe", whole, std::nullopt),
         "Size=" + size + "\nSHA256=" + hash, whole},
        // Where nothing tells how long it is, what arrives is taken.
        {"unannounced, nothing given", site.putAnswer("half.exe", half, std::nullopt), "", half},
    };
    for (const Case& c : cases) {
        // Every case starts from the same earlier staging file and a recorded 2.9, so each check
        // sees 2.10 as newer.
        program.write("instage.exe", "the designer downloaded before");
        {
            auto key = registry.createKey(RegistryHive::LocalMachine, kUpdaterKeyPath);
            ASSERT_TRUE(key && key->writeString("Interface Version", "2.9"));
        }
        DownloadPanelState panel =
            check("[Interface]\nVersion=2.10\nURL=" + c.url + "\n" + c.promises + "\n");
        // "2.10" is below "2.9" as plain text, so this holds only because versions compare by
        // their numeric parts.
        ASSERT_TRUE(panel.row(UpdateComponent::Interface).checked) << c.what;
        download(panel, UpdateComponent::Interface);
        // An empty staged text marks a case that must be refused.
        const bool downloaded = !c.staged.empty();
        EXPECT_EQ(panel.row(UpdateComponent::Interface).result,
                  downloaded ? "Vantorell Interface downloaded successfully."
                             : "Problems downloading Vantorell Interface.")
            << c.what;
        // The recorded version moves to 2.10 only together with the file; a refused download keeps
        // 2.9 and the earlier staging file.
        EXPECT_EQ(installed("Interface Version"), downloaded ? "2.10" : "2.9") << c.what;
        EXPECT_TRUE(program.read("instage.exe") ==
                    (downloaded ? c.staged : std::string("the designer downloaded before")))
            << c.what;
        // No partial file is left beside it.
        EXPECT_EQ(findEntries(program.path() + "*").size(), 2u) << c.what;
    }
}

}  // namespace
}  // namespace vantorell::engine
