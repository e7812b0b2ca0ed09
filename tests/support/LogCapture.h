#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/EngineLog.h"

namespace ferro {

/// Collects what any thread logs while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// How many messages contain `text`.
    int Count(std::string_view text) const;
    bool Has(std::string_view text) const { return Count(text) > 0; }
    /// The errors and exceptions so far.
    std::vector<std::string> Errors() const;
    void Clear();

private:
    struct Entry {
        LogType type;
        std::string message;
    };

    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
    int mHook;
};

}  // namespace ferro
