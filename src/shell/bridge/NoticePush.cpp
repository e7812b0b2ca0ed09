/*
 * Packs a notification's details into JSON and leaves the scheduling to the host, whose reply is
 * not read.
 */
#include "shell/bridge/NoticePush.h"

#include "platform/engine/base/Json.h"
#include "shell/bridge/PlatformSDK.h"

namespace ferro {

void NoticePush::scheduleNotification(int id, int delayMinutes, std::string_view title, std::string_view content,
                                      int periodMinutes) {
    // The host looks the values up by these keys, and numbers are sent as text: a delay of 5
    // minutes goes out as "5".
    const Json request = Json::Members{{"idx", std::to_string(id)},
                                       {"delayMinutes", std::to_string(delayMinutes)},
                                       {"title", title},
                                       {"content", content},
                                       {"periodMinutes", std::to_string(periodMinutes)}};
    CallHost("ScheduleNotification", request.ToText());
}

}  // namespace ferro
