// Throughput of sending a large buffer through a connected pair of the socket component on
// 127.0.0.1 (both ends event-driven on one thread), beside a plain blocking POSIX socket
// pair on 127.0.0.1 in the same run (one thread sending, one receiving): "posix_ratio" is
// the component's throughput as a share of the plain pair's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/BenchSupport.h"
#include "bench/ComponentPair.h"
#include "bench/CopyAnchor.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/RandomBytes.h"
#include "transport/WSocket/CustomWSocket.h"

namespace bench = vantorell::bench;
using namespace vantorell::transport;

namespace {

// Bytes sent per transfer, chosen by bench::sized: 32LL << 20 = 33,554,432 bytes in a full run,
// 64LL << 10 = 65,536 bytes in a smoke run.
long long transferSize() {
    return bench::sized(32LL << 20, 64LL << 10);
}

// Built once, on the first call, as a function-local static, so both benchmarks and the baseline
// in posixSeconds send the very same bytes and the random fill is never timed.
const std::string& payload() {
    static const std::string data =
        vantorell::test::randomBytes(static_cast<std::size_t>(transferSize()));
    return data;
}

using ComponentPair = bench::ComponentPair<TCustomWSocket>;

// A blocking POSIX pair on 127.0.0.1.
class PosixPair {
public:
    // The listener binds to loopback with a port of zero from the value-initialised address, so
    // the system picks a free port; getsockname writes that port back into `address`, which is
    // where connect then goes.
    PosixPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        sender_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Connecting before accepting works because the listening socket queues the connection; a
        // backlog of 1 is enough for the one connection made.
        if (::connect(sender_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("the plain pair did not connect");
        }
        receiver_ = ::accept(listener, nullptr, nullptr);
        ::close(listener);
    }
    ~PosixPair() {
        ::close(sender_);
        ::close(receiver_);
    }

    // The receiver runs on its own thread while this thread sends, since a blocking send of the
    // whole payload would stall once the socket buffers fill and nothing reads. The join keeps the
    // whole transfer inside the caller's timing.
    void transfer(const std::string& data) {
        std::thread reader([&] {
            std::size_t got = 0;
            while (got < data.size()) {
                const ssize_t n = ::recv(receiver_, scratch_, sizeof scratch_, 0);
                // Zero (peer closed) or an error ends the loop instead of spinning; the byte count
                // then stays short of data.size().
                if (n <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
        });
        std::size_t sent = 0;
        // send may take only part of what is left, so the offset advances by what it returns until
        // every byte is out.
        while (sent < data.size()) {
            const ssize_t n = ::send(sender_, data.data() + sent, data.size() - sent, 0);
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        reader.join();
    }

private:
    int sender_ = -1;
    int receiver_ = -1;
    // Receive space whose contents are thrown away; only the count of bytes matters, and only the
    // reader thread touches it.
    char scratch_[65536];
};

// Measured once per process by the static initialiser, so posix_ratio in both benchmarks divides
// by one and the same baseline time.
double posixSeconds() {
    static const double seconds = [] {
        PosixPair pair;
        return bench::secondsPerCall([&] { pair.transfer(payload()); });
    }();
    return seconds;
}

// For example 33,554,432 bytes in 0.01 s gives 33,554,432 / 0.01 / 1e6 ≈ 3,355 MB/s.
double megabytesPerSecond(double seconds) {
    return static_cast<double>(payload().size()) / seconds / 1e6;
}

}  // namespace

static void BM_PosixBlockingPair(benchmark::State& state) {
    PosixPair pair;
    const bench::Stopwatch loop;
    for (auto _ : state) {
        pair.transfer(payload());
    }
    // The stopwatch starts just before the loop, so this is wall time over all iterations divided
    // by their count; posix_ratio here compares that with the cached baseline and so lands near 1.
    const double seconds = loop.seconds() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload().size()));
    state.counters["MB_per_s"] = megabytesPerSecond(seconds);
    state.counters["posix_ratio"] = posixSeconds() / seconds;
}

static void BM_ComponentPair(benchmark::State& state) {
    ComponentPair pair;
    const double seconds = bench::timeTransfers(state, pair, payload());
    // Counters are set only for a positive time, which also keeps a division by zero out of both
    // figures.
    if (seconds > 0) {
        state.counters["MB_per_s"] = megabytesPerSecond(seconds);
        state.counters["posix_ratio"] = posixSeconds() / seconds;
    }
}

// Real time is used because the receiving thread's work does not count in the benchmark thread's
// CPU time.
BENCHMARK(BM_PosixBlockingPair)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentPair)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return vantorell::bench::runWithApplication(argc, argv);
}
