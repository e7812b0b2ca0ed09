#include "core/WebGL_Confing.h"

#include "core/BLog.h"
#include "core/Paths.h"
#include "platform/engine/base/Application.h"

namespace ferro {

void WebGL_Confing::Init() {
    const Variant variant = Application::Options.variant;
    IsWebglRuntime = variant != Variant::Phone;
    IsWxRuntime = variant == Variant::MiniGame;
    IsDyRuntime = false;
    IsLocalTest = !IsWebglRuntime;
    Paths::Initpath();
    BLog::OpenLog();
}

std::string WebGL_Confing::GetPlatformFile() {
    const std::string appId = getAppId ? getAppId() : "";
    return appId.empty() ? "platform/platform.lua" : fmt::format("platform/platforms/platform_{}.lua", appId);
}

}  // namespace ferro
