#pragma once
// Jobs handed over one at a time as the calling thread comes upon them, made on worker
// threads and taken back on the calling thread in the order they were handed over. Where
// the jobs are known in number from the start, OrderedJobs.h does the same. The
// model reader hands over the values of each dimension of a measure, to be converted and
// shared out while it reads on, and stores what each job made for the categories in order.
//
// At most `window` jobs are out (handed over and not yet taken), which bounds what waits in
// memory: handing over one more first takes the oldest, waiting for it to be made. A job may
// also be made by the caller before it is handed over; it is then only taken in its turn.
// Without threads (none asked for, or none the system could start) every job is made on the
// calling thread as it is handed over.
//
// Synchronisation: every field below mutex_ is read and written under it only. A worker makes
// a job outside the lock: the job stays in jobs_, whose other elements may come and go
// meanwhile without moving it (a deque keeps its elements in place at both ends), and only
// the calling thread removes it, once it is marked made under the lock.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/WorkerThread.h"

namespace vantorell {

class JobStream {
public:
    // Made on a worker thread; it may raise, and the caller then gets the exception when the
    // job is taken.
    using Make = std::function<void()>;
    // Taken on the calling thread, in order.
    using Take = std::function<void()>;

    // Starts up to `threads` threads with the first job they are needed for.
    JobStream(int threads, int window);
    // Stops the threads and waits for them: a job being made is finished, later ones are
    // dropped (the caller is abandoning its work).
    ~JobStream();
    JobStream(const JobStream&) = delete;
    JobStream& operator=(const JobStream&) = delete;

    // Hands a job over; an empty `make` tells that the caller made it already. Raises the
    // failure of a job it takes to make room.
    void push(Make make, Take take);

    // Takes every job handed over, in order; raises the failure of the first that failed.
    void drain();

    bool empty() const { return jobs_.empty(); }

private:
    struct Job {
        Make make;
        Take take;
        bool made = false;
        std::exception_ptr failure;
    };

    void work();
    void takeOldest();
    void stop();

    const int threads_;
    const std::size_t window_;
    std::vector<WorkerThread> workers_;  // started and joined by the calling thread only

    std::mutex mutex_;
    std::condition_variable startable_;   // workers wait for a job to make or for the stop
    std::condition_variable madeSignal_;  // the calling thread waits for the oldest job
    std::deque<Job> jobs_;                // out: handed over, not yet taken
    std::uint64_t taken_ = 0;             // jobs taken so far: jobs_[0] is job number taken_
    std::uint64_t started_ = 0;           // the next job a worker looks at
    bool stopping_ = false;
};

}  // namespace vantorell
