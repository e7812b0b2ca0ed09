#pragma once

#include <string>
#include <string_view>

#include "core/LuaSandbox.h"

namespace ferro {

/// The script section of the configuration server's reply, which fills the table `MobileTable`.
///
/// It comes from the network, so it runs in a Lua state of its own that holds no function at all, as source text only,
/// and within limits of steps, time and memory. Only plain data gets from there to the game's scripts.
class ReplyScript {
public:
    /// Runs the section. Throws DataError when it fails, passes a limit or leaves no `MobileTable`.
    explicit ReplyScript(std::string_view source);
    ReplyScript(const ReplyScript&) = delete;
    ~ReplyScript();

    /// Fields of `MobileTable`. Numbers and numeric texts stand for each other; what is absent is 0 or empty.
    /// GetNumber also takes a boolean as 1 or 0, rounds half to even, and throws DataError for a number that no int
    /// holds. Both throw DataError for a value of another kind, such as a table, or a text that is no number.
    bool Has(const std::string& key) const;
    int GetNumber(const std::string& key) const;
    std::string GetText(const std::string& key) const;

    /// Copies `MobileTable` into the game's state, and each other global of the section that does not take the name of
    /// one of the game's. Functions are left out. Throws DataError, publishing nothing, for tables nested too deeply,
    /// and when the section's time runs out, which counts from its run: call it soon after.
    void Publish() const;

private:
    LuaSandbox mSandbox;
};

}  // namespace ferro
