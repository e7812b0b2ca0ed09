#include "ui/windows/GameUIPanelBase.h"

#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "shell/diagnostics/ProfileRecordToFile.h"

namespace ferro {

FERRO_DESCRIBE(GameUIPanelBase) {}

void GameUIPanelBase::MarkResourcesStarted() {
    mResourceReady = true;
    dispayFrameCount = Time::GetFrameCount();
}

void GameUIPanelBase::OnLateFrame() {
    if (mDisplayed || !mResourceReady || !mCanOpen || Time::GetFrameCount() <= dispayFrameCount) return;
    mDisplayed = true;
    const ProfileSample sample("CallLuaFunc[OnWindowDisplay] Layout: " + layoutName);
    LuaScriptMgr::CallLuaFunction("OnWindowDisplay", PanelIndex);
}

}  // namespace ferro
