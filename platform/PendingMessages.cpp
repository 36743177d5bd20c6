/*
 * Keeps the runner in one atomic pointer whose release store pairs with the acquire load; a null
 * pointer makes processMessages do nothing.
 */
#include "platform/PendingMessages.h"

#include <atomic>

namespace vantorell {
namespace {

std::atomic<void (*)()> pendingMessagesRunner{nullptr};

}  // namespace

void processMessages() {
    if (void (*runner)() = pendingMessagesRunner.load(std::memory_order_acquire)) {
        runner();
    }
}

void setPendingMessagesRunner(void (*runner)()) {
    pendingMessagesRunner.store(runner, std::memory_order_release);
}

}  // namespace vantorell
