/*
 * Reads and writes the updater's registry values under one key path. Transfer settings, identity
 * and the description address live in the current user's hive. Downloaded versions go through a
 * local-machine key that the caller opens. Readers fall back to a default for each value when the
 * key or the value is missing. Writers return false when the key cannot be created, a write fails
 * or the flush fails.
 */
#include "engine/update/UpdaterRegistry.h"

#include "common/Scrambler.h"
#include "engine/update/VersionTexts.h"

namespace vantorell::engine {
namespace {

std::string valueOr(const std::optional<RegistryKey>& key, const char* name,
                    const std::string& otherwise) {
    // A missing key and a missing value both give the default, so callers cannot tell them apart.
    return key ? key->readString(name, kRegistryValueBuffer).value_or(otherwise) : otherwise;
}

// A stored password that does not decipher is taken as none.
std::string storedPassword(const std::optional<RegistryKey>& key) {
    const auto stored = key ? key->readString("FTP Password", kRegistryValueBuffer) : std::nullopt;
    if (!stored) {
        // With no stored value, the result is also the default password, never an empty one.
        return kDefaultFtpPassword;
    }
    try {
        return strDecryptBlock(*stored, kPasswordKey);
    } catch (const ScramblerError&) {
        return kDefaultFtpPassword;
    }
}

}  // namespace

TransferSettings readTransferSettings(const Registry& registry) {
    const auto key = registry.openKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
    TransferSettings settings;
    settings.proxyHost = valueOr(key, "Proxy Host", "");
    settings.proxyPort = valueOr(key, "Proxy Port", "80");
    settings.ftpProxyHost = valueOr(key, "FTP Proxy Host", "");
    settings.ftpProxyPort = valueOr(key, "FTP Proxy Port", "21");
    // Any text that parses to a non-zero integer turns the proxy on. An unparsable text reads as
    // 0, which means off.
    settings.useProxy = integerBuild(valueOr(key, "Use Proxy", "0")) != 0;
    settings.ftpUser = valueOr(key, "FTP User ID", kDefaultFtpUser);
    settings.ftpPassword = storedPassword(key);
    return settings;
}

bool storeProxySettings(const Registry& registry, const TransferSettings& settings) {
    auto key = registry.createKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
    if (!key) {
        return false;
    }
    bool written = key->writeString("Proxy Host", settings.proxyHost);
    // Each write is attempted even after an earlier one failed, because the call comes before "&&
    // written".
    written = key->writeString("Proxy Port", settings.proxyPort) && written;
    written = key->writeString("FTP Proxy Host", settings.ftpProxyHost) && written;
    written = key->writeString("FTP Proxy Port", settings.ftpProxyPort) && written;
    written = key->writeString("Use Proxy", settings.useProxy ? "1" : "0") && written;
    // The flush is evaluated first, so it runs even when a write failed; the result is false if
    // either failed.
    return key->flush() && written;
}

bool storeIdentity(const Registry& registry, const std::string& user,
                   const std::optional<std::string>& encipheredPassword) {
    auto key = registry.createKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
    if (!key) {
        return false;
    }
    bool written = key->writeString("FTP User ID", user);
    // When no password is given, any stored one is kept unchanged.
    if (encipheredPassword) {
        written = key->writeString("FTP Password", *encipheredPassword) && written;
    }
    return key->flush() && written;
}

std::optional<std::string> readUpdateMasterUrl(const Registry& registry) {
    const auto key = registry.openKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
    return key ? key->readString("Update Master URL", kMasterUrlBuffer) : std::nullopt;
}

bool writeUpdateMasterUrl(const Registry& registry, const std::string& address) {
    auto key = registry.createKey(RegistryHive::CurrentUser, kUpdaterKeyPath);
    // Short-circuiting means there is no write without a key and no flush after a failed write.
    return key && key->writeString("Update Master URL", address) && key->flush();
}

InstalledComponent readInstalled(const std::optional<RegistryKey>& key, UpdateComponent component) {
    const UpdateComponentInfo& info = componentInfo(component);
    InstalledComponent installed;
    if (key) {
        // An absent value stays as no value, which makes isOffered offer the component.
        installed.version = key->readString(info.versionValue, kRegistryValueBuffer);
        if (info.buildValue != nullptr) {
            installed.build = key->readString(info.buildValue, kRegistryValueBuffer);
        }
    }
    return installed;
}

bool writeDownloadedVersion(RegistryKey& key, UpdateComponent component,
                            const ComponentRelease& release) {
    const UpdateComponentInfo& info = componentInfo(component);
    bool written = key.writeString(info.versionValue, release.version);
    if (info.buildValue != nullptr) {
        written = key.writeString(info.buildValue, release.build) && written;
    }
    // Both writes are attempted. There is no flush here; DoDownload flushes the key once after all
    // components.
    return written;
}

}  // namespace vantorell::engine
