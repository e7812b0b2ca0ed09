#include "support/EngineState.h"

#include <array>
#include <vector>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Layers.h"
#include "platform/engine/base/Preferences.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/BackgroundLoading.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/Disposal.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/Scene.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"

namespace ferro::test {
namespace {

constexpr double kStep = 1.0 / 60;

/// Names and collisions of the layers, as one value to keep.
struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<std::array<bool, Layers::kCount>, Layers::kCount> ignoredCollisions{};

    static LayerTable Read() {
        LayerTable table;
        for (int layer = 0; layer < Layers::kCount; ++layer) {
            table.names[layer] = Layers::GetName(layer);
            for (int other = 0; other < Layers::kCount; ++other) {
                table.ignoredCollisions[layer][other] = Physics::IsLayerCollisionIgnored(layer, other);
            }
        }
        return table;
    }

    static void Write(const LayerTable& table) {
        for (int layer = 0; layer < Layers::kCount; ++layer) {
            if (Layers::GetName(layer) != table.names[layer]) Layers::SetName(layer, table.names[layer]);
            for (int other = layer; other < Layers::kCount; ++other) {
                const bool ignored = table.ignoredCollisions[layer][other];
                if (Physics::IsLayerCollisionIgnored(layer, other) != ignored) {
                    Physics::IgnoreLayerCollision(layer, other, ignored);
                }
            }
        }
    }
};

// The screen follows the options of each test, as it does in a new process, until a test sizes it; a window that a
// test sized goes back to that size too.
void PutBackScreen() {
    const std::pair sized(Screen::GetWidth(), Screen::GetHeight());
    ProcessState::Renew<std::shared_ptr<Screen::Kept>>();
    if (sized == std::pair(Screen::GetWidth(), Screen::GetHeight())) return;
    Screen::SetResolution(Screen::GetWidth(), Screen::GetHeight());
    ProcessState::Renew<std::shared_ptr<Screen::Kept>>();
}

// The settings that a test may change, as the tests begin. Among steps the last registered runs first: the quality
// level goes back before the settings that it sets, and the options before the screen that follows them.
void KeepSettings() {
    ProcessState::AfterEachTest("the screen and the shader globals", [] {
        PutBackScreen();
        RenderSettings::Lightmaps().clear();
        ProcessState::Renew<std::shared_ptr<Shader::Kept>>();
    });
    KeptValues::Keep("the engine's settings", Application::Options, Application::TargetFrameRate,
                     Bundle::reportDamagedFile, RenderSettings::AmbientLight, RenderSettings::Fog,
                     RenderSettings::FogColor, RenderSettings::FogStart, RenderSettings::FogEnd,
                     RenderSettings::FogDensity, RenderSettings::HaloStrength, RenderSettings::FlareStrength,
                     RenderSettings::FlareFadeSpeed, QualitySettings::PixelLightCount, QualitySettings::BonesPerVertex,
                     QualitySettings::Anisotropy, QualitySettings::AntiAliasing, QualitySettings::VerticalSyncCount,
                     Graphics::InvertCulling, Shader::GlobalMaximumDetail);
    KeptValues::KeepThrough("the quality level", QualitySettings::GetLevel, QualitySettings::SetLevel);
    KeptValues::KeepThrough("the loading priority", BackgroundLoading::GetPriority, BackgroundLoading::SetPriority);
    KeptValues::KeepThrough("the layers", LayerTable::Read, LayerTable::Write);
}

void StartClock() {
    Time::Reset();
    Time::SetStep(kStep);
}

// As the end of the program does it, without telling anyone that the program ends: the workers and devices stay.
void ClearScene() {
    Scene::Clear();
    RoutineScheduler::StopAll();
    RenderTexture::SetActive({});
    Disposal::Run();
}

// What the assets of a bundle hold stays whole while the layers' caches hold it.
void CloseBundles() {
    {
        const std::vector<Ref<Bundle>> open = Bundle::GetAllOpen();
        for (const Ref<Bundle>& bundle : open) {
            if (bundle) bundle->Unload(false);
        }
    }
    Disposal::Run();
}

void PutBackApplication() {
    Application::CancelQuit();
    Settings::Replace(Json());
    Application::SetPaused(false);
    Application::SetFocused(true);
    EngineLog::SetVerbose(true);
    EngineLog::SetConsoleEnabled(true);
    for (const LogType type : {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception}) {
        EngineLog::SetStackTraceEnabled(type, false);
    }
}

}  // namespace

void PrepareEngine() {
    Application::Options.headless = true;
    EngineLog::SetVerbose(true);
    StartClock();
}

void AddEngineSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Engine);
        // The last added runs first.
        ProcessState::RenewAfterEachTest<std::shared_ptr<Preferences::Kept>>("the preferences");
        KeepSettings();
        ProcessState::AfterEachTest("the application", PutBackApplication);
        ProcessState::AfterEachTest("the clock", StartClock);
        ProcessState::RenewAfterEachTest<std::shared_ptr<Input::Kept>>("the input");
        ProcessState::AfterEachTest("the open bundles", CloseBundles);
        ProcessState::AfterEachTest("the scene", ClearScene);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
