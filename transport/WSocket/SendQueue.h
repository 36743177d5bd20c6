#pragma once
// A socket's queue of bytes waiting to be sent: chunks written at the back and taken from
// the front as the system accepts them.

#include <deque>
#include <memory>
#include <vector>

#include "transport/WSockBuf/TBuffer.h"

namespace vantorell::transport {

class SendQueue {
public:
    explicit SendQueue(int ChunkSize) : FChunkSize(ChunkSize) {}

    void Put(const char* Data, int Len);
    void Clear() { FChunks.clear(); }
    // No chunk at all: nothing was queued since the last Clear.
    bool NoChunks() const { return FChunks.empty(); }
    // No byte is waiting.
    bool Empty() const;
    // Keeps one chunk, as after queued data has left.
    void KeepChunk();
    // The bytes to hand to the system next and their number in Len (0 when none wait).
    // Chunks emptied at the front are freed; the queue must hold a chunk.
    const char* Next(int& Len);
    // Takes Count sent bytes off the front, freeing the chunks it empties (the last chunk
    // stays for the next data).
    void Remove(int Count);

private:
    const char* Gather(int& Len);

    std::deque<std::unique_ptr<TBuffer>> FChunks;
    std::vector<char> FGather;
    int FChunkSize;
};

}  // namespace vantorell::transport
