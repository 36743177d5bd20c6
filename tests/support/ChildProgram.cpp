/*
 * Starts a program as a child process and collects what it writes to standard error. With
 * yieldsToTheTest, the test thread is held to its current processor at SCHED_FIFO priority 1, and
 * the child is held to that same processor at normal priority, so the test runs first whenever
 * both are ready. If the real-time policy cannot be set, the child is given SCHED_IDLE instead.
 * The destructor kills a child that is still running and then puts the test's scheduling and
 * processors back.
 */
#include "tests/support/ChildProgram.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace vantorell::test {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, Options options) {
    QStringList list;
    for (const std::string& a : arguments) {
        list << QString::fromStdString(a);
    }
    process_.setWorkingDirectory(QString::fromStdString(folder));
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Stays empty unless the test thread was held, and the child uses it only in that case.
    cpu_set_t one;
    CPU_ZERO(&one);
    bool childIdle = false;
    if (options.yieldsToTheTest) {
        cpu_set_t mine;
        const int cpu = ::sched_getcpu();
        // The full set in `mine` is kept so that the destructor can restore it.
        if (cpu >= 0 && ::sched_getaffinity(0, sizeof mine, &mine) == 0) {
            CPU_SET(cpu, &one);
            if (::sched_setaffinity(0, sizeof one, &one) == 0) {
                testProcessors_ = mine;
            }
        }
        EXPECT_TRUE(testProcessors_) << "the test thread could not be held to its processor";
    }
    if (testProcessors_) {
        sched_param before{};
        const int policy = ::sched_getscheduler(0);
        ::sched_getparam(0, &before);
        // Reset on fork: the child and any thread the test starts keep normal priority.
        const sched_param first{.sched_priority = 1};
        if (::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &first) == 0) {
            testScheduling_ = {policy, before};
        } else {
            // The test cannot be raised, so the child is lowered instead to keep the same
            // ordering.
            childIdle = true;
        }
    }
    // Runs in the child between fork and exec; only calls that are safe there.
    const bool held = testProcessors_.has_value();
    // Everything is captured by value, because the lambda runs in the child after fork.
    process_.setChildProcessModifier([options, one, held, childIdle] {
        if (options.fileSizeLimit) {
            // The soft and hard limits are equal, so the child cannot raise its own limit.
            const rlimit l{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &l);
        }
        if (held) {
            ::sched_setaffinity(0, sizeof one, &one);
            const sched_param none{};
            ::sched_setscheduler(0, childIdle ? SCHED_IDLE : SCHED_OTHER, &none);
        }
    });
    process_.start(QString::fromStdString(program), list);
    // When started_ is false, finish returns -1 without waiting.
    started_ = process_.waitForStarted(60000);
    EXPECT_TRUE(started_) << program << ": " << process_.errorString().toStdString();
}

ChildProgram::~ChildProgram() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(60000);
    }
    if (testScheduling_) {
        ::sched_setscheduler(0, testScheduling_->first, &testScheduling_->second);
    }
    if (testProcessors_) {
        ::sched_setaffinity(0, sizeof *testProcessors_, &*testProcessors_);
    }
}

// Only a running child is signalled, never a process id that is no longer the child's.
void ChildProgram::signal(int number) {
    if (process_.state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(process_.processId()), number);
    }
}

int ChildProgram::finish(std::chrono::milliseconds deadline) {
    if (!started_) {
        return -1;
    }
    // On timeout the child is killed, and its standard error is still kept for the report.
    if (!process_.waitForFinished(static_cast<int>(deadline.count()))) {
        ADD_FAILURE() << "the program did not end within the deadline";
        process_.kill();
        process_.waitForFinished(60000);
        error_ += process_.readAllStandardError().toStdString();
        return -1;
    }
    // For example, a child killed by SIGKILL (9) gives 137.
    error_ += process_.readAllStandardError().toStdString();
    // For a crash, QProcess keeps the signal's number as the exit code.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode()
                                                         : 128 + process_.exitCode();
}

std::string ChildProgram::standardError() {
    // Output is appended, so text read by finish or by earlier calls is kept.
    error_ += process_.readAllStandardError().toStdString();
    return error_;
}

}  // namespace vantorell::test
