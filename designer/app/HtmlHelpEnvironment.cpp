/*
 * Gathers what the designer finds about its help environment at start and writes the diagnostics
 * report. nulHelpEnvironmentInit fills a HelpEnvironment in a fixed order: the program's path
 * parts, the diagnostics folder, the debug switch, then the help control's and the browser
 * component's version texts with their release names. Only after all of that does it call
 * nulHelpDebugReport. The report deletes any earlier file and, with flgDebug on, hands each line
 * to nulHelpDebugLine. strDebugFolder has to be set before any line is written, because
 * strDebugFile is built from it.
 */
#include "designer/app/HtmlHelpEnvironment.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/AsciiCase.h"
#include "designer/app/HtmlHelpVersions.h"
#include "platform/DateTimeText.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/SystemLocale.h"
#include "platform/UserFolders.h"

namespace vantorell {
namespace {

// Registry key under LocalMachine whose default value, read with an empty value name, holds the
// path of the help control's file.
constexpr const char* kHelpControlKey =
    "Software\\Classes\\CLSID\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32";
constexpr std::size_t kPathBufferSize = 4096;
constexpr const char* kBrowserComponent = "Shdocvw.dll";
// A file with this name in the program's folder switches the diagnostics on, just as "/debug" or
// "-debug" among the arguments does.
constexpr const char* kDebugSwitchFile = "debug.debug";
// Width of a rule line: the text "-" or "=" alone is written as 80 copies of that character.
constexpr std::size_t kRuleLength = 80;

// Parent folder with its trailing slashes removed: "/opt/v/prog" gives "/opt/v". For "/prog" the
// parent is "/", which strips to the empty text.
std::string folderOf(const std::string& path) {
    return strTrailingCharsStrip(std::filesystem::path(path).parent_path().string(), '/');
}

// Keeps only the low 16 bits as four upper-case hex digits: 4660 gives "0x1234" and 0x12345 gives
// "0x2345". The eight-byte buffer holds "0x", four digits and the terminator.
std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFF);
    return text;
}

// Makes a report line "!label<TAB>value". nulHelpDebugLine drops the leading "!", so these lines
// get no time stamp.
std::string item(const char* label, const std::string& value) {
    return std::string("!") + label + "\t" + value;
}

}  // namespace

bool flgHelpDebugSwitch(const std::string& argument) {
    return sameAsciiText(argument, "/debug") || sameAsciiText(argument, "-debug");
}

// keep is the last position whose character is not c. An empty text, or one made only of c, gives
// the empty text; "a//" gives "a".
std::string strTrailingCharsStrip(const std::string& text, char c) {
    const std::size_t keep = text.find_last_not_of(c);
    return keep == std::string::npos ? std::string() : text.substr(0, keep + 1);
}

std::string strCharRepeat(char c, std::size_t count) {
    return std::string(count, c);
}

std::string strYesNo(bool flag) {
    return flag ? "YES" : "NO";
}

// When temp_directory_path fails, or names a folder that does not exist, the folder falls back to
// "/tmp". Trailing slashes are stripped in both cases.
std::string strTempFolderGet() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    const std::string folder = ec ? std::string() : temp.string();
    return strTrailingCharsStrip(directoryExists(folder) ? folder : std::string("/tmp"), '/');
}

std::string strSystemFolderGet() {
    return "/usr/lib";
}

bool flgFolderWritable(const std::string& folder) {
    // A probe of a name of its own: a fixed name would empty a file the user keeps by it.
    return folderTakesFiles(folder);
}

// version is always overwritten: it gets all-zero parts when the file is missing or no version can
// be read. An empty path fails fileExists and so gives empty text.
std::string strFileVersionGet(const std::string& file, FileVersionNumber& version) {
    const std::optional<FileVersionNumber> read =
        fileExists(file) ? fileVersionRead(file) : std::nullopt;
    version = read.value_or(FileVersionNumber{});
    return read ? strFileVersionText(*read) : std::string();
}

std::string strHelpControlPathGet(const Registry& registry) {
    const auto key = registry.openKey(RegistryHive::LocalMachine, kHelpControlKey);
    // A missing key, a missing value or a missing file all end in the empty path.
    const auto file = key ? key->readString("", kPathBufferSize) : std::nullopt;
    return file && fileExists(*file) ? *file : std::string();
}

