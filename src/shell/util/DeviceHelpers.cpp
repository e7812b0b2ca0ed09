/*
 * Reads screen, heap and host values from the platform layer for the scripts, and sets up the text
 * cipher's key.
 */
#include "shell/util/DeviceHelpers.h"

#include "core/TextEncrypt.h"
#include "platform/engine/render/Screen.h"
#include "platform/host/Machine.h"

namespace ferro {
namespace {

constexpr float kAssumedDotsPerInch = 100;

}  // namespace

void DeviceHelpers::InitEncryptKey() {
    TextEncrypt::DeriveKey(Ferro3DHelper::getPackageName());
}

// Divides the diagonal in pixels by the density: 1920 by 1080 at 400 dots per inch gives about
// 5.5. A density of 0 or less is replaced by 100, which also avoids a division by zero.
float DeviceHelpers::GetDeviceScreenSize() {
    const float density = Screen::GetDpi();
    return glm::length(Vector2(Screen::GetWidth(), Screen::GetHeight())) /
           (density > 0 ? density : kAssumedDotsPerInch);
}

int64_t DeviceHelpers::GetVelaHeapSize() {
    return Machine::GetHeap().GetReserved();
}

int64_t DeviceHelpers::GetVelaUsedSize() {
    return Machine::GetHeap().used;
}

std::optional<std::string> DeviceHelpers::GetWXPlatform() {
    const std::string& platform = WXHelper::WxSystemInfo.platform;
    return platform.empty() ? std::nullopt : std::optional(platform);
}

}  // namespace ferro
