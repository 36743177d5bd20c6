/*
 * Jobs enter through push, which first takes the oldest while the window is full and starts one
 * more worker per job until threads_ are running. Workers claim jobs in hand-over order through
 * started_ and make them outside the lock. takeOldest waits for the front job to be made, then
 * raises its failure or runs its take on the calling thread.
 */
#include "platform/JobStream.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace vantorell {

// A negative thread count means no threads. A window below 1 becomes 1, so push always makes room
// by taking the oldest job first.
JobStream::JobStream(int threads, int window)
    : threads_(std::max(threads, 0)), window_(static_cast<std::size_t>(std::max(window, 1))) {}

JobStream::~JobStream() {
    stop();
}

void JobStream::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    startable_.notify_all();
    workers_.clear();
}

void JobStream::push(Make make, Take take) {
    while (jobs_.size() >= window_) {
        takeOldest();
    }
    const bool here = !make;
    if (!here && workers_.size() < static_cast<std::size_t>(threads_)) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those started make the jobs, or the caller does.
        }
    }
    // With no worker running, the job is made here and queued as already made, so it still waits
    // its turn to be taken.
    if (!here && workers_.empty()) {
        make();
        make = nullptr;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Job& job = jobs_.emplace_back();
        job.make = std::move(make);
        job.take = std::move(take);
        job.made = !job.make;
    }
    if (!here) {
        startable_.notify_one();
    }
}

void JobStream::drain() {
    while (!jobs_.empty()) {
        takeOldest();
    }
}

void JobStream::takeOldest() {
    Take take;
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        madeSignal_.wait(lock, [this] { return jobs_.front().made; });
        take = std::move(jobs_.front().take);
        failure = jobs_.front().failure;
        jobs_.pop_front();
        ++taken_;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    take();
}

void JobStream::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Jobs the caller made may have been taken before a worker looked at them.
        startable_.wait(lock, [this] {
            return stopping_ || std::max(started_, taken_) < taken_ + jobs_.size();
        });
        if (stopping_) {
            return;
        }
        // Skips jobs taken before any worker reached them. With taken_ 5, started_ 3 and two jobs
        // out, started_ becomes 5 and jobs_[0], which is job 5, is claimed.
        started_ = std::max(started_, taken_);
        Job& job = jobs_[static_cast<std::size_t>(started_ - taken_)];
        ++started_;
        if (job.made) {
            continue;  // the caller made it
        }
        lock.unlock();
        std::exception_ptr failure;
        try {
            job.make();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        job.made = true;
        job.failure = failure;
        madeSignal_.notify_one();
    }
}

}  // namespace vantorell
