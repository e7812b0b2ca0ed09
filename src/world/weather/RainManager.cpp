/*
 * Adds lightning and floor water to the falling and ground meshes that Weather runs. OpenRain
 * clears the timers and the water, and the base class calls OnLoaded once the bundle is in, then
 * OnUpdated each running frame, then OnReleasing while the last groups fall. Lightning counts up
 * to a strike, whose bolt then fades by its remaining time. DestroyAll undoes it all, including
 * the shaders exchanged on the tiles.
 */
#include "world/weather/RainManager.h"

#include "assets/batch/WWWLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

// The camera stands 1000 units from the one for snow, as both draw the same layer and only
// distance keeps the two apart. From 30 down to -15 is 45 units, three times the group spacing, so
// the three groups stay evenly spaced as they start again.
constexpr Weather::Kind kRain = {
    .managerName = "GlobaRainManagerObject",
    .batchName = "rainObject",
    .cameraName = "RainCamera",
    .falling = {"rain", "RainGroup", "rain_LQ", "rain", "B/Scene/Rain"},
    .ground = {"splash", "splash_root", "splash_LQ", "splash", "B/Scene/SceneRainSplash"},
    .cameraX = -3000,
    .groupOffset = 24,
    .speed = 40,
    .startHeight = 30,
    .hideHeight = -15,
    .groundStagger = 0.7f,
    .groundInterval = 1,
    .windWeakening = 0.2f,
};

// The light texture holds this many pictures side by side. A scale and an offset of 0.25 show the
// second one, from 0.25 to 0.5.
constexpr int lightSpriteFrame = 4;
constexpr float kBoltDistance = 1.28f;

}  // namespace

FERRO_DESCRIBE(RainManager) {}

RainManager::RainManager() : Weather(kRain) {}

RainManager& RainManager::GetInstance() {
    return FindOrCreate<RainManager>(kRain);
}

void RainManager::ForceCloseRain() {
    ForceClose(kRain);
}

void RainManager::OpenRain(std::string_view bundlePath) {
    BLog::Log("OpenRain");
    // Checked here as well as in Open, because the resets below must not touch a rain that is
    // running.
    if (GetState() != RunState::None) return;
    m_light.passTime = m_light.showTime = 0;
    m_tileMap.reset();
    Open(bundlePath);
}

void RainManager::CloseRain() {
    BLog::Log("ColseRain");
    SetState(RunState::Release);
}

void RainManager::ChangeSceneToClear() {
    // This has to come before Clear: it gives the tiles their shaders back, and Clear forgets
    // which those were.
    DestroyAll();
    m_tileMap.Clear();
}

void RainManager::CreateRainCamera(float fieldOfView, float nearClipPlane, float farClipPlane, float height,
                                   float rotationX, float rotationY, float rotationZ) {
    CreateCamera(fieldOfView, nearClipPlane, farClipPlane, height, {rotationX, rotationY, rotationZ});
}

void RainManager::SetLightScreenArg(bool open, float intervalTime, float intensity, float existTotalTime) {
    m_light.open = open;
    m_light.intervalTime = intervalTime;
    m_light.intensity = intensity;
    m_light.existTotalTime = existTotalTime;
}

void RainManager::SetWindArg(bool open, float begin_speed, float max_speed, float intervalTime, float totalExistTime) {
    m_wind.settings = {open, begin_speed, max_speed, intervalTime, totalExistTime};
}

void RainManager::SetFloorWaterStrengthArg(bool open, float maxWaterStrength, float colorIntensity) {
    m_tileMap.open = open;
    m_tileMap.maxWaterStrength = maxWaterStrength;
    m_tileMap.colorIntensity = colorIntensity;
    if (!open) m_tileMap.RestoreShaders();
}

void RainManager::OnLoaded(const WWWLoader& loader, Transform& mainCamera) {
    constexpr Vector2 kFrameWidth(1.f / lightSpriteFrame, 0);
    const auto material = MakeAsset<Material>(ShaderManager::GetInstance().FindShader("B/Particles/Additive"));
    material->SetMainTexture(loader.Load<Texture2D>("light"));
    material->SetTextureScale(ShaderManager::MainTexId, {kFrameWidth.x, 1});
    material->SetTextureOffset(ShaderManager::MainTexId, kFrameWidth);
    m_light.bolt = MeshRenderer::AddTo(*GameObject::Create("light", mainCamera), Mesh::CreateQuad(), material);
    m_light.bolt->SetEnabled(false);
    m_light.bolt->GetTransform().SetLocalPose({5.02f, 4.97f, kBoltDistance}, FromEuler({0, 0, -29.6f}),
                                              {6.25f, 13.2f, 11.2f});

    m_tileMap.normal = loader.Load<Texture2D>("water_normal");
    // Has no effect if CreateRainCamera has already made a camera, so these values are only the
    // default.
    CreateCamera(/*fieldOfView=*/30, /*nearClip=*/5, /*farClip=*/50, /*height=*/0, {30, 0, 0});
}

void RainManager::OnUpdated(float deltaTime) {
    // Comes before the base call, in which the wind's sound function may end the rain; tiles still
    // waiting would otherwise be converted after the shaders had been restored.
    m_tileMap.Rise();
    Weather::OnUpdated(deltaTime);
    // Read after the wind has been stepped. The groups have already moved in this frame, so they
    // take the new angle in the next.
    if (m_wind.settings.open) curAngle = GetWindAngle();

    // Runs even with lightning switched off, so that a bolt already showing still fades out.
    FadeBolt(deltaTime);
    if (m_light.open && (m_light.passTime += deltaTime) >= m_light.intervalTime) Strike();
}

void RainManager::Strike() {
    m_light.passTime = 0;
    m_light.showTime = m_light.existTotalTime;
    if (m_light.bolt) {
        m_light.bolt->GetTransform().SetLocalPose({RandomBetween(-10, 10), 6.5f, kBoltDistance},
                                                  FromEuler({0, 0, RandomBetween(-30, -20)}),
                                                  {RandomBetween(5, 6), RandomBetween(9, 13), RandomBetween(8, 11)});
    }
    // A step of zero shows the new bolt at full brightness at once, without taking anything from
    // its time.
    FadeBolt(0);
    m_playLightSound();
}

void RainManager::FadeBolt(float deltaTime) {
    if (!m_light.bolt) return;
    m_light.showTime = std::max(m_light.showTime - deltaTime, 0.f);
    m_light.bolt->SetEnabled(m_light.showTime > 0);
    // With an intensity of 2 and a total time of 1, a bolt with 0.25 left has a brightness of 0.5.
    // Alpha stays at 1, so only the color fades.
    const float brightness = m_light.intensity * InverseLerp(0, m_light.existTotalTime, m_light.showTime);
    m_light.bolt->GetSharedMaterial()->SetMainColor((Color::White() * brightness).WithAlpha(1));
}

void RainManager::OnReleasing() {
    // No Strike follows here: a closing rain lets its last bolt fade and starts no other.
    m_tileMap.Drain();
    FadeBolt(Time::GetDeltaTime());
}

void RainManager::DestroyAll() {
    Weather::DestroyAll();
    // The handle is taken out first, so a second call finds none, and a bolt that is already gone
    // is skipped.
    if (const Handle<MeshRenderer> bolt = std::exchange(m_light.bolt, {})) Destroy(bolt->GetGameObject());
    m_playLightSound = {};
    m_tileMap.RestoreShaders();
    m_tileMap.normal = {};
}

}  // namespace ferro
