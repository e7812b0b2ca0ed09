#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/binding/Lua.h"

namespace ferro {

/// The references that C++ holds into one state. It outlives the state for as long as any of them does.
/// Dropping only notes the number, since that may happen on a worker or inside Lua's own collector.
class LuaReferences {
public:
    explicit LuaReferences(lua_State* mainThread) : mMainThread(mainThread) {}

    /// Null once the state is closed.
    lua_State* GetMainThread() const { return mMainThread; }
    void Close() { mMainThread = nullptr; }

    int Take(lua_State* L, int index);
    /// From any thread.
    void Drop(int number);
    /// Gives the dropped ones back to Lua.
    void Collect(lua_State* L);

    /// Taken and not dropped.
    int GetCount() const { return mHeld; }

private:
    std::atomic<lua_State*> mMainThread;
    std::atomic<int> mHeld = 0;
    std::mutex mMutex;
    std::vector<int> mDropped;
};

}  // namespace ferro
