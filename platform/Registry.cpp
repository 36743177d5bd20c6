/*
 * Reads and writes registry keys kept in two hive files: one for the current user, in the user's
 * program config folder, and one for the machine, in the program's folder. Registry maps a hive to
 * its file and opens or creates a key. It hands out a RegistryKey that carries the file, its mode,
 * the key path and a copy of the key's values. Reads are answered from that copy, while each write
 * reads the whole hive file again, changes one value and writes the file back.
 */
#include "platform/Registry.h"

#include "platform/RegistryHive.h"
#include "platform/UserFolders.h"

namespace vantorell {
namespace {

// The current user's hive may hold a password.
unsigned hiveMode(RegistryHive hive) {
    return hive == RegistryHive::CurrentUser ? 0600 : 0644;
}

// The hive's content when `path` is a key path and the hive can be read.
std::optional<HiveContent> hiveFor(const std::string& file, const std::string& path) {
    return registryPathKeys(path) ? readHiveFile(file) : std::nullopt;
}

}  // namespace

Registry::Registry(std::string currentUserFile, std::string localMachineFile)
    : currentUserFile_(std::move(currentUserFile)),
      localMachineFile_(std::move(localMachineFile)) {}

Registry Registry::forProgramFolder(const std::string& programFolder) {
    const std::string config = userProgramConfigFolder();
    // Without a config folder, the current-user file is left empty rather than built from a
    // relative path.
    return Registry(config.empty() ? std::string() : config + "current-user.hive",
                    programFolder + "local-machine.hive");
}

const std::string& Registry::hiveFile(RegistryHive hive) const {
    return hive == RegistryHive::CurrentUser ? currentUserFile_ : localMachineFile_;
}

std::optional<RegistryKey> Registry::openKey(RegistryHive hive, const std::string& path) const {
    auto content = hiveFor(hiveFile(hive), path);
    HiveKey* key = content ? content->find(path) : nullptr;
    if (key == nullptr) {
        return std::nullopt;
    }
    // Opened keys are read-only: writable is false, so writeString refuses them.
    return RegistryKey(hiveFile(hive), hiveMode(hive), path, false, key->values);
}

std::optional<RegistryKey> Registry::createKey(RegistryHive hive, const std::string& path) const {
    auto content = hiveFor(hiveFile(hive), path);
    if (!content) {
        return std::nullopt;
    }
    if (HiveKey* key = content->find(path)) {
        return RegistryKey(hiveFile(hive), hiveMode(hive), path, true, key->values);
    }
    // A missing key is added and the hive is written at once, so the key exists even if no value
    // is ever written; a failed write yields no key.
    content->create(path);
    if (!writeHiveFile(hiveFile(hive), *content, hiveMode(hive))) {
        return std::nullopt;
    }
    return RegistryKey(hiveFile(hive), hiveMode(hive), path, true, {});
}

std::optional<std::string> RegistryKey::readString(const std::string& name,
                                                   std::size_t bufferSize) const {
    for (const auto& [valueName, value] : values_) {
        if (sameRegistryName(valueName, name)) {
            // Room for a terminating NUL is required: with bufferSize 6, "hello" (5 + 1) is
            // returned, but "hello!" (6 + 1) is not.
            if (value.size() + 1 > bufferSize) {
                return std::nullopt;
            }
            return value;
        }
    }
    return std::nullopt;
}

bool RegistryKey::writeString(const std::string& name, const std::string& value) {
    if (!writable_ || value.find('\0') != std::string::npos) {
        return false;
    }
    // Another program may have written the hive since the key was opened: its values stay.
    auto content = readHiveFile(file_);
    if (!content) {
        return false;
    }
    HiveKey& key = content->create(path_);
    bool replaced = false;
    for (auto& [valueName, stored] : key.values) {
        if (sameRegistryName(valueName, name)) {
            stored = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        key.values.emplace_back(name, value);
    }
    if (!writeHiveFile(file_, *content, mode_)) {
        return false;
    }
    // The cached values change only after the file was written, so a failed write leaves the key
    // as it was.
    values_ = key.values;
    return true;
}

}  // namespace vantorell
