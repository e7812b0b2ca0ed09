#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct lua_State;

namespace ferro {

/// A Lua state of its own for text that the game did not ship: it has no library and no function of ours, runs source
/// text only, and stops at limits of steps, time and memory. What the text leaves is plain data, which PushCopy takes
/// to another state. One thread at a time.
class LuaSandbox {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        int64_t bytes;  ///< All that the state holds.
        int64_t steps;  ///< Virtual machine instructions, counted in blocks of a hundred.
        std::chrono::milliseconds time;
    };

    /// Tables nested deeper than this are not copied.
    static constexpr int kDeepestNesting = 500;
    /// Why a run or a copy was stopped at its time limit.
    static constexpr const char* kTooLong = "it runs too long";

    explicit LuaSandbox(const Limits& limits);
    LuaSandbox(const LuaSandbox&) = delete;
    ~LuaSandbox();

    /// Its globals are empty until the caller puts something there.
    lua_State* GetState() const { return mState.get(); }

    /// Compiles `source` under `chunkName` and runs it. The steps and the time count from this call, which compiling
    /// spends too: past the time, the state takes no more memory. Throws DataError with Lua's message, or with the
    /// limit that the text passed.
    ///
    /// One function holds no more than some 260,000 constants. Given `linesAtOnce`, a text of more is compiled and run
    /// in turn as runs of whole lines of at most that many bytes, one line where it is longer, within the same limits:
    /// for a text whose every line is a statement of its own, that does what the whole would.
    void Run(std::string_view source, const std::string& chunkName, size_t linesAtOnce = 0);

    /// When the time of the last Run ends. Copying what it made takes time too (texts that Lua hashes alike cost the
    /// square of their number to store in any state), so copies are bound to end by then as well.
    Clock::time_point Deadline() const;

    /// Pushes onto `to` a copy of the value at `index` of `from`: booleans, numbers, texts and tables of them, where
    /// anything else becomes nil and a table reached twice is copied once. Nesting beyond `deepest`, or a copy that is
    /// still at work after `deadline`, raises a Lua error in `to`, so call it protected there.
    static void PushCopy(lua_State* from, int index, lua_State* to, Clock::time_point deadline,
                         int deepest = kDeepestNesting);

    struct Budget;

private:
    std::unique_ptr<Budget> mBudget;
    std::unique_ptr<lua_State, void (*)(lua_State*)> mState;
};

}  // namespace ferro
