// The update check without the network: version texts, the offers and their labels, the
// description file and the stored transfer settings.
#include <gtest/gtest.h>

#include "common/Scrambler.h"
#include "engine/update/UpdateDescription.h"
#include "engine/update/UpdateOffer.h"
#include "engine/update/UpdaterRegistry.h"
#include "engine/update/VersionTexts.h"
#include "tests/support/TempFolder.h"

namespace vantorell::engine {
namespace {

// Each case gives the sign CompareVersion must return: 0 when equal, 1 when the first is later, -1
// when it is earlier. Versions split at dots and compare segment by segment. An all-digit segment
// compares by numeric value, with no 64-bit limit, so "2.10" beats "2.9" because 10 > 9, and
// "2.01" equals "2.1". Any other segment, an empty one included, sorts after every number and
// compares with other text by byte. When one version runs out of segments first, it is the
// earlier, even if the other's extra segment is empty.
TEST(VersionTextsTest, DottedVersionsCompareSegmentBySegmentAsNumbers) {
    struct Case {
        const char* first;
        const char* second;
        // Expected sign of CompareVersion(first, second).
        int order;
    } cases[] = {
        {"2.0", "2.0", 0},
        {"2.10", "2.9", 1},
        {"2.9", "2.10", -1},
        {"2.1", "2.10", -1},
        {"2.01", "2.1", 0},  // by value
        {"2.007", "2.10", -1},
        {"2.0", "2.0.1", -1},
        {"2.0.1", "2.0", 1},
        {"3", "2.99", 1},
        {"1.100000000000000000000000", "1.99999999999999999999999", 1},  // beyond 64 bits
        {"", "", 0},
        {"", "0", 1},       // an empty segment is no number
        {"2.a", "2.9", 1},  // texts after every number
        {"2.1a", "2.10", 1},
        {"2.b", "2.a", 1},
        {"2.a", "2.B", 1},  // by character code
        {"2.0", "2.0.", -1},
        {"1.\xC3\xA9", "1.z", 1},  // as unsigned bytes
    };
    for (const Case& c : cases) {
        // Streaming both texts names the failing case, since one test covers them all.
        EXPECT_EQ(CompareVersion(c.first, c.second), c.order) << c.first << " vs " << c.second;
    }
    // StartsWith is case-sensitive. An empty prefix matches any text, and a prefix longer than the
    // text never matches.
    EXPECT_TRUE(StartsWith("http://h/x", "http://"));
    EXPECT_TRUE(StartsWith("anything", ""));
    EXPECT_FALSE(StartsWith("HTTP://h/x", "http://"));
    EXPECT_FALSE(StartsWith("ftp:", "ftp://"));
}

// decimalVersion trims spaces, takes ',' as the decimal point and allows a leading '+'. Text that
// is not one finite number reads as 0.0: two dots, trailing letters, inf, nan or an overflowing
// exponent. "0" also reads 0.0, so a result of zero cannot tell failure from a real zero.
TEST(VersionTextsTest, VersionsAndBuildsAreNumbersOrZero) {
    EXPECT_EQ(decimalVersion("2.5"), 2.5);
    EXPECT_EQ(decimalVersion(" 2,5 "), 2.5);
    EXPECT_EQ(decimalVersion("+3"), 3.0);
    for (const char* text : {"", "0", "2.0.1", "abc", "inf", "nan", "1e999", "2.5x"}) {
        EXPECT_EQ(decimalVersion(text), 0.0) << text;
    }
    // integerBuild trims and accepts a sign. A fraction, letters or a value out of range, such as
    // 20 digits, all read as 0.
    EXPECT_EQ(integerBuild("43"), 43);
    EXPECT_EQ(integerBuild(" -2 "), -2);
    for (const char* text : {"", "4.3", "x", "99999999999999999999"}) {
        EXPECT_EQ(integerBuild(text), 0) << text;
    }
}

// Engine and installer compare version as a decimal number and then build. "2.00" equals "2.0", so
// build 44 over 43 decides. Version 2.1 beats 2.0 whatever the builds are, and 2.0 build 50 never
// replaces 2.1. Interface and generator compare dotted versions and ignore the build, as 2.10 over
// 2.9 shows. A missing installed version, or a missing installed build for the engine, always
// offers the release.
TEST(UpdateOfferTest, NewerOrNeverDownloadedComponentsAreOffered) {
    using C = UpdateComponent;
    struct Case {
        C component;
        const char* version;
        const char* build;
        // nullopt stands for nothing recorded for this component.
        std::optional<std::string> installedVersion;
        std::optional<std::string> installedBuild;
        bool offered;
    } cases[] = {
        {C::Engine, "2.0", "43", std::nullopt, std::nullopt, true},
        {C::Engine, "2.0", "43", "2.0", "43", false},
        {C::Engine, "2.0", "44", "2.0", "43", true},
        {C::Engine, "2.0", "44", "2.00", "43", true},  // the same number
        {C::Engine, "2.0", "50", "2.1", "43", false},
        {C::Engine, "2.1", "1", "2.0", "43", true},
        {C::Engine, "2.0", "43", "2.0", std::nullopt, true},  // no build recorded
        {C::Installer, "1.5", "7", "1.5", "8", false},
        {C::Interface, "2.10", "0", "2.9", std::nullopt, true},
        {C::Interface, "2.9", "0", "2.10", std::nullopt, false},  // never a downgrade
        {C::Interface, "2.9.1", "0", "2.9", std::nullopt, true},
        {C::Interface, "2.9", "0", std::nullopt, std::nullopt, true},
        {C::Generator, "1.2", "0", "1.1", std::nullopt, true},
        {C::Generator, "1.2", "0", "1.2", std::nullopt, false},
        {C::Generator, "0", "0", "1.0", std::nullopt, false},  // a description without it
    };
    for (const Case& c : cases) {
        // Only version and build take part in the decision; the URL is a fixed placeholder.
        const ComponentRelease release{c.version, c.build, "http://h/f", "", ""};
        EXPECT_EQ(isOffered(c.component, release, {c.installedVersion, c.installedBuild}),
                  c.offered)
            << componentInfo(c.component).section << " " << c.version << "/" << c.build;
    }
}

// With true the label says the release is available; with false it says it is already downloaded.
// Engine and installer labels carry the build and "or later". The generator label has neither. The
// interface label keeps "or later" without a build. A '%' in the version passes through literally.
TEST(UpdateOfferTest, LabelsCarryTheDescriptionsTexts) {
    const ComponentRelease release{"2.0", "43", "0", "", ""};
    EXPECT_EQ(offerText(UpdateComponent::Engine, release, true),
              "Vantorell Engine version 2.0 build 43 is available for download.");
    EXPECT_EQ(offerText(UpdateComponent::Engine, release, false),
              "Vantorell Engine version 2.0 build 43 or later is already downloaded.");
    EXPECT_EQ(offerText(UpdateComponent::Installer, release, true),
              "Engine Installer version 2.0 build 43 is available for download.");
    EXPECT_EQ(offerText(UpdateComponent::Interface, {"2.%s", "0", "0", "", ""}, false),
              "Vantorell version 2.%s or later is already downloaded.");
    EXPECT_EQ(offerText(UpdateComponent::Generator, release, false),
              "Database Generator version 2.0 is already downloaded.");
}

TEST(UpdateDescriptionTest, EveryKeyIsReadAndAMissingOneReadsAsZero) {
    test::TempFolder folder;
    // The file tests the reader's tolerance: the section name is lowercase "[engine]", there are
    // spaces around '=', the URL is quoted and lines end in CRLF. The interface URL is 9 + 250 =
    // 259 characters.
    const std::string file =
        folder.write("update.ini",
                     "[engine]\r\nVersion = 2.1\r\nBuild=44\r\nURL=\"http://h/remove.dat\"\r\n"
                     "Size=4096\r\nsha256=" +
                         std::string(64, 'A') +
                         "\r\n"
                         "[Installer]\r\nVersion=1.5\r\nURL=ftp://h/pub/eistage.exe\r\n"
                         "[Interface]\r\nVersion=2.10.1\r\nBuild=9\r\nURL=http://h/" +
                         std::string(250, 'x') +
                         "\r\n[Generator]\r\nVersion=1.2\r\n[Package]\r\nURL=http://h/full\r\n");
    // A key missing from a section reads as "0" for version, build and URL, but as "" for size and
    // sha256.
    const UpdateDescription read = readUpdateDescription(file);
    const ComponentRelease& engine = read.release(UpdateComponent::Engine);
    EXPECT_EQ(engine.version, "2.1");
    EXPECT_EQ(engine.build, "44");
    EXPECT_EQ(engine.url, "http://h/remove.dat");
    EXPECT_EQ(engine.size, "4096");
    EXPECT_EQ(engine.sha256, std::string(64, 'A'));
    // Older files give neither.
    EXPECT_EQ(read.release(UpdateComponent::Installer).size, "");
    EXPECT_EQ(read.release(UpdateComponent::Installer).sha256, "");
    EXPECT_EQ(read.release(UpdateComponent::Installer).build, "0");
    EXPECT_EQ(read.release(UpdateComponent::Installer).url, "ftp://h/pub/eistage.exe");
    // Interface and generator have no build; a value beyond 255 characters reads as "0".
    EXPECT_EQ(read.release(UpdateComponent::Interface).build, "0");
    // 259 characters exceed the 255 limit, so the whole value is replaced by "0", not cut short.
    EXPECT_EQ(read.release(UpdateComponent::Interface).url, "0");
    EXPECT_EQ(read.release(UpdateComponent::Generator).url, "0");
    EXPECT_EQ(read.packageUrl, "http://h/full");

    // A file that does not exist gives every component version "0" and URL "0", so nothing in it
    // can be offered over an installed version.
    const UpdateDescription none = readUpdateDescription(folder.file("missing.ini"));
    for (const ComponentRelease& release : none.components) {
        EXPECT_EQ(release.version, "0");
        EXPECT_EQ(release.url, "0");
    }
}

// The registry lives in two hive files inside the temp folder, so each test starts with no keys at
// all.
class StoredSettingsTest : public ::testing::Test {
protected:
    // Creates the current-user updater key. A failed create is reported, but the key is still
    // dereferenced.
    RegistryKey userKey() {
        auto key = registry.createKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
        EXPECT_TRUE(key);
        return *key;
    }

