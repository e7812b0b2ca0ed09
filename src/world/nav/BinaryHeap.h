#pragma once

#include <cstdint>
#include <vector>

namespace ferro::Navigation {

struct OpenItem {
    int32_t x = 0;
    int32_t y = 0;
    int64_t f = 0;
};

/// The open list of the search, lowest `f` first. Which of two equal items leaves first decides between paths of equal
/// cost, and servers see those paths: do not replace it with the standard library's heap.
class BinaryHeap {
public:
    bool IsEmpty() const { return mItems.empty(); }
    void Clear() { mItems.clear(); }

    void Add(OpenItem item) {
        size_t hole = mItems.size();
        mItems.emplace_back();
        for (; hole > 0 && mItems[Parent(hole)].f > item.f; hole = Parent(hole)) mItems[hole] = mItems[Parent(hole)];
        mItems[hole] = item;
    }

    /// The heap must not be empty.
    OpenItem Remove() {
        const OpenItem top = mItems.front();
        const OpenItem last = mItems.back();
        const size_t count = mItems.size() - 1;
        size_t hole = 0;
        while (Child1(hole) < count) {
            const bool goRight = Child2(hole) < count && mItems[Child1(hole)].f >= mItems[Child2(hole)].f;
            const size_t child = goRight ? Child2(hole) : Child1(hole);
            if (mItems[child].f >= last.f) break;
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
