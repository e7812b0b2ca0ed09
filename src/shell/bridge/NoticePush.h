#pragma once

#include <string_view>

namespace ferro {

/// Notifications that the device shows by itself. Main thread only.
class NoticePush {
public:
    /// Replaces an earlier one with the same id. A period of 0 shows it once.
    void scheduleNotification(int id, int delayMinutes, std::string_view title, std::string_view content,
                              int periodMinutes);
};

}  // namespace ferro
