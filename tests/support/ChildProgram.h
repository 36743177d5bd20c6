#pragma once
// A program a test starts as a process of its own, in a folder of the test's, with the
// test's environment; it may be signalled while it runs. Every wait has a deadline.

#include <sched.h>
#include <sys/resource.h>

#include <QProcess>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorell::test {

class ChildProgram {
public:
    struct Options {
        // The child's limit on the size of the files it writes, in bytes (RLIMIT_FSIZE, as
        // "ulimit -f" sets it).
        std::optional<rlim_t> fileSizeLimit;
        // The child runs only while the test's thread waits: both are held to the processor
        // the test runs on, and the test's thread takes real-time priority there while the
        // child lives (where that is not permitted, the child takes idle priority instead,
        // which a saturated machine may starve). A test that waits for a moment in the middle
        // of a run (a partly written file) then acts on it before the child goes on, however
        // fast the child is and however busy the machine.
        bool yieldsToTheTest = false;
    };

    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder, Options options);
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder)
        : ChildProgram(program, arguments, folder, Options{}) {}
    ~ChildProgram();  // kills a child that is still running; gives the test its processors back
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return started_; }
    void signal(int number);

    // Waits for the end: the exit status, 128 + the number of the signal that ended it, or
    // -1 when it did not end within the deadline (it is then killed and the test fails).
    int finish(std::chrono::milliseconds deadline = std::chrono::seconds(60));
    // What the child wrote to its standard error; complete once finish() returned.
    std::string standardError();

private:
    QProcess process_;
    // The test thread's processors and scheduling, while it is held to one processor.
    std::optional<cpu_set_t> testProcessors_;
    std::optional<std::pair<int, sched_param>> testScheduling_;
    bool started_ = false;
    std::string error_;
};

}  // namespace vantorell::test
