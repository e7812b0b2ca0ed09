/*
 * Gathers what drawing with a camera needs into one View: matrices, eye position, ambient light,
 * fog and the chosen lights. The camera position must be set before AddLights runs, because point
 * lights are ranked by their distance from it.
 */
#include <algorithm>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Drawer.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {
namespace {

/// Any directional light goes before the point lights.
std::pair<bool, float> Importance(const Light& light, Vector3 eye) {
    if (light.kind == LightKind::Directional) return {true, light.intensity};
    // The 1 keeps the division finite at distance 0. Intensity 2 and range 10 at distance 4 score
    // 2 * 10 / (1 + 4) = 4.
    return {false, light.intensity * light.range / (1 + glm::distance(light.GetTransform().GetPosition(), eye))};
}

void AddLights(View& view) {
    const Vector3 eye(view.cameraPosition);
    const int limit = std::clamp(QualitySettings::PixelLightCount, 0, QualitySettings::kMaxPixelLights);
    std::array<const Light*, QualitySettings::kMaxPixelLights> chosen{};
    // Each round takes the best light not yet chosen, so the arrays end up in order of importance;
    // on a tie the earlier light stays.
    for (; view.lightCount < limit; ++view.lightCount) {
        const Light* best = nullptr;
        for (const Light* light : Light::GetAll()) {
            if (std::ranges::count(chosen, light) > 0) continue;
            if (!best || Importance(*light, eye) > Importance(*best, eye)) best = light;
        }
        if (!best) break;
        chosen[view.lightCount] = best;
        const Transform& transform = best->GetTransform();
        // The fourth component tells the kinds apart: 0 with a direction towards the light, 1 with
        // a position.
        view.lightPositions[view.lightCount] = best->kind == LightKind::Directional
                                                   ? Vector4(-transform.GetForward(), 0)
                                                   : Vector4(transform.GetPosition(), 1);
        view.lightColors[view.lightCount] = (best->color * best->intensity).WithAlpha(best->range).ToVector();
    }
}

}  // namespace

View View::Of(const Camera& camera) {
    View view{camera.GetWorldToCamera(), camera.GetProjection()};
    view.worldToClip = view.projection * view.worldToCamera;
    // The last column of the inverse is the camera's origin in world space.
    view.cameraPosition = Inverse(view.worldToCamera)[3];
    view.ambientLight = RenderSettings::AmbientLight.ToVector();
    view.fogColor = RenderSettings::FogColor.ToVector();
    view.fog =
        Vector4(RenderSettings::FogStart, RenderSettings::FogEnd, RenderSettings::FogDensity, RenderSettings::Fog);
    AddLights(view);
    return view;
}

}  // namespace ferro
