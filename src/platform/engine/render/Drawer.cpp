/*
 * Turns draw calls into OpenGL ES state and draws. DrawCall::Of gathers what a material and a
 * renderer contribute; a Drawer binds its target and uploads the view once, and then Draw binds
 * the mesh, sets the winding and walks the passes of the shader's level. DrawPass compares the
 * pass's setup with the last one and goes through Apply, which picks the program and sets
 * blending, depth, culling and stencil, only when they differ. That memory belongs to one Drawer,
 * so a new one starts by setting everything.
 */
#include "platform/engine/render/Drawer.h"

#include <GLES3/gl3.h>

#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Program.h"
#include "platform/engine/render/VertexChannel.h"

namespace ferro {
namespace {

// Each of these is in the order of its enumeration.
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_DST_COLOR,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kComparisons[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// GL_NONE is no face that glCullFace accepts; it marks that culling is to be switched off.
constexpr GLenum kCulledFaces[] = {GL_NONE, GL_FRONT, GL_BACK};
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
constexpr GLuint kAllStencilBits = 0xFF;

using Settings = PassSettings<int>;

/// A script may have put any number into the property.
GLenum Pick(std::span<const GLenum> choices, int number) {
    // A number out of range takes the nearest end: among the three culled faces, -1 gives GL_NONE
    // and 7 gives GL_BACK.
    return choices[std::clamp<int>(number, 0, static_cast<int>(choices.size()) - 1)];
}

bool Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
    return on;
}

Settings Resolve(const ShaderSource::Pass& pass, const ShaderSource& source, const ValueSources& values) {
    Settings settings;
    std::ranges::transform(pass.settings.values, settings.values.begin(), [&](const ShaderSource::Setting& setting) {
        if (!setting.property) return setting.constant;
        return ToInteger(values.GetVector(setting.property, source.FindProperty(setting.property)).x);
    });
    return settings;
}

void ApplyBlending(const Settings& settings) {
    using enum PassSetting;
    const auto factor = [&](PassSetting setting) { return Pick(kBlendFactors, settings[setting]); };
    // One times the source plus zero times the destination is the source itself, so blending can
    // be off. Colour and alpha must both be so.
    const bool replaces = factor(SourceColor) == GL_ONE && factor(DestinationColor) == GL_ZERO &&
                          factor(SourceAlpha) == GL_ONE && factor(DestinationAlpha) == GL_ZERO;
    if (Switch(GL_BLEND, !replaces)) {
        glBlendFuncSeparate(factor(SourceColor), factor(DestinationColor), factor(SourceAlpha),
                            factor(DestinationAlpha));
    }
    const int mask = settings[ColorMask];
    // The lowest bit is red, then green, blue and alpha: 7 writes the colour and keeps the
    // target's alpha.
    glColorMask(mask & 1, mask >> 1 & 1, mask >> 2 & 1, mask >> 3 & 1);
}

void ApplyDepthAndCulling(const Settings& settings) {
    using enum PassSetting;
    const GLenum culled = Pick(kCulledFaces, settings[Cull]);
    if (Switch(GL_CULL_FACE, culled != GL_NONE)) glCullFace(culled);
    // Stays on even for a test that always passes, because OpenGL writes no depth while the test
    // is disabled.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Pick(kComparisons, settings[DepthTest]));
    glDepthMask(settings[DepthWrite] != 0);
    if (Switch(GL_POLYGON_OFFSET_FILL, settings[DepthSlope] != 0 || settings[DepthBias] != 0)) {
        glPolygonOffset(static_cast<float>(settings[DepthSlope]), static_cast<float>(settings[DepthBias]));
    }
}

void ApplyStencil(const Settings& settings) {
    using enum PassSetting;
    const auto operation = [&](PassSetting setting) { return Pick(kStencilOperations, settings[setting]); };
    const GLenum test = Pick(kComparisons, settings[StencilTest]);
    // StencilFail is left out of the condition, since a test of GL_ALWAYS cannot fail and so never
    // uses it.
    if (Switch(GL_STENCIL_TEST,
               test != GL_ALWAYS || operation(StencilPass) != GL_KEEP || operation(StencilDepthFail) != GL_KEEP)) {
        glStencilFunc(test, settings[StencilReference], kAllStencilBits);
        glStencilOp(operation(StencilFail), operation(StencilDepthFail), operation(StencilPass));
    }
}

void Upload(const View& view) {
    static GLuint buffer = 0;
    if (buffer == 0) glGenBuffers(1, &buffer);
    glBindBufferBase(GL_UNIFORM_BUFFER, Program::kViewBinding, buffer);
    // New storage for each upload, so that draws already queued keep the view they were issued
    // with.
    glBufferData(GL_UNIFORM_BUFFER, sizeof view, &view, GL_STREAM_DRAW);
}

bool IsMirror(const Matrix4x4& m) {
    // The determinant of the upper 3x3 part, negative when an odd number of axes is flipped. A
    // scale of (-1, 1, 1) gives -1, a mirror; (-1, -1, 1) gives 1, which is only a turn.
    return glm::dot(glm::cross(Vector3(m[0]), Vector3(m[1])), Vector3(m[2])) < 0;
}

}  // namespace

// The call keeps pointers to the geometry and the material, so both must outlive it.
DrawCall DrawCall::Of(const Geometry& geometry, int subMesh, const Material& material, const Renderer* renderer) {
    Shader& shader = *material.GetShader();
    DrawCall call{&geometry, geometry.firstSubMesh + subMesh, &material, &shader, &shader.GetActiveLevel()};
    if (!renderer) return call;
    // An empty block stays null, so that renderers without values of their own compare equal in
    // Setup and share it.
    if (!renderer->GetPropertyBlock().IsEmpty()) call.block = &renderer->GetPropertyBlock();
    if (const int index = renderer->GetLightmapIndex(); index >= 0 && index < std::ssize(RenderSettings::Lightmaps())) {
        call.lightmap = RenderSettings::Lightmaps()[index].Get();
        call.lightmapTiling = renderer->GetLightmapTiling();
    }
    return call;
}

Drawer::Drawer(RenderTexture& target, View view, Mode mode) : mReady(target.BindAsTarget()), mMode(mode) {
    if (!mReady) return;
    const Vector2 size(target.GetWidth(), target.GetHeight());
    // Size and its inverse: a target of 200x100 gives (200, 100, 0.005, 0.01).
    view.targetSize = {size, 1.f / size};
    view.time = Time::GetTime();
    Upload(view);
    // The colour that a shader reads when the mesh supplies no array for that channel.
    glVertexAttrib4f(kColorChannel, 1, 1, 1, 1);
}

void Drawer::ClearBoundTarget(std::optional<Color> color) {
    // glClear obeys the write masks, and the last pass drawn may have left them off.
    glDepthMask(GL_TRUE);
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color->r, color->g, color->b, color->a);
    }
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
}

