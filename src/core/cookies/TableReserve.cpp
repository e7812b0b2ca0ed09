#include "core/cookies/TableReserve.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <lua.hpp>

namespace ferro {
namespace {

/// A node of a Lua 5.1 table's hash part, its key, its value and a link, takes 40 bytes on 64-bit targets and less on
/// 32-bit ones.
constexpr size_t kNodeBytes = 48;
/// A key put in may take a place that the game emptied, without Lua building the table again. Far fewer than these
/// find one that a key holds.
constexpr uintptr_t kMostKeysPutIn = uintptr_t(1) << 20;

}  // namespace

KeyCensus KeyCensus::Of(lua_State* L, int index) {
    KeyCensus census;
    for (lua_pushnil(L); lua_next(L, index) != 0; lua_pop(L, 1)) census.Add(L, -2);
    return census;
}

void KeyCensus::Add(lua_State* L, int key) {
    ++mKeys;
    if (const int power = ArrayPower(L, key); power >= 0) {
        ++mIntegers;
        ++mByPower[power];
    }
}

bool KeyCensus::TakesAnArrayWith(lua_State* L, int key) const {
    return Array(ArrayPower(L, key)).size > 0;
}

size_t KeyCensus::HashBytesWithOneMore() const {
    return kNodeBytes * std::bit_ceil(static_cast<uint64_t>(mKeys + 1 - Array(-1).keys));
}

int KeyCensus::ArrayPower(lua_State* L, int key) {
    if (lua_type(L, key) != LUA_TNUMBER) return -1;
    const lua_Number n = lua_tonumber(L, key);
    if (!(n >= 1 && n <= lua_Number(int64_t(1) << kArrayBits)) || n != std::floor(n)) return -1;
    return std::bit_width(static_cast<uint64_t>(n) - 1);
}

KeyCensus::ArrayPart KeyCensus::Array(int morePower) const {
    // As Lua 5.1 sizes the array part: the largest power of two n of which more than half the integers 1 to n are keys.
    const int64_t integers = mIntegers + (morePower >= 0);
    ArrayPart array;
    int64_t below = 0;
    for (int i = 0; i <= kArrayBits && (int64_t(1) << i) / 2 < integers && below < integers; ++i) {
        below += mByPower[i] + (i == morePower);
        if (below > (int64_t(1) << i) / 2) array = {.size = int64_t(1) << i, .keys = below};
    }
    return array;
}

TableReserve::TableReserve(lua_State* state) : L(state) {
    mAllocate = lua_getallocf(L, &mAllocatorData);
}

TableReserve::~TableReserve() {
    if (mBlock) mAllocate(mAllocatorData, mBlock, mBytes, 0);
}

void TableReserve::Ensure(size_t bytes) {
    if (bytes <= mBytes) return;
    // It grows between stores, when no table is cut off, so the old block may go first and nothing is copied.
    if (mBlock) mAllocate(mAllocatorData, mBlock, mBytes, 0);
    mBlock = mAllocate(mAllocatorData, nullptr, 0, bytes);
    mBytes = mBlock ? bytes : 0;
    if (!mBlock) luaL_error(L, "not enough memory");
}

void TableReserve::MakeWhole(int index) {
    if (index < 0) index += lua_gettop(L) + 1;
    if (IsWhole(index)) return;
    // Keys that no table holds, each put in and taken out, until one finds no free place and Lua builds the table
    // again. The state's allocator is ours only for these stores, which run nothing else: the binding finds its state
    // through the allocator's data.
    const struct Lending {
        explicit Lending(TableReserve& reserve) : r(reserve) { lua_setallocf(r.L, LendWhereRefused, &r); }
        ~Lending() { lua_setallocf(r.L, r.mAllocate, r.mAllocatorData); }
        TableReserve& r;
    } lending(*this);
    mWasAsked = false;
    for (uintptr_t n = 0; !mWasAsked && n < kMostKeysPutIn; ++n) {
        void* const key = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(this) + n);
        lua_pushlightuserdata(L, key);
        lua_pushboolean(L, 1);
        lua_rawset(L, index);
        lua_pushlightuserdata(L, key);
        lua_pushnil(L);
        lua_rawset(L, index);
    }
    if (!IsWhole(index)) luaL_error(L, "a table cut off while it grew cannot be built again");
}

bool TableReserve::IsWhole(int index) const {
    for (lua_pushnil(L); lua_next(L, index) != 0;) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, index);
        const bool isFound = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!isFound) {
            lua_pop(L, 1);
            return false;
        }
    }
    return true;
}

void* TableReserve::LendWhereRefused(void* data, void* block, size_t oldSize, size_t newSize) {
    auto& reserve = *static_cast<TableReserve*>(data);
    if (newSize > oldSize) reserve.mWasAsked = true;
    void* const granted = reserve.mAllocate(reserve.mAllocatorData, block, oldSize, newSize);
    if (granted || newSize <= oldSize || newSize > reserve.mBytes) return granted;
    // Made smaller, which never fails, the reserve stays the allocator's own, of the size that Lua gives back later.
    void* const lent = reserve.mAllocate(reserve.mAllocatorData, reserve.mBlock, reserve.mBytes, newSize);
    if (!lent) return nullptr;
    reserve.mBlock = nullptr;
    reserve.mBytes = 0;
    if (block) {
        std::memcpy(lent, block, oldSize);
        reserve.mAllocate(reserve.mAllocatorData, block, oldSize, 0);
    }
    return lent;
}

}  // namespace ferro
