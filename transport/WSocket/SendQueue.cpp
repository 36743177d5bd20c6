#include "transport/WSocket/SendQueue.h"

#include <algorithm>

namespace vantorell::transport {

void SendQueue::Put(const char* Data, int Len) {
    if (Len < 1) {
        return;
    }
    int written = FChunks.empty() ? 0 : FChunks.back()->Write(Data, Len);
    // What the last chunk cannot take goes into one chunk of its own size: a large send
    // is queued in few chunks and leaves without being gathered.
    while (written < Len) {
        FChunks.push_back(std::make_unique<TBuffer>(std::max(FChunkSize, Len - written)));
        written += FChunks.back()->Write(Data + written, Len - written);
    }
}

bool SendQueue::Empty() const {
    for (const auto& chunk : FChunks) {
        int pending = 0;
        chunk->Peek(pending);
        if (pending > 0) {
            return false;
        }
    }
    return true;
}

void SendQueue::KeepChunk() {
    if (FChunks.empty()) {
        FChunks.push_back(std::make_unique<TBuffer>(FChunkSize));
    }
}

const char* SendQueue::Next(int& Len) {
    for (;;) {
        const char* data = FChunks.front()->Peek(Len);
        if (Len > 0) {
            return FChunks.size() > 1 ? Gather(Len) : data;
        }
        if (FChunks.size() == 1) {
            return nullptr;
        }
        FChunks.pop_front();
    }
}

// A long queue leaves in few system calls: the pending bytes of the first chunks, up to
// 64 KB, are copied side by side and handed over at once.
const char* SendQueue::Gather(int& Len) {
    constexpr std::size_t kGatherSize = 65536;
    FGather.clear();
    for (const auto& chunk : FChunks) {
        int pending = 0;
        const char* data = chunk->Peek(pending);
        const std::size_t take =
            std::min(static_cast<std::size_t>(pending), kGatherSize - FGather.size());
        FGather.insert(FGather.end(), data, data + take);
        if (FGather.size() == kGatherSize) {
            break;
        }
    }
    Len = static_cast<int>(FGather.size());
    return FGather.data();
}

void SendQueue::Remove(int Count) {
    while (Count > 0) {
        Count -= FChunks.front()->Remove(Count);
        int pending = 0;
        FChunks.front()->Peek(pending);
        if (pending == 0 && FChunks.size() > 1) {
            FChunks.pop_front();
        }
    }
}

}  // namespace vantorell::transport
