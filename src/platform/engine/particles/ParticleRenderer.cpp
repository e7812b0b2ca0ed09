/*
 * Turns the particles of the object's ParticleSystem into camera-facing or flat squares, four
 * vertices and two triangles each. Particle positions go through the system's matrix, while the
 * squares' axes are built directly in world space and take their scale from GetSizeScale. Bounds
 * and mesh share SizeOf, so both follow the same size curve.
 */
#include "platform/engine/particles/ParticleRenderer.h"

#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {
namespace {

constexpr std::array<Vector2, 4> kCorners = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
/// How far the corner of a square of side 1 reaches, however it is turned.
constexpr float kHalfDiagonal = 0.7072f;

float SizeOf(const Particle& particle, const ParticleSettings& settings) {
    return particle.size * settings.GetSizeFactor(particle.GetProgress());
}

}  // namespace

FERRO_DESCRIBE(ParticleRenderer) {
    type.Field<&ParticleRenderer::mFlat>("flat");
}

Bounds ParticleRenderer::GetBounds() const {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    if (!system || system->GetParticles().empty()) return {GetTransform().GetPosition()};

    Vector3 min = system->GetParticles().front().position, max = min;
    float largest = 0;
    for (const Particle& particle : system->GetParticles()) {
        min = glm::min(min, particle.position);
        max = glm::max(max, particle.position);
        // A negative size turns the square by half a turn but reaches just as far.
        largest = std::max(largest, std::abs(SizeOf(particle, system->GetSettings())));
    }
    Bounds bounds = Bounds::FromMinMax(min, max).Transformed(system->GetParticlesToWorld());
    // The margin comes after the transform because it is already in world units. A largest size of
    // 2 at scale 3 adds 2 * 3 * 0.7072, about 4.24, on each side.
    bounds.extents += largest * system->GetSizeScale() * kHalfDiagonal;
    return bounds;
}

void ParticleRenderer::Build(MeshData& mesh, const Viewpoint& viewpoint) {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    if (!system) return;
    const ParticleSettings& settings = system->GetSettings();
    const Matrix4x4 toWorld = system->GetParticlesToWorld();
    const Vector3 right = (mFlat ? GetTransform().GetRight() : viewpoint.right) * system->GetSizeScale();
    const Vector3 up = (mFlat ? GetTransform().GetForward() : viewpoint.up) * system->GetSizeScale();

    for (const Particle& particle : system->GetParticles()) {
        const float size = SizeOf(particle, settings);
        const float cosine = std::cos(glm::radians(particle.rotation)) * size;
        const float sine = std::sin(glm::radians(particle.rotation)) * size;
        // Both axes keep the length of the particle's size while they turn. At 90 degrees xAxis
        // lies along up and yAxis along minus right.
        const Vector3 xAxis = right * cosine + up * sine;
        const Vector3 yAxis = up * cosine - right * sine;
        const Vector3 centre = MultiplyPointAffine(toWorld, particle.position);
        const Color color = particle.color * settings.GetColorFactor(particle.GetProgress());

        // Indices count from the vertices already in the mesh, as all particles share one.
        const auto first = static_cast<uint32_t>(mesh.positions.size());
        for (const Vector2& corner : kCorners) {
            mesh.positions.push_back(centre + xAxis * (corner.x - 0.5f) + yAxis * (corner.y - 0.5f));
            mesh.colors.push_back(color);
            mesh.uv.push_back(corner);
        }
        for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) mesh.subMeshes[0].push_back(first + corner);
    }
}

}  // namespace ferro