    test::TempFolder folder;
    Registry registry{folder.file("user.hive"), folder.file("machine.hive")};
};

// Defaults are empty proxy hosts, ports "80" and "21", proxy off, user "anonymous" and the default
// password. They hold both with no key and with an empty key.
TEST_F(StoredSettingsTest, MissingSettingsTakeTheirDefaults) {
    const TransferSettings expected{"", "80", "", "21", false, "anonymous", kDefaultFtpPassword};
    EXPECT_EQ(readTransferSettings(registry), expected);  // no key at all
    userKey();
    EXPECT_EQ(readTransferSettings(registry), expected);
    // With no stored address the result is nullopt, not an empty string.
    EXPECT_EQ(readUpdateMasterUrl(registry), std::nullopt);
}

TEST_F(StoredSettingsTest, StoredSettingsAreReadWithThePasswordDeciphered) {
    RegistryKey key = userKey();
    // "Use Proxy" holds a number; 2 reads as on.
    for (const auto& [name, value] : {std::pair{"Proxy Host", "proxy.lan"},
                                      {"Proxy Port", "3128"},
                                      {"FTP Proxy Host", "fp"},
                                      {"FTP Proxy Port", "2121"},
                                      {"Use Proxy", "2"},
                                      {"FTP User ID", "analyst"}}) {
        ASSERT_TRUE(key.writeString(name, value));
    }
    // The password is stored enciphered with this key, so the reader must decipher with the same
    // key to get "s3cret!" back.
    ASSERT_TRUE(key.writeString("FTP Password", strEncryptBlock("s3cret!", "quillbarrow")));
    ASSERT_TRUE(key.writeString("Update Master URL", "http://127.0.0.1/update.ini"));
    EXPECT_EQ(readTransferSettings(registry),
              (TransferSettings{"proxy.lan", "3128", "fp", "2121", true, "analyst", "s3cret!"}));
    EXPECT_EQ(readUpdateMasterUrl(registry), "http://127.0.0.1/update.ini");

    // What cannot be read takes the default: a password that does not decipher, a flag
    // that is no number, an address too long for its buffer.
    ASSERT_TRUE(key.writeString("FTP Password", "with blank"));
    ASSERT_TRUE(key.writeString("Use Proxy", "yes"));
    // 9 + 246 = 255 characters are already too many, so a stored address must be shorter than 255.
    ASSERT_TRUE(key.writeString("Update Master URL", "http://h/" + std::string(246, 'x')));
    const TransferSettings read = readTransferSettings(registry);
    EXPECT_EQ(read.ftpPassword, kDefaultFtpPassword);
    // "yes" is no number, so the flag reads as off.
    EXPECT_FALSE(read.useProxy);
    EXPECT_EQ(readUpdateMasterUrl(registry), std::nullopt);
}

}  // namespace
}  // namespace vantorell::engine
