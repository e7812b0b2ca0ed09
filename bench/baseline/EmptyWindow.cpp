// What starting any program on this engine costs: it opens the window, draws one frame and waits to be killed.

#include <unistd.h>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/FrameLoop.h"
#include "platform/engine/scene/GameObject.h"

int main() {
    using namespace ferro;
    Application::Options.headless = true;
    GameObject::Create()->AddComponent<Camera>();
    FrameLoop::RunFrame();
    EngineLog::Info("drawn");
    pause();
}
