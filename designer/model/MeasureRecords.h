#pragma once
// The value records of one measure, in array order, held as stretches of consecutive
// records of the value array. A measure's records usually lie side by side, so a large
// model's measure is one stretch: listing every record's index instead would write, and
// fault in, a page of fresh memory for every thousand records at each save.

#include <algorithm>
#include <vector>

namespace vantorell {

class MeasureRecords {
public:
    // Appends the record at `valueIndex`, which comes after every record added so far.
    void add(int valueIndex) {
        if (stretches_.empty() || endOfLast() != valueIndex) {
            stretches_.push_back(Stretch{valueIndex, size_});
        }
        ++size_;
    }

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The value index of the first record; not for an empty measure.
    int front() const { return stretches_.front().first; }
    // The value index of the record at `position` (0 .. size() - 1).
    int operator[](int position) const {
        const auto s = holding(position);
        return s->first + (position - s->position);
    }

    // Calls `f` with the value index of each record at positions [begin, end), in order.
    template <typename F>
    void forEach(int begin, int end, F f) const {
        if (begin >= end) {
            return;
        }
        auto s = holding(begin);
        for (int at = begin; at < end; ++s) {
            const int stop = std::min(end, s + 1 == stretches_.end() ? size_ : (s + 1)->position);
            for (int index = s->first + (at - s->position); at < stop; ++at, ++index) {
                f(index);
            }
        }
    }

private:
    struct Stretch {
        int first;     // value index of the stretch's first record
        int position;  // position of that record among the measure's records
    };

    int endOfLast() const { return stretches_.back().first + (size_ - stretches_.back().position); }

    // The stretch that holds `position`: the last that starts at or before it.
    std::vector<Stretch>::const_iterator holding(int position) const {
        return std::upper_bound(
                   stretches_.begin(), stretches_.end(), position,
                   [](int p, const Stretch& stretch) { return p < stretch.position; }) -
               1;
    }

    std::vector<Stretch> stretches_;
    int size_ = 0;
};

}  // namespace vantorell
