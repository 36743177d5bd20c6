/*
 * Tests waitForMessages and waitForMessagesUntil, which handle Qt events while they wait for a
 * condition, a deadline or a quit request. Events come from QTimer::singleShot callbacks that set
 * captured state, move the deadline or quit the application. Each test checks the result together
 * with the time measured on steady_clock.
 */
#include "platform/eventloop/EventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace vantorell {
namespace {

using namespace std::chrono_literals;

TEST(EventLoop, WaitEndsWhenAnEventMakesItsConditionTrue) {
    bool flag = false;
    // The timer can only fire while the wait handles events; staying under 4000 ms shows the wait
    // ended on the flag and not at its 5000 ms limit.
    QTimer::singleShot(10, [&] { flag = true; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitForMessages([&] { return flag; }, 5000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4000ms);
}

TEST(EventLoop, WaitGivesUpAtItsDeadline) {
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waitForMessages(
        [&] {
            ++asked;
            return false;
        },
        50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    // Asked at the start, when the loop went idle and at the end: no spinning.
    EXPECT_LT(asked, 20);
}

TEST(EventLoop, ConditionAlreadyTrueReturnsAtOnce) {
    // With a zero timeout the wait just returns the condition's current value.
    EXPECT_TRUE(waitForMessages([] { return true; }, 0ms));
    EXPECT_FALSE(waitForMessages([] { return false; }, 0ms));
}

TEST(EventLoop, AMovedDeadlineIsWaitedForAndAQuitRequestIsToldApart) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // The deadline is moved by the timer after 30 ms to about 30 + 80 = 110 ms, so ending before
    // 110 ms would mean the wait kept the first deadline.
    auto deadline = start + 50ms;
    // Progress that comes before the deadline moves it.
    QTimer::singleShot(30, [&] { deadline = Clock::now() + 80ms; });
    EXPECT_EQ(waitForMessagesUntil([] { return false; }, deadline), WaitEnd::Deadline);
    EXPECT_GE(Clock::now() - start, 110ms);

    WaitEnd end = WaitEnd::Done;
    // The wait runs inside a callback so that it runs within exec(), and the quit 20 ms later ends
    // it with WaitEnd::Quit long before its 10 s deadline.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [] { QCoreApplication::quit(); });
        end = waitForMessagesUntil([] { return false; }, Clock::now() + 10s);
    });
    QCoreApplication::exec();
    EXPECT_EQ(end, WaitEnd::Quit);
    EXPECT_LT(Clock::now() - start, 5s);
}

}  // namespace
}  // namespace vantorell
