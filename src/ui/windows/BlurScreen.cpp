/*
 * Renders cameras into a temporary texture and shows that picture in a new widget, with or without
 * blur. Grab makes the picture, GrepSceneAndUIInternal chooses the cameras for it and Blur builds
 * the widget, so the public functions only combine these steps. The picture passes to the widget
 * and is not released here.
 */
#include "ui/windows/BlurScreen.h"

#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {
namespace {

constexpr int kDepthBits = 16;
constexpr float kSceneAndUIPercent = 0.5f;

struct BlurSettings {
    int power = 0;
    float radius = 0;
    int iterations = 0;
};

Ref<RenderTexture> Grab(std::string name, float percent, std::initializer_list<Handle<Camera>> cameras) {
    const Vector2 size = WexoTools::GetScreenSize() * percent;
    // A share of 0.5 on a 1920 by 1080 screen takes a picture of 960 by 540.
    const Ref<RenderTexture> picture = RenderTexture::GetTemporary({ToInteger(size.x), ToInteger(size.y), kDepthBits});
    picture->SetName(std::move(name));
    picture->SetFilter(FilterMode::Bilinear);
    // It holds what its last user left, and the UI camera clears only the depth.
    Graphics::Clear(picture, Color::Black());
    for (const Handle<Camera>& camera : cameras) {
        if (!camera) continue;
        const Ref<RenderTexture> ownTarget = camera->GetTargetTexture();
        camera->SetTargetTexture(picture);
        camera->Render();
        // The camera gets its own target back, or it would go on drawing into the picture. Its
        // handle is tested again because the camera may not outlive its own render.
        if (camera) camera->SetTargetTexture(ownTarget);
    }
    RenderTexture::SetActive({});
    return picture;
}

Ref<RenderTexture> GrepSceneAndUIInternal(float percent, Handle<Camera> camera) {
    const Handle<GameUIManager> windows = GameUIManager::instance();
    // The order matters: the scene is drawn first and the UI over it. Grab skips a camera that is
    // missing.
    return Grab("GrepSceneAndUI tmpRT", percent,
                {camera ? camera : Camera::GetMain(), windows ? windows->camera : nullptr});
}

Handle<UITexture> Blur(const Ref<RenderTexture>& picture, std::optional<BlurSettings> blur) {
    const Handle<GameUIManager> windows = GameUIManager::instance();
    const auto widget = WexoTools::AddChild(windows ? windows->uiRoot : nullptr, "Screen")->AddComponent<UITexture>();
    widget->SetMainTexture(picture);
    const BlurSettings settings = blur.value_or(BlurSettings());
    widget->power = settings.power;
    widget->radius = settings.radius;
    widget->iterations = settings.iterations;
    widget->SetBlur(blur.has_value());
    return widget;
}

}  // namespace

Handle<UITexture> BlurScreen::GrepScene(int power, float radius, int iterations, std::optional<float> percent) {
    const Handle<Camera> camera = Camera::GetMain();
    // Tested before Grab, so that no texture is taken and no widget made when there is nothing to
    // draw.
    if (!camera) return {};
    return Blur(Grab("GrepSceneInternal tmpRT", percent.value_or(1), {camera}),
                BlurSettings{power, radius, iterations});
}

Handle<UITexture> BlurScreen::GrepSceneAndUI(int power, float radius, int iterations, Handle<Camera> camera) {
    return Blur(GrepSceneAndUIInternal(kSceneAndUIPercent, camera), BlurSettings{power, radius, iterations});
}

Handle<UITexture> BlurScreen::GrepSceneAndUIWithoutBlur(float percent, Handle<Camera> camera) {
    return Blur(GrepSceneAndUIInternal(percent, camera), std::nullopt);
}

}  // namespace ferro
