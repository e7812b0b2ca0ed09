/*
 * Stores each logged message through a hook, from construction to destruction, under a mutex
 * because several threads may log.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace ferro {

// The hook may fire as soon as it is added; mMutex and mEntries are declared before mHook, so they
// exist by then.
LogCapture::LogCapture()
    : mHook(EngineLog::AddHook([this](std::string_view message, std::string_view, LogType type) {
          const std::scoped_lock lock(mMutex);
          mEntries.push_back({type, std::string(message)});
      })) {}

LogCapture::~LogCapture() {
    EngineLog::RemoveHook(mHook);
}

int LogCapture::Count(std::string_view text) const {
    const std::scoped_lock lock(mMutex);
    const auto contains = [&](const Entry& entry) { return entry.message.find(text) != std::string::npos; };
    return static_cast<int>(std::ranges::count_if(mEntries, contains));
}

std::vector<std::string> LogCapture::Errors() const {
    const std::scoped_lock lock(mMutex);
    std::vector<std::string> errors;
    for (const Entry& entry : mEntries) {
        // Whatever is neither plain nor a warning counts, so failed assertions are included.
        if (entry.type != LogType::Log && entry.type != LogType::Warning) errors.push_back(entry.message);
    }
    return errors;
}

void LogCapture::Clear() {
    const std::scoped_lock lock(mMutex);
    mEntries.clear();
}

}  // namespace ferro