void Drawer::Draw(const DrawCall& call, int pass) {
    if (!mReady) return;
    if (Mesh* mesh = call.geometry->mesh; mesh != mMesh) {
        // After a failed bind no mesh is remembered, so the next call tries again instead of
        // drawing with whatever is bound.
        mMesh = mesh->Bind() ? mesh : nullptr;
        if (!mMesh) return;
    }
    // Two flips cancel out: a mirrored object drawn under InvertCulling has its ordinary winding
    // again.
    SetMirrored(IsMirror(call.geometry->localToWorld) != Graphics::InvertCulling);
    for (int index = 0; const ShaderSource::Pass& candidate : call.level->passes) {
        const bool enabled = !candidate.lightMode || call.material->ArePassesEnabled(candidate.lightMode);
        // The index counts switched-off passes too, so numbers stay fixed. A pass asked for by
        // number is drawn even if its light mode is off; kAllPasses is -1, matches no index and
        // leaves the choice to `enabled`.
        if (pass == index++ || (pass == kAllPasses && enabled)) DrawPass(call, candidate);
    }
}

void Drawer::DrawPass(const DrawCall& call, const ShaderSource::Pass& pass) {
    const Setup setup{&pass, call.material, call.block, call.lightmap != nullptr, call.geometry->boneTexture != 0};
    // Setup knows whether there is a lightmap but not which, so the lightmap itself is set for
    // every draw below.
    if (setup != mSetup) Apply(setup, *call.shader);
    if (!mProgram) return;
    mProgram->SetGeometry(*call.geometry);
    if (call.lightmap) mProgram->SetLightmap(*call.lightmap, call.lightmapTiling);
    mMesh->DrawBound(call.subMesh);
}

void Drawer::Apply(const Setup& setup, Shader& shader) {
    // Remembered before the program is known: if there is none, further draws with the same setup
    // are skipped without asking for it again.
    mSetup = setup;
    const uint32_t keywords = shader.GetKeywordBits(setup.material->GetKeywords());
    mProgram = shader.GetProgram(*setup.pass, {keywords, setup.skinned, setup.lightmapped});
    if (!mProgram) return;

    // Textures go first: a render texture that is bound for the first time is cleared, which changes the write masks.
    const ValueSources values{setup.block, &setup.material->GetValues()};
    mProgram->Use(values);

    Settings settings = Resolve(*setup.pass, shader.GetSource(), values);
    // Overrides whatever the shader states, so that the quad is neither culled nor hidden and
    // leaves the target's depth alone.
    if (mMode == Mode::Blit) {
        settings[PassSetting::Cull] = static_cast<int>(CullMode::Off);
        settings[PassSetting::DepthTest] = static_cast<int>(Comparison::Always);
        settings[PassSetting::DepthWrite] = false;
    }
    ApplyBlending(settings);
    ApplyDepthAndCulling(settings);
    ApplyStencil(settings);
}

void Drawer::SetMirrored(bool mirrored) {
    // Empty before the first draw, which compares unequal to both values, so the winding left by
    // an earlier Drawer is always replaced.
    if (std::exchange(mMirrored, mirrored) != mirrored) glFrontFace(mirrored ? GL_CCW : GL_CW);
}

}  // namespace ferro
