/*
 * Hands pieces and lent bytes to one lazily started thread through queue_. run pops each item in
 * order, consumes it outside the lock, counts it in consumed_, returns a piece's buffer to spare_
 * and wakes the writer on room_. Tickets taken from handed_ let waitConsumed wait for one item,
 * and finish waits for an empty queue. The first consumer exception is kept in failure_ and raised
 * by every later wait.
 */
#include "platform/PieceWorker.h"

#include <system_error>
#include <utility>

namespace vantorell {

PieceWorker::~PieceWorker() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set under the lock so the worker cannot miss it between its check and its
        // wait; pieces still queued are then left unconsumed.
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void PieceWorker::handOver(std::vector<char>& piece, std::size_t used, Consume consume) {
    if (!startThread()) {
        // No thread to be had: this piece is consumed here, and the next one tries again.
        consume(std::string_view(piece.data(), used));
        return;
    }
    const std::size_t size = piece.size();
    std::vector<char> next;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitForRoom(lock);
        queue_.push_back(Piece{std::move(piece), used, std::move(consume), nullptr});
        ++handed_;
        if (!spare_.empty()) {
            next = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    work_.notify_one();
    // Only the first few pieces allocate: after them the buffers go round.
    next.resize(size);
    piece = std::move(next);
}

std::uint64_t PieceWorker::lend(std::function<void()> consume) {
    if (!startThread()) {
        consume();
        const std::lock_guard<std::mutex> lock(mutex_);
        // Without a thread, handed_ and consumed_ move together, so the returned ticket is already
        // consumed and waitConsumed returns at once.
        return consumed_ = ++handed_;
    }
    std::uint64_t ticket = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        queue_.push_back(Piece{std::vector<char>(), 0, nullptr, std::move(consume)});
        ticket = ++handed_;
    }
    work_.notify_one();
    return ticket;
}

bool PieceWorker::startThread() {
    if (!thread_.joinable()) {
        try {
            thread_ = WorkerThread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    return true;
}

void PieceWorker::waitForRoom(std::unique_lock<std::mutex>& lock) {
    room_.wait(lock, [this] {
        // The piece the worker holds counts against the limit: while one is being consumed, only
        // two may wait in queue_.
        return failure_ || queue_.size() + (consuming_ ? 1 : 0) < kPiecesInFlight;
    });
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void PieceWorker::waitConsumed(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [&] { return failure_ || consumed_ >= ticket; });
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void PieceWorker::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return failure_ || (queue_.empty() && !consuming_); });
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void PieceWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Piece piece = std::move(queue_.front());
        queue_.pop_front();
        consuming_ = true;
        lock.unlock();

        std::exception_ptr failure;
        try {
            if (piece.lent) {
                piece.lent();
            } else {
                piece.consume(std::string_view(piece.bytes.data(), piece.used));
            }
        } catch (...) {
            failure = std::current_exception();
        }

        lock.lock();
        consuming_ = false;
        ++consumed_;
        if (!piece.lent) {
            spare_.push_back(std::move(piece.bytes));
        }
        if (failure && !failure_) {
            // The pieces after a failed one are of no use: the output is lost already.
            failure_ = failure;
            for (Piece& dropped : queue_) {
                if (!dropped.lent) {
                    spare_.push_back(std::move(dropped.bytes));
                }
            }
            // Dropped pieces count as consumed, which keeps consumed_ in step with handed_; the
            // waits themselves return as soon as failure_ is set.
            consumed_ += queue_.size();
            queue_.clear();
        }
        // Signalled after each piece, so the writer's waits for room, for a ticket or for the end
        // recheck their predicates.
        room_.notify_one();
    }
}

}  // namespace vantorell
