#pragma once

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/ClientRoot.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Math.h"
#include "ui/toolkit/UIHelper.h"

namespace ferro {

/// A growable array whose small buffers come from a pool for each element type, so that geometry which is rebuilt
/// again and again allocates nothing. It grows in fixed steps: reserve before writing much. Main thread only.
template <class T>
class BetterList {
public:
    static constexpr int step = 16;
    static constexpr int kLargestPooled = 256;

    static inline bool UsePool = false;
    /// Seconds after which Update may free an idle buffer.
    static inline float timeOut = 3;

    BetterList() = default;
    BetterList(const BetterList& other) {
        if (other.mSize > 0) MoveInto(GetBufferFromPoolScaleSize(other.mSize));
        AddRange(other);
    }
    BetterList& operator=(const BetterList&) = delete;
    ~BetterList() { Destroy(); }

    int size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    int GetCapacity() const { return mBuffer.size; }

    T* begin() { return mBuffer.buff.get(); }
    T* end() { return begin() + mSize; }
    const T* begin() const { return mBuffer.buff.get(); }
    const T* end() const { return begin() + mSize; }
    T& operator[](int index) { return begin()[Checked(index)]; }
    const T& operator[](int index) const { return begin()[Checked(index)]; }

    /// By value, so that an element of this very list may be given.
    void Add(T item) {
        if (mSize == mBuffer.size) AllocateMore();
        begin()[mSize++] = item;
    }
    void AddRange(const BetterList& other) {
        const int count = other.mSize;
        AllocateMoreWithSize(mSize + count);
        std::copy_n(other.begin(), count, end());
        mSize += count;
    }
    /// Drops the elements from `size` on, or appends copies of `filler`.
    void Resize(int size, T filler = {}) {
        AllocateMoreWithSize(size);
        if (size > mSize) std::fill(end(), begin() + size, filler);
        mSize = std::max(size, 0);
    }

    /// Keeps the buffer.
    void Clear() { mSize = 0; }
    /// Gives the buffer up, which leaves an empty list.
    void Destroy() {
        mSize = 0;
        Push(std::exchange(mBuffer, {}));
    }

    void AllocateMore() { MoveInto(GetBufferFromPool(mBuffer.size + step)); }
    void AllocateMoreWithSize(int capacity) {
        if (capacity > mBuffer.size) MoveInto(GetBufferFromPool(GetMinSize(capacity)));
    }
    /// Gives up the room that is not in use.
    void Trim() {
        if (mSize == 0) return Destroy();
        if (mSize < mBuffer.size && !UIHelper::betterListTrimNeverDown) MoveInto(GetBufferFromPool(mSize));
    }

    static constexpr int GetMinSize(int size) { return (size + step - 1) / step * step; }
    static bool CanUsePool(int size) { return UsePool && size <= kLargestPooled; }
    /// How many buffers of that capacity lie idle.
    static int GetPooledCount(int capacity) {
        const auto found = Pool().find(capacity);
        return found == Pool().end() ? 0 : static_cast<int>(found->second.size());
    }

    /// The idle buffers by capacity, in `Immortal<std::shared_ptr<BetterList<T>::Idle>>()`; the last one to come back
    /// is the first to go out. Where that slot is emptied, the next use has none.
    struct Idle;
    /// Frees buffers that have been idle for longer than `timeOut`, a few at each call.
    static void Update() {
        constexpr size_t kCrowded = 30;
        constexpr int kFreedWhenCrowded = 10;
        for (auto& [capacity, idle] : Pool()) {
            int allowance = idle.size() >= kCrowded ? kFreedWhenCrowded : 1;
            for (size_t i = idle.size(); i-- > 0 && allowance > 0;) {
                if (ClientRoot::GlobalNowTime - idle[i].tm <= timeOut) continue;
                idle.erase(idle.begin() + i);
                --allowance;
            }
        }
    }

private:
    struct BufferInfo {
        std::unique_ptr<T[]> buff;
        int size = 0;
        float tm = 0;  ///< When it came back to the pool.
    };

    static auto& Pool() { return Renewed<Idle>(); }

    static void Push(BufferInfo buffer) {
        if (!buffer.buff || !CanUsePool(buffer.size)) return;
        buffer.tm = ClientRoot::GlobalNowTime;
        Pool()[buffer.size].push_back(std::move(buffer));
    }

    static BufferInfo GetBufferFromPool(int length) {
        if (!CanUsePool(length) || GetPooledCount(length) == 0) return {std::make_unique<T[]>(length), length};
        std::vector<BufferInfo>& idle = Pool()[length];
        BufferInfo buffer = std::move(idle.back());
        idle.pop_back();
        return buffer;
    }

    /// Prefers a somewhat larger capacity that the pool knows to opening one more class.
    static BufferInfo GetBufferFromPoolScaleSize(int length) {
        constexpr int kMostSpareSteps = 5;
        for (int capacity = length; capacity <= length + kMostSpareSteps * step; capacity += step) {
            if (Pool().contains(capacity)) return GetBufferFromPool(capacity);
        }
        return GetBufferFromPool(length);
    }

    void MoveInto(BufferInfo buffer) {
        std::copy_n(begin(), mSize, buffer.buff.get());
        Push(std::exchange(mBuffer, std::move(buffer)));
    }

    int Checked(int index) const {
        assert(index >= 0 && index < mSize);
        return index;
    }

    BufferInfo mBuffer;
    int mSize = 0;
};

template <class T>
struct BetterList<T>::Idle : std::map<int, std::vector<BufferInfo>> {};

class BetterListVector2 : public BetterList<Vector2> {
public:
    using BetterList::Add;
    void Add(float x, float y) { Add(Vector2(x, y)); }
};

class BetterListVector3 : public BetterList<Vector3> {
public:
    using BetterList::Add;
    void Add(float x, float y) { Add(Vector3(x, y, 0)); }

    /// Replaces the content by `points`, moved by the affine part of `matrix`.
    void AddRangeWithMatrix(const BetterList<Vector3>& points, const Matrix4x4& matrix) {
        Resize(points.size());
        std::ranges::transform(points, begin(), [&](Vector3 point) { return MultiplyPointAffine(matrix, point); });
    }
};

using BetterListVector4 = BetterList<Vector4>;
using BetterListColor32 = BetterList<Color32>;

}  // namespace ferro
