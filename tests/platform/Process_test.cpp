/*
 * Tests for starting child programs. startAndWait runs an argument vector directly, with no shell,
 * in a given working folder, and returns a WaitResult holding the start error, whether the child
 * ended, its exit code and its pid. startDetached returns only the error number. Most children are
 * small scripts written into a temporary folder. Some of them block on a FIFO, so a test decides
 * when they end and can check that the Qt event loop keeps running during the wait and that a quit
 * request cuts the wait short.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "platform/CommandLine.h"
#include "platform/eventloop/ProcessWait.h"
#include "tests/support/CpuTime.h"
#include "tests/support/FifoReader.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::readFifo;
using test::TempFolder;
using Args = std::vector<std::string>;

// The mode 0755 lets exec run the file through its "#!" line. A file written without this chmod
// cannot be run, which the EACCES case below relies on.
std::string writeScript(const TempFolder& folder, const std::string& name,
                        const std::string& body) {
    const std::string path = folder.write(name, body);
    ::chmod(path.c_str(), 0755);
    return path;
}

// A child that waits until the test writes "go" into the FIFO, for at most 20 seconds.
// It opens the FIFO for reading and writing, so neither side blocks in open.
std::string waitingScript(const TempFolder& folder, std::string& fifo) {
    // The FIFO path is handed back through `fifo` and reaches the script as "$1". Exit code 3
    // means the read timed out and 4 means a line other than "go" arrived, so a failing exitCode
    // shows which way the child failed.
    fifo = folder.file("go");
    ::mkfifo(fifo.c_str(), 0600);
    return writeScript(folder, "wait.sh",
                       "#!/bin/bash\nexec 3<>\"$1\"\nread -t 20 -u 3 line || exit 3\n"
                       "[ \"$line\" = go ] || exit 4\n");
}

// Opens the FIFO and writes "go"; the descriptor must stay open until the child has read.
int release(const std::string& fifo) {
    // Opening with O_RDWR keeps open from blocking until a reader appears. O_CLOEXEC keeps later
    // children from inheriting the descriptor. The caller must close the returned fd.
    const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::write(fd, "go\n", 3), 3);
    return fd;
}

// Every case must fail before the child runs, with ended false and the same errno from both kinds
// of start. The third case names an existing program, but the working folder is missing, so the
// failure is still ENOENT. An empty argument vector also gives ENOENT.
TEST(ProcessTest, FailedStartsReturnTheErrorNumberAtOnce) {
    TempFolder dir;
    const std::string notExecutable = dir.write("plain.txt", "text");
    struct Case {
        Args arguments;
        std::string folder;
        int error;
    } cases[] = {
        {{dir.file("missing")}, "", ENOENT},
        {{"vantorell-no-such-program"}, "", ENOENT},
        {{"true"}, dir.file("no-such-folder"), ENOENT},
        {{notExecutable}, "", EACCES},
        {{}, "", ENOENT},
    };
    for (const Case& c : cases) {
        const WaitResult r = startAndWait(c.arguments, c.folder);
        EXPECT_EQ(r.startError, c.error) << (c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(startDetached(c.arguments, c.folder), c.error);
    }
    // An argument with an embedded NUL cannot be passed to exec as a C string, so it raises
    // invalid_argument instead of returning an error number.
    EXPECT_THROW(startAndWait({"true", std::string("a\0b", 3)}, ""), std::invalid_argument);
}

// The script records its working folder and each argument in brackets, then exits with 7. The
// arguments hold blanks, "#", "%", quotes, an empty string, a backslash, "$HOME" and "*". Any
// shell in between would expand or split them, so exact output shows they arrived verbatim.
TEST(ProcessTest, ArgumentsArriveIntactWithoutAShell) {
    TempFolder dir;
    const std::string out = dir.file("args.txt");
    const std::string script = writeScript(
        dir, "args.sh",
        "#!/bin/sh\npwd > \"" + out +
            "\"\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"" + out + "\"\nexit 7\n");
    const Args arguments = {script, "a b",         "#x",    "%PATH%", "say \"hi\"",
                            "",     "back\\slash", "$HOME", "*"};
    const WaitResult r = startAndWait(arguments, dir.path());
    EXPECT_EQ(r.startError, 0);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 7);
    // pwd prints the folder without the trailing "/" that dir.path() carries.
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    EXPECT_EQ(dir.read("args.txt"), folder +
                                        "\n[a b]\n[#x]\n[%PATH%]\n[say \"hi\"]\n[]\n"
                                        "[back\\slash]\n[$HOME]\n[*]\n");

    // The same through a command-line text, with the program name taken through the table.
    std::filesystem::copy_file(script, dir.file("tqmx01"));
    // The line uses the ".exe" name, but only the copy "tqmx01" exists, and exit code 7 comes only
    // from that script. In the line, \" inside quotes becomes a literal quote, and the quoted part
    // after -f joins with it into one argument.
    const std::string line = "\"" + dir.path() + "tqmx01.exe\" -BK7#LmmP -f\"" + dir.path() +
                             "a b#%.bec\" \"say \\\"hi\\\"\"";
    EXPECT_EQ(startAndWait(commandLineArguments(line), dir.path()).exitCode, 7);
    EXPECT_EQ(dir.read("args.txt"),
              folder + "\n[-BK7#LmmP]\n[-f" + dir.path() + "a b#%.bec]\n[say \"hi\"]\n");
}

// If the wait blocked the event loop, the release below would never run. The child would then end
// only after its 20-second timeout, with exit code 3.
TEST(ProcessTest, EventsRunDuringTheWait) {
    TempFolder dir;
    std::string fifo;
    const std::string script = waitingScript(dir, fifo);
    bool timerRan = false;
    bool postedRan = false;
    int writer = -1;
    QObject receiver;
    // The child ends only once a timer and then a posted event have run inside the wait.
    QTimer::singleShot(10, [&] {
        timerRan = true;
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                postedRan = true;
                writer = release(fifo);
            },
            Qt::QueuedConnection);
    });
    const WaitResult r = startAndWait({script, fifo}, "");
    ::close(writer);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(postedRan);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(ProcessTest, WaitingDoesNotSpin) {
    const double cpuBefore = test::processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const WaitResult r = startAndWait({"sleep", "1"}, "");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    const double cpu = test::processCpuSeconds() - cpuBefore;
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_GE(wall.count(), 0.9);
    // For example, a wait of 1.0 s may use at most 0.05 s of CPU. A loop that polls without
    // sleeping would come close to 1.0.
    EXPECT_LT(cpu / wall.count(), 0.05) << cpu << " s of CPU in " << wall.count() << " s";
}

// The outer timer starts the wait from inside QCoreApplication::exec, and the inner timer quits 20
// ms later. The wait then returns with ended false but a valid pid, so the test itself must
// release the child and reap it with waitpid.
TEST(ProcessTest, AQuitRequestEndsTheWaitAndLeavesTheChildRunning) {
    TempFolder dir;
    std::string fifo;
    const std::string script = waitingScript(dir, fifo);
    WaitResult r;
    bool waitReturned = false;
    // As in the designer: the wait runs inside the application's event loop, and a quit
    // request arrives while it waits.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [] { QCoreApplication::quit(); });
        r = startAndWait({script, fifo}, "");
        waitReturned = true;
    });
    QCoreApplication::exec();
    ASSERT_TRUE(waitReturned);
    EXPECT_EQ(r.startError, 0);
    EXPECT_FALSE(r.ended);
    ASSERT_GT(r.pid, 0);
    // kill with signal 0 only checks that the pid still exists.
    EXPECT_EQ(::kill(r.pid, 0), 0) << "the child should still run";

    const int writer = release(fifo);
    int status = -1;
    EXPECT_EQ(::waitpid(r.pid, &status, 0), r.pid);
    ::close(writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Once the application loop has ended, waits work as before.
    EXPECT_TRUE(startAndWait({"true"}, "").ended);
}

// The reader is opened non-blocking before the start, because the script's redirection to the FIFO
// blocks until a reader exists. A return of 0 means only that the start succeeded. The FIFO output
// shows that the child ran in the given folder with its arguments intact.
TEST(ProcessTest, DetachedStartDoesNotWait) {
    TempFolder dir;
    std::string fifo = dir.file("out");
    ::mkfifo(fifo.c_str(), 0600);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string script =
        writeScript(dir, "detached.sh",
                    "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"" +
                        fifo + "\"\n");
    EXPECT_EQ(startDetached({script, "a b", "#%"}, dir.path()), 0);
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    EXPECT_EQ(readFifo(reader), folder + "\n[a b]\n[#%]\n");
    ::close(reader);
}

}  // namespace
}  // namespace vantorell
