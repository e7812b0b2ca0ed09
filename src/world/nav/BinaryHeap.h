#pragma once

#include <cstdint>
#include <vector>

namespace ferro::Navigation {

/// A cell waiting in the open list: its index in the grid and its `f`, packed into eight bytes so that the heap moves
/// little memory. `f` must lie in 0 to 2^40 - 1 and the index below 2^24.
class OpenItem {
public:
    static constexpr int kIndexBits = 24;

    OpenItem(uint32_t index, int64_t f) : mKey(static_cast<uint64_t>(f) << kIndexBits | index) {}

    uint32_t GetIndex() const { return static_cast<uint32_t>(mKey & ((uint64_t{1} << kIndexBits) - 1)); }
    int64_t GetF() const { return static_cast<int64_t>(mKey >> kIndexBits); }

private:
    uint64_t mKey;
};

/// The open list of the search, lowest `f` first. Which of two equal items leaves first decides between paths of equal
/// cost, and servers see those paths: do not replace it with the standard library's heap. Only `f` is compared.
class BinaryHeap {
public:
    bool IsEmpty() const { return mItems.empty(); }
    void Clear() { mItems.clear(); }

    void Add(OpenItem item) {
        size_t hole = mItems.size();
        mItems.push_back(item);
        const int64_t f = item.GetF();
        for (; hole > 0 && mItems[Parent(hole)].GetF() > f; hole = Parent(hole)) mItems[hole] = mItems[Parent(hole)];
        mItems[hole] = item;
    }

    /// The heap must not be empty.
    OpenItem Remove() {
        const OpenItem top = mItems.front();
        const OpenItem last = mItems.back();
        const int64_t f = last.GetF();
        const size_t count = mItems.size() - 1;
        size_t hole = 0;
        while (Child1(hole) < count) {
            // Of two equal children the right one is taken. Both are read, since the last item still lies behind the
            // heap, and the choice is made without a branch, which could not be foreseen.
            const bool hasRight = Child2(hole) < count;
            const bool goRight = mItems[Child1(hole)].GetF() >= mItems[Child2(hole)].GetF();
            const size_t child = Child1(hole) + static_cast<size_t>(hasRight & goRight);
            if (mItems[child].GetF() >= f) break;
            mItems[hole] = mItems[child];
            hole = child;
        }
        mItems[hole] = last;
        mItems.pop_back();
        return top;
    }

private:
    static size_t Parent(size_t index) { return (index - 1) / 2; }
    static size_t Child1(size_t index) { return 2 * index + 1; }
    static size_t Child2(size_t index) { return 2 * index + 2; }

    std::vector<OpenItem> mItems;
};

}  // namespace ferro::Navigation
