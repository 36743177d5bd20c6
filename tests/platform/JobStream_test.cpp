#include "platform/JobStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace vantorell {
namespace {

// Jobs made on workers and jobs the caller made are taken in the order handed over, each
// once, with never more than the window out, with or without threads.
TEST(JobStreamTest, JobsAreTakenInTheirOrderWithinTheWindow) {
    for (const int threads : {0, 1, 4}) {
        SCOPED_TRACE(threads);
        constexpr int kJobs = 300;
        constexpr int kWindow = 5;
        std::vector<int> made(kJobs, -1);
        std::vector<int> order;
        std::atomic<int> handedOver{0};
        int furthestOut = 0;
        {
            JobStream jobs(threads, kWindow);
            for (int job = 0; job < kJobs; ++job) {
                JobStream::Make make = [&made, job] { made[static_cast<std::size_t>(job)] = job; };
                if (job % 7 == 0) {
                    make();  // made by the caller
                    make = nullptr;
                }
                jobs.push(std::move(make), [&, job] {
                    EXPECT_EQ(made[static_cast<std::size_t>(job)], job);
                    furthestOut = std::max(furthestOut, handedOver.load() - job);
                    order.push_back(job);
                });
                ++handedOver;
            }
            jobs.drain();
            EXPECT_TRUE(jobs.empty());
        }
        ASSERT_EQ(order.size(), static_cast<std::size_t>(kJobs));
        for (int i = 0; i < kJobs; ++i) {
            EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
        }
        EXPECT_LE(furthestOut, kWindow);
    }
}

// A job that fails reaches the caller when it is taken, after the jobs before it; a stream
// abandoned with jobs out stops without making them all.
TEST(JobStreamTest, AFailureComesWhenItsJobIsTaken) {
    std::vector<int> order;
    JobStream jobs(3, 100);
    for (int job = 0; job < 10; ++job) {
        jobs.push(
            [job] {
                if (job == 4) {
                    throw std::runtime_error("job 4");
                }
            },
            [&order, job] { order.push_back(job); });
    }
    EXPECT_THROW(jobs.drain(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace vantorell
