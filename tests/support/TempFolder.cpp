/*
 * Makes a uniquely named folder under the system temporary folder, writes and reads files below it
 * and removes it whole on destruction; free helpers build source-tree paths and read permission
 * bits.
 */
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantorell::test {

TempFolder::TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "vantorell-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in templ's own buffer, so templ then holds the name of the
    // created folder.
    if (::mkdtemp(templ.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = templ + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string full = path_ + name;
    // Writing "a/b.txt" first creates the folder "a" below path_.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + full);
    }
    return full;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string sourcePath(const std::string& relative) {
    return std::string(VANTORELL_SOURCE_DIR) + "/" + relative;
}

unsigned permissionBits(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

}  // namespace vantorell::test
