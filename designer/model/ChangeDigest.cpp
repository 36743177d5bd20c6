/*
 * Copies length-prefixed records into a fixed-size piece and hashes whole pieces, on the worker's
 * thread when there is one and on the calling thread otherwise. A piece is handed on before
 * anything else reaches the hash, so the bytes are hashed in the order they were added.
 */
#include "designer/model/ChangeDigest.h"

#include <algorithm>
#include <cstring>

#include "platform/PieceWorker.h"

namespace vantorell {

ChangeDigest::ChangeDigest(PieceWorker* worker) : worker_(worker) {
    piece_.resize(PieceWorker::kPieceSize);
}

// A record longer than a piece gets a piece of its own size.
void ChangeDigest::makeRoom(std::size_t recordSize) {
    // The partly filled piece goes on first, keeping the byte order; only then may the piece be
    // enlarged.
    handPiece();
    if (kLongestLengthPrefix + recordSize > piece_.size()) {
        piece_.resize(kLongestLengthPrefix + recordSize);
    }
}

void ChangeDigest::addPrefixed(std::string_view records) {
    while (!records.empty()) {
        if (used_ == piece_.size()) {
            handPiece();
        }
        const std::size_t take = std::min(piece_.size() - used_, records.size());
        std::memcpy(piece_.data() + used_, records.data(), take);
        used_ += take;
        records.remove_prefix(take);
    }
}

std::uint64_t ChangeDigest::lendBlock(const RecordBuffer& block) {
    const auto hash = [this, &block] {
        block.forEachRecordPiece([this](std::string_view records) { update(records); });
    };
    // Bytes already in the piece come before the block's records in the hash, so they are handed
    // on first.
    handPiece();
    if (worker_ == nullptr) {
        hash();
        return 0;
    }
    return worker_->lend(hash);
}

void ChangeDigest::handPiece() {
    if (used_ == 0) {
        return;
    }
    if (worker_ != nullptr) {
        worker_->handOver(piece_, used_, [this](std::string_view bytes) { update(bytes); });
    } else {
        update(std::string_view(piece_.data(), used_));
    }
    used_ = 0;
}

void ChangeDigest::update(std::string_view bytes) {
    hash_.update(bytes);
}

std::string ChangeDigest::finish() {
    // The last piece is short; hashing it here saves a round trip to the worker.
    if (worker_ != nullptr) {
        // Waiting here first means the worker no longer uses hash_ when the last bytes are added
        // on this thread.
        worker_->finish();
    }
    update(std::string_view(piece_.data(), used_));
    used_ = 0;
    return hash_.finish();
}

}  // namespace vantorell
