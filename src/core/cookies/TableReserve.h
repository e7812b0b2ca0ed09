#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct lua_State;

namespace ferro {

/// What Lua 5.1 sizes the two parts of a table from: how many keys it holds, and how many of them are integers below
/// each power of two.
class KeyCensus {
public:
    /// Counts the keys of the table at `index`, which must iterate to its end.
    static KeyCensus Of(lua_State* L, int index);
    /// Counts the value at `key` as one more key of the table.
    void Add(lua_State* L, int key);
    /// Whether Lua gives the table an array part when it builds it again for the key at `key` as well. Only a table
    /// whose array part grows can be cut off in its growth.
    bool TakesAnArrayWith(lua_State* L, int key) const;
    /// The most bytes that the hash part takes when Lua builds the table again for one more key that is no integer.
    size_t HashBytesWithOneMore() const;

private:
    /// Lua puts integers from 1 to 2 to this power in the array part.
    static constexpr int kArrayBits = 26;

    struct ArrayPart {
        int64_t size = 0;
        int64_t keys = 0;
    };

    /// Of an integer key that the array part may hold, the index in `mByPower` that counts it; -1 for other keys.
    static int ArrayPower(lua_State* L, int key);
    /// The array part of these keys, with one more integer counted at `morePower` where that is not -1.
    ArrayPart Array(int morePower) const;

    int64_t mKeys = 0;
    int64_t mIntegers = 0;
    /// Of the integers k, how many have 2^(i-1) < k <= 2^i.
    std::array<int64_t, kArrayBits + 1> mByPower{};
};

/// Memory put by, through the state's own allocator, for mending a table that Lua grew in two steps, its array and then
/// its hash part, where the allocator refused the second: the array then claims integer keys that still stand in the
/// old hash part, so that a lookup misses them and `pairs` comes back to them without end. Building the table again
/// needs a new hash part, which the reserve lends once the allocator refuses it. Main thread only.
class TableReserve {
public:
    explicit TableReserve(lua_State* L);
    TableReserve(const TableReserve&) = delete;
    /// Gives back to the allocator what was not lent.
    ~TableReserve();

    /// Puts at least `bytes` by. Raises a Lua error when the allocator refuses; no table is cut off then.
    void Ensure(size_t bytes);

    /// Makes the table at `index` whole where it is cut off so, through the memory put by when the allocator has none.
    /// Takes no other memory and leaves the stack as it found it. Raises a Lua error where even that is not enough.
    void MakeWhole(int index);

private:
    /// Whether each key that `lua_next` gives is found by a lookup; stops at the first that is not, which a table cut
    /// off in its growth gives before it comes back to a key.
    bool IsWhole(int index) const;
    static void* LendWhereRefused(void* reserve, void* block, size_t oldSize, size_t newSize);

    using Allocator = void* (*)(void* data, void* block, size_t oldSize, size_t newSize);

    lua_State* L;
    Allocator mAllocate = nullptr;
    void* mAllocatorData = nullptr;
    void* mBlock = nullptr;
    size_t mBytes = 0;
    bool mWasAsked = false;
};

}  // namespace ferro
