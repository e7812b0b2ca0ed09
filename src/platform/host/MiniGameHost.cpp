/*
 * Answers a mini-game's platform calls from the settings, with a default where a setting is
 * absent. Timers run as routines that wake each frame, and a table keeps the handle of a running
 * one under its key so that it can be stopped. The keyboard is imitated: the text from the
 * settings is posted to the main thread, and a session number decides whether it still counts.
 */
#include "platform/host/MiniGameHost.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SystemInfo.h"
#include "platform/engine/scene/Routine.h"
#include "platform/host/Desktop.h"
#include "platform/host/HostActivity.h"

namespace ferro {
namespace {

constexpr float kMenuWidth = 88, kMenuHeight = 32, kMenuMargin = 8;

int gKeyboardSession = 0;
int gLastTimer = 0;

Settings::Value Setting(std::string_view name) {
    return Settings::Get("minigame")[name];
}

struct Timers : TextMap<RoutineHandle> {};

double NowInMilliseconds() {
    return Time::GetRealTimeAsDouble() * 1000;
}

Routine RunTimer(std::string key, int delay, int lifeTime, std::function<void()> tick) {
    const double start = NowInMilliseconds();
    // With a delay of 100 and a lifeTime of 250, ticks fall due at 100 and 200; the next, at 300,
    // lies past the end and the loop stops.
    for (double due = start + delay; lifeTime <= 0 || due <= start + lifeTime;) {
        co_await NextFrame();
        if (NowInMilliseconds() < due) continue;
        // Ticks that a long frame has missed are not made up for.
        due = std::max(due + delay, NowInMilliseconds());
        tick();
    }
    Immortal<Timers>().erase(key);
}

}  // namespace

std::string MiniGameHost::GetBrand() {
    return Setting("brand").AsString("desktop");
}

std::string MiniGameHost::GetPlatform() {
    return Setting("platform").AsString("android");
}

float MiniGameHost::GetPixelRatio() {
    return Setting("pixelRatio").AsFloat(1);
}

int MiniGameHost::GetDeviceMemory() {
    return Setting("deviceMemory").AsInt(SystemInfo::GetMemorySize(), 0);
}

Rect MiniGameHost::GetMenuButton() {
    return {static_cast<float>(Screen::GetWidth()) - kMenuMargin - kMenuWidth, kMenuMargin, kMenuWidth, kMenuHeight};
}

int MiniGameHost::GetEnterScene() {
    return Setting("scene").AsInt(0);
}

std::string MiniGameHost::GetShareTicket() {
    return Setting("shareTicket").AsString("");
}

void MiniGameHost::Restart() {
    HostActivity::CallPlatformFunc("RestartApp", "");
}

void MiniGameHost::OfferRestart(const std::string& question) {
    // The setting "confirm" stands for a yes, and then no dialog is shown.
    if (Setting("confirm").AsBool(false) || Desktop::Confirm(HostActivity::GetProductName(), question)) Restart();
}

void MiniGameHost::ShowKeyboard(std::string_view value, std::function<void(std::string)> onEntered) {
    const int session = ++gKeyboardSession;
    if (Setting("typedText").IsNull()) return;
    MainThread::Post([=, text = std::string(value) + Setting("typedText").AsString()] {
        // Showing the keyboard again or hiding it raises the number, so a text posted earlier is
        // dropped.
        if (session == gKeyboardSession) onEntered(text);
    });
}

void MiniGameHost::HideKeyboard() {
    ++gKeyboardSession;
}

std::string MiniGameHost::SetInterval(int delay, int lifeTime, std::function<void()> tick) {
    std::string key = std::to_string(++gLastTimer);
    const RoutineHandle timer = RoutineScheduler::Start(RunTimer(key, std::max(delay, 0), lifeTime, std::move(tick)));
    // With a lifeTime above 0 but below the delay, the routine ends without a tick and has already
    // erased its key; storing it then would leave a dead entry.
    if (timer.IsRunning()) Immortal<Timers>()[key] = timer;
    return key;
}

void MiniGameHost::ClearInterval(std::string_view key) {
    if (const auto timer = Immortal<Timers>().extract(std::string(key))) timer.mapped().Stop();
}

}  // namespace ferro
