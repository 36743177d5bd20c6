#pragma once
// The records of one block of a model file, made ahead and held until the block's turn to be
// written (RecordWriter::writeBlock): the records length-prefixed, as the change digest takes
// them, and for a plain file also as the lines the file gets.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "designer/model/LengthPrefix.h"
#include "designer/model/ShortCopy.h"

namespace vantorell {

class RecordBuffer {
public:
    // `writing`: the block goes to a file (the writer then refuses numbers a file cannot hold);
    // `plainLines`: to a plain file, whose lines are made here as well.
    RecordBuffer(bool writing, bool plainLines) : writing_(writing), plainLines_(plainLines) {}

    bool writing() const { return writing_; }

    // A record the writer formed itself: no line break, only characters a protected copy
    // carries.
    void writeFormed(std::string_view record) {
        records_.append(record.size() + kLongestLengthPrefix,
                        [&](char* at) { return putLengthPrefixed(at, record); });
        if (plainLines_) {
            lines_.append(record.size() + 2, [&](char* at) {
                copyShort(at, record.data(), record.size());
                at[record.size()] = '\r';
                at[record.size() + 1] = '\n';
                return at + record.size() + 2;
            });
        }
    }

    void clear() {
        records_.clear();
        lines_.clear();
    }

    // Bytes of the records in their length-prefixed form, and of the lines.
    std::size_t recordBytes() const { return records_.size(); }
    std::size_t lineBytes() const { return lines_.size(); }

    // Calls `f` with each piece of the records, in order. No record is cut between pieces.
    template <typename F>
    void forEachRecordPiece(F f) const {
        records_.forEach(f);
    }
    // Calls `f` with each piece of the lines, in order.
    template <typename F>
    void forEachLinePiece(F f) const {
        lines_.forEach(f);
    }

private:
    // Bytes held in pieces of their own, so that growing never moves what is written and a
    // record is written in place with no filling of the room first. Cleared, the pieces are
    // kept for the next block: fresh memory costs a page fault for every page written.
    class Pieces {
    public:
        template <typename Put>
        void append(std::size_t most, Put put) {
            if (pieces_.empty() || pieces_[filling_].room() < most) {
                nextPiece(most);
            }
            Piece& piece = pieces_[filling_];
            piece.size =
                static_cast<std::size_t>(put(piece.data.get() + piece.size) - piece.data.get());
        }
        void clear() {
            for (std::size_t i = 0; i < pieces_.size() && i <= filling_; ++i) {
                pieces_[i].size = 0;
            }
            filling_ = 0;
        }
        std::size_t size() const {
            std::size_t total = 0;
            for (std::size_t i = 0; i < pieces_.size() && i <= filling_; ++i) {
                total += pieces_[i].size;
            }
            return total;
        }
        template <typename F>
        void forEach(F f) const {
            for (std::size_t i = 0; i < pieces_.size() && i <= filling_; ++i) {
                if (pieces_[i].size > 0) {
                    f(std::string_view(pieces_[i].data.get(), pieces_[i].size));
                }
            }
        }

    private:
        // Below the size at which the allocator maps fresh memory for each piece.
        static constexpr std::size_t kPieceSize = 64 * 1024;

        struct Piece {
            explicit Piece(std::size_t capacity)
                : data(std::make_unique_for_overwrite<char[]>(capacity)), capacity(capacity) {}
            std::size_t room() const { return capacity - size; }
            std::unique_ptr<char[]> data;
            std::size_t capacity;
            std::size_t size = 0;
        };

        // Moves on to the next kept piece, made anew when it has no room for `most` bytes.
        // Pieces after the one filled are empty.
        void nextPiece(std::size_t most) {
            if (!pieces_.empty()) {
                ++filling_;
            }
            if (filling_ == pieces_.size()) {
                pieces_.emplace_back(std::max(kPieceSize, most));
            } else if (pieces_[filling_].capacity < most) {
                pieces_[filling_] = Piece(std::max(kPieceSize, most));
            }
        }

        std::vector<Piece> pieces_;
        std::size_t filling_ = 0;  // pieces_[0 .. filling_] hold the bytes
    };

    bool writing_;
    bool plainLines_;
    Pieces records_;
    Pieces lines_;
};

}  // namespace vantorell
