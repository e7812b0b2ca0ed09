/*
 * Records drawing as a list of commands and replays it for one camera. The public methods just
 * append to the list and touch no device; Execute walks it in order and hands each command to the
 * matching overload of Run. Run carries what later commands depend on: the current target, which
 * starts as the camera's, and the temporary textures held by id. Replaying leaves the list as it
 * was, so it can be executed again.
 */
#include "platform/engine/render/CommandBuffer.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Drawer.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// One execution. Nothing is called back during it, so there is never more than one.
class CommandBuffer::Run {
public:
    Run(const Camera& camera, RenderTexture& cameraTarget)
        : mCamera(camera), mView(View::Of(camera)), mCameraTarget(cameraTarget), mTarget(cameraTarget) {}

    // Gives back whatever the commands did not release. The list is one vector shared by every
    // execution, so it must be empty before the next Run starts; clearing it keeps its memory.
    ~Run() {
        for (const auto& [id, texture] : mTemporaries) RenderTexture::ReleaseTemporary(texture);
        mTemporaries.clear();
    }

    // Taking an id that is still held gives the older texture back first, so an id stands for one
    // texture at most.
    void operator()(const TakeCommand& command) {
        (*this)(ReleaseCommand{command.id});
        mTemporaries.emplace_back(command.id, RenderTexture::GetTemporary(command.description));
        mTemporaries.back().second->SetFilter(command.filter);
    }

    void operator()(const ReleaseCommand& command) {
        const auto found = std::ranges::find(mTemporaries, command.id, &Temporary::first);
        if (found == mTemporaries.end()) return;
        RenderTexture::ReleaseTemporary(found->second);
        mTemporaries.erase(found);
    }

    void operator()(const TargetCommand& command) { mTarget = Cast<RenderTexture>(Resolve(command.target)); }

    void operator()(const ClearCommand& command) const {
        // Graphics::Clear takes an empty target for the screen, so a target that did not resolve
        // has to stop here.
        if (mTarget) Graphics::Clear(mTarget, command.color);
    }

    void operator()(const GlobalCommand& command) const {
        Shader::Globals().SetTexture(command.id, Resolve(command.texture));
    }

    void operator()(const BlitCommand& command) {
        // Set even when the source is missing, since later commands go on drawing into this
        // target.
        mTarget = Cast<RenderTexture>(Resolve(command.target));
        const Ref<Texture> source = Resolve(command.source);
        if (source && mTarget) Graphics::Blit(source, mTarget, command.material, command.pass);
    }

    void operator()(const DrawCommand& command) const {
        // A renderer that is gone gives null here. Its command carries no mesh, so the geometry
        // below has none either and nothing is drawn.
        Renderer* renderer = command.renderer.Get();
        if (!mTarget || !command.material || !command.material->GetShader()) return;
        if (renderer && !renderer->GetGameObject().IsActiveInHierarchy()) return;
        const Geometry geometry =
            renderer ? renderer->GetGeometry(mCamera) : Geometry{command.mesh.Get(), command.localToWorld};
        if (!geometry.mesh || command.subMesh < 0) return;
        // Counted within the geometry's own range: with firstSubMesh 2 and subMeshCount 1, only 0
        // passes, and DrawCall::Of turns it into 2.
        if (geometry.subMeshCount > 0 && command.subMesh >= geometry.subMeshCount) return;
        // Each draw gets a new Drawer, because commands in between may bind another target or
        // change device state that a kept one would believe unchanged.
        Drawer(*mTarget, mView)
            .Draw(DrawCall::Of(geometry, command.subMesh, *command.material, renderer), command.pass);
    }

private:
    using Temporary = std::pair<PropertyId, Ref<RenderTexture>>;

    Ref<Texture> Resolve(const TextureSlot& slot) const {
        if (const Ref<Texture>* given = std::get_if<Ref<Texture>>(&slot)) return *given;
        if (std::holds_alternative<CameraTarget>(slot)) return mCameraTarget;
        const auto found = std::ranges::find(mTemporaries, std::get<PropertyId>(slot), &Temporary::first);
        return found == mTemporaries.end() ? nullptr : found->second;
    }

    const Camera& mCamera;
    const View mView;
    const Ref<RenderTexture> mCameraTarget;
    Ref<RenderTexture> mTarget;
    std::vector<Temporary>& mTemporaries = Immortal<std::vector<Temporary>>();
};

void CommandBuffer::Execute(const Camera& camera, RenderTexture& cameraTarget) const {
    Run run(camera, cameraTarget);
    for (const Command& command : mCommands) std::visit(run, command);
}

void CommandBuffer::GetTemporary(PropertyId id, const RenderTextureDescription& description, FilterMode filter) {
    mCommands.push_back(TakeCommand{id, description, filter});
}

void CommandBuffer::ReleaseTemporary(PropertyId id) {
    mCommands.push_back(ReleaseCommand{id});
}

void CommandBuffer::SetTarget(TextureSlot target) {
    mCommands.push_back(TargetCommand{std::move(target)});
}

void CommandBuffer::ClearTarget(std::optional<Color> color) {
    mCommands.push_back(ClearCommand{color});
}

void CommandBuffer::SetGlobalTexture(PropertyId id, TextureSlot texture) {
    mCommands.push_back(GlobalCommand{id, std::move(texture)});
}

void CommandBuffer::Blit(TextureSlot source, TextureSlot target, Ref<Material> material, int pass) {
    mCommands.push_back(BlitCommand{std::move(source), std::move(target), std::move(material), pass});
}

void CommandBuffer::DrawMesh(Ref<Mesh> mesh, const Matrix4x4& localToWorld, Ref<Material> material, int subMesh,
                             int pass) {
    mCommands.push_back(DrawCommand{{}, std::move(mesh), localToWorld, std::move(material), subMesh, pass});
}

void CommandBuffer::DrawRenderer(Handle<Renderer> renderer, Ref<Material> material, int subMesh, int pass) {
    // The mesh and the matrix stay empty; the geometry is asked of the renderer at execution, for
    // the camera of that time.
    mCommands.push_back(DrawCommand{renderer, {}, {}, std::move(material), subMesh, pass});
}

}  // namespace ferro
