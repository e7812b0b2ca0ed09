#include "support/EngineState.h"

#include <array>
#include <functional>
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
#include "support/ProcessState.h"

namespace ferro::test {
namespace {

constexpr double kStep = 1.0 / 60;

/// The settings that a test may change, as PrepareEngine found them.
struct NotedSettings {
    LaunchOptions options;
    int targetFrameRate = 0;
    std::array<std::string, Layers::kCount> layerNames;
    std::array<std::array<bool, Layers::kCount>, Layers::kCount> ignoredCollisions{};
    LoadingPriority loadingPriority = LoadingPriority::Normal;
    std::function<void(const std::string&)> reportDamagedFile;

    Color ambientLight;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 0, fogDensity = 0;
    float haloStrength = 0, flareStrength = 0, flareFadeSpeed = 0;

    int qualityLevel = 0;
    int pixelLightCount = 0, bonesPerVertex = 0, antiAliasing = 0, verticalSyncCount = 0;
    AnisotropyMode anisotropy = AnisotropyMode::PerTexture;
    bool invertCulling = false;
    int globalMaximumDetail = 0;

    void Note() {
        options = Application::Options;
        targetFrameRate = Application::TargetFrameRate;
        for (int layer = 0; layer < Layers::kCount; ++layer) {
            layerNames[layer] = Layers::GetName(layer);
            for (int other = 0; other < Layers::kCount; ++other) {
                ignoredCollisions[layer][other] = Physics::IsLayerCollisionIgnored(layer, other);
            }
        }
        loadingPriority = BackgroundLoading::GetPriority();
        reportDamagedFile = Bundle::reportDamagedFile;

        ambientLight = RenderSettings::AmbientLight;
        fog = RenderSettings::Fog;
        fogColor = RenderSettings::FogColor;
        fogStart = RenderSettings::FogStart;
        fogEnd = RenderSettings::FogEnd;
        fogDensity = RenderSettings::FogDensity;
        haloStrength = RenderSettings::HaloStrength;
        flareStrength = RenderSettings::FlareStrength;
        flareFadeSpeed = RenderSettings::FlareFadeSpeed;

        qualityLevel = QualitySettings::GetLevel();
        pixelLightCount = QualitySettings::PixelLightCount;
        bonesPerVertex = QualitySettings::BonesPerVertex;
        anisotropy = QualitySettings::Anisotropy;
        antiAliasing = QualitySettings::AntiAliasing;
        verticalSyncCount = QualitySettings::VerticalSyncCount;
        invertCulling = Graphics::InvertCulling;
        globalMaximumDetail = Shader::GlobalMaximumDetail;
    }

    void PutBack() const {
        Application::Options = options;
        Application::TargetFrameRate = targetFrameRate;
        for (int layer = 0; layer < Layers::kCount; ++layer) {
            if (Layers::GetName(layer) != layerNames[layer]) Layers::SetName(layer, layerNames[layer]);
            for (int other = layer; other < Layers::kCount; ++other) {
                if (Physics::IsLayerCollisionIgnored(layer, other) != ignoredCollisions[layer][other]) {
                    Physics::IgnoreLayerCollision(layer, other, ignoredCollisions[layer][other]);
                }
            }
        }
        // The screen follows the options of each test, as it does in a new process, until a test sizes it.
        Screen::StartAfresh();
        BackgroundLoading::SetPriority(loadingPriority);
        Bundle::reportDamagedFile = reportDamagedFile;

        RenderSettings::AmbientLight = ambientLight;
        RenderSettings::Fog = fog;
        RenderSettings::FogColor = fogColor;
        RenderSettings::FogStart = fogStart;
        RenderSettings::FogEnd = fogEnd;
        RenderSettings::FogDensity = fogDensity;
        RenderSettings::HaloStrength = haloStrength;
        RenderSettings::FlareStrength = flareStrength;
        RenderSettings::FlareFadeSpeed = flareFadeSpeed;
        RenderSettings::Lightmaps().clear();

        QualitySettings::SetLevel(qualityLevel);
        QualitySettings::PixelLightCount = pixelLightCount;
        QualitySettings::BonesPerVertex = bonesPerVertex;
        QualitySettings::Anisotropy = anisotropy;
        QualitySettings::AntiAliasing = antiAliasing;
        QualitySettings::VerticalSyncCount = verticalSyncCount;
        Graphics::InvertCulling = invertCulling;
        Shader::GlobalMaximumDetail = globalMaximumDetail;
        Shader::ClearGlobals();
    }
};

NotedSettings& Noted() {
    static NotedSettings settings;
    return settings;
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
    Settings::Reset();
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
    Noted().Note();
}

void AddEngineSteps() {
    static const bool added = [] {
        // Registered before the layers' steps, so these run after theirs, which may still need the scene; among these
        // too the last registered runs first.
        ProcessState::AfterEachTest("the preferences", Preferences::Reload);
        ProcessState::AfterEachTest("the settings", [] { Noted().PutBack(); });
        ProcessState::AfterEachTest("the application", PutBackApplication);
        ProcessState::AfterEachTest("the clock", StartClock);
        ProcessState::AfterEachTest("the input", Input::Reset);
        ProcessState::AfterEachTest("the open bundles", CloseBundles);
        ProcessState::AfterEachTest("the scene", ClearScene);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
