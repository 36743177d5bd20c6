#pragma once
// A user without the test's rights, so that a test can show what a program does with folders
// it cannot write. Root ignores file modes: a test that runs as root (as CI does) runs the
// program as "nobody" through setpriv, and gives that user the folders it is to own. Any
// other user runs the program as itself, and the modes the test sets hold for it.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace vantorell::test {

class UnprivilegedUser {
public:
    UnprivilegedUser();

    // True when the programs run as another user than the test.
    bool isOtherUser() const { return other_; }

    // The command line that runs `program` with `arguments` as the user, with `variables` set
    // only for it (a library to preload does not reach the tools that switch the user).
    std::vector<std::string> command(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::map<std::string, std::string>& variables) const;

    // Runs the command() line in `folder` and waits for its end, within a deadline. The
    // program gets the test's environment without the user's folders (HOME and the XDG
    // folders) and a library to preload: `variables` name those it is to have. Returns the
    // exit status, or -1 when it did not end in time (it is killed then); `output` gets what
    // it wrote to its standard output and error.
    int run(const std::string& program, const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& variables, const std::string& folder,
            std::string& output) const;

    // Makes the folder and everything below it the user's own.
    void own(const std::string& path) const;
    // Lets the user reach and read what lies below the folder, but write nothing there: the
    // folders lose their write bits. allowWrites() gives the test's own user its rights back,
    // so that the test can remove what it made.
    void denyWrites(const std::string& path) const;
    void allowWrites(const std::string& path) const;

private:
    bool other_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

}  // namespace vantorell::test
