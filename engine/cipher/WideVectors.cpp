/*
 * Decides once per process whether the processor has all four instruction sets the wide code
 * needs. Tests can also turn their use off or on at any time.
 */
#include "engine/cipher/WideVectors.h"

#include <atomic>

namespace vantorell::engine {
namespace {

std::atomic<bool> allowed{true};

bool processorHasThem() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
}

}  // namespace

bool wideVectorsSupported() {
    // The processor is probed only on the first call, but the switch is read on every call, so
    // turning it off takes effect at once.
    static const bool has = processorHasThem();
    return has && allowed.load(std::memory_order_relaxed);
}

void allowWideVectors(bool allow) {
    allowed.store(allow, std::memory_order_relaxed);
}

}  // namespace vantorell::engine