std::string strBrowserVersionGet(const std::string& systemFolder) {
    FileVersionNumber version;
    std::string text = strFileVersionGet(systemFolder + "/" + kBrowserComponent, version);
    // The early builds kept their build number in the release part.
    if (!text.empty() && version.major == 4 && version.minor <= 70 && version.release == 0) {
        version.release = version.build;
        version.build = 0;
        text = strFileVersionText(version);
    }
    return text;
}

void nulHelpDebugLine(const HelpEnvironment& environment, const std::string& text) {
    std::string line;
    // Only the exact texts "-" and "=" become rules; the empty text falls through to the
    // time-stamped branch.
    if (text == "-" || text == "=") {
        line = strCharRepeat(text[0], kRuleLength);
    } else if (!text.empty() && (text[0] == '!' || text[0] == '-' || text[0] == '=')) {
        line = text.substr(1);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        line = longTimeText(local) + "   " + text;
    }
    // Lines end in CR LF and are written in binary append mode. The file is opened and closed for
    // every line, so a failed open loses only that line.
    line += "\r\n";
    std::FILE* f = std::fopen(environment.strDebugFile().c_str(), "ab");
    if (f == nullptr) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

void nulHelpDebugReport(const HelpEnvironment& environment) {
    // The deletion happens even with the diagnostics off, so a report from an earlier run never
    // stays behind.
    deleteFile(environment.strDebugFile());
    if (!environment.flgDebug) {
        return;
    }
    const std::uint16_t locale = localeIdForName(userNumberLocaleName());
    const std::string lines[] = {
        item("Filename:", environment.strDebugFile()),
        item("Date:", currentShortDateLongTimeText()),
        item("SysLocale.DefaultLCID:", hex4(locale)),
        item("SysLocale.PriLangID:", hex4(primaryLanguageId(locale))),
        item("SysLocale.SubLangID:", hex4(subLanguageId(locale))),
        item("DecimalSeparator:", userDecimalSeparator()),
        "-",
        item("EXE Path =", environment.strModuleFileName),
        item("_RunDir =", environment.strRunFolder),
        item("_ModuleName =", environment.strModuleName),
        item("_ModuleDir =", environment.strModuleFolder),
        "-",
        item("_hhInstalled =", strYesNo(environment.flgHelpInstalled)),
        item("_hhVerStr =", environment.strHelpVersion),
        item("_hhFriendlyVerStr =", environment.strHelpFriendlyVersion),
        "-",
        item("_ieInstalled =", strYesNo(environment.flgBrowserInstalled)),
        item("_ieVerStr =", environment.strBrowserVersion),
        item("_ieFriendlyVerStr =", environment.strBrowserFriendlyVersion),
        "=",
    };
    // Lines are appended in the array's order, each one through its own open and close of the
    // file.
    for (const std::string& line : lines) {
        nulHelpDebugLine(environment, line);
    }
}

HelpEnvironment nulHelpEnvironmentInit(const std::string& modulePath,
                                       const std::vector<std::string>& arguments,
                                       const Registry& registry, const std::string& systemFolder) {
    HelpEnvironment e;
    e.strModuleFileName = modulePath;
    e.strModuleFolder = folderOf(modulePath);
    e.strModuleName = std::filesystem::path(modulePath).filename().string();
    e.strRunFolder = e.strModuleFolder;

    // Diagnostics go beside the program when a file can be made there; otherwise they go to the
    // temporary folder.
    e.strDebugFolder =
        flgFolderWritable(e.strModuleFolder) ? e.strModuleFolder : strTempFolderGet();
    e.flgDebug = fileExists(e.strModuleFolder + "/" + kDebugSwitchFile);
    // Any one argument can switch the diagnostics on, and once on they stay on.
    for (const std::string& argument : arguments) {
        e.flgDebug = e.flgDebug || flgHelpDebugSwitch(argument);
    }

    FileVersionNumber version;
    // An unregistered or missing control gives an empty path, then empty version text, so
    // flgHelpInstalled becomes false and the friendly name is empty.
    e.strHelpVersion = strFileVersionGet(strHelpControlPathGet(registry), version);
    e.flgHelpInstalled = !e.strHelpVersion.empty();
    e.strHelpFriendlyVersion = strHelpFriendlyVersionGet(e.strHelpVersion);

    e.strBrowserVersion = strBrowserVersionGet(systemFolder);
    e.flgBrowserInstalled = !e.strBrowserVersion.empty();
    e.strBrowserFriendlyVersion = strBrowserFriendlyVersionGet(e.strBrowserVersion);

    // Written last, so that every field the report prints has already been filled in.
    nulHelpDebugReport(e);
    return e;
}

}  // namespace vantorell
