/*
 * Finds shaders by name, first among the registered ones and then in the open bundle, whose index
 * gives the path for a name. A load drops what is left of the previous one, asks
 * AllShaderLoadManagerEx for the bundles and continues in LoadIndependentShaderComplete once the
 * independent one arrives. A coroutine then registers the shaders of the index a few frames apart
 * and closes the bundle; a look-up that comes earlier loads its shader on demand. These steps
 * share mShaderDic, shaderNamePath and shaderBundle, so a new load also stops the coroutine of the
 * last one.
 */
#include "assets/shaders/ShaderManager.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/ResCommon.h"
#include "assets/shaders/AllShaderLoadManagerEx.h"
#include "assets/shaders/ShaderEXConfig.h"
#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/render/Window.h"

namespace ferro {
namespace {

constexpr int kConcurrentLoadsInGame = 3;
// RegisterRemaining waits this long before each shader, so 50 names take about 100 frames.
constexpr int kFramesEachShader = 2;

struct TransparentPair {
    std::string_view opaque;
    std::string_view transparent;
};

// A plain shader and its cutout form can share one transparent version: FlowLight and
// FlowLightCutout both give FlowLightTransparent.
constexpr TransparentPair kTransparentPairs[] = {
    {"B/Character/Unlit/Texture", "B/Character/Unlit/Transparent"},
    {"B/Character/Unlit/Transparent", "B/Character/Unlit/Transparent"},
    {"B/Character/Unlit/Cutout", "B/Character/Unlit/TransparentAndCutout"},
    {"B/ModelEffect/FlowLight", "B/ModelEffect/FlowLightTransparent"},
    {"B/ModelEffect/FlowLightCutout", "B/ModelEffect/FlowLightTransparent"},
    {"B/ModelEffect/FlowLightOneMask", "B/ModelEffect/FlowLightOneMaskTransparent"},
    {"B/ModelEffect/FlowLightOneMaskCutout", "B/ModelEffect/FlowLightOneMaskTransparent"},
    {"B/ModelEffect/FlowLightTwoMask", "B/ModelEffect/FlowLightTwoMaskTransparent"},
    {"B/ModelEffect/FlowLightTwoMaskCutout", "B/ModelEffect/FlowLightTwoMaskTransparent"},
    {"B/ModelEffect/MatCap/TexturedAdd", "B/ModelEffect/MatCap/TexturedAddTransparent"},
    {"B/ModelEffect/MatCap/TextureAddOneMask", "B/ModelEffect/MatCap/TextureAddOneMaskTransparent"},
    {"B/ModelEffect/MatCap/TextureAddTwoMask", "B/ModelEffect/MatCap/TextureAddTwoMaskTransparent"},
    {"B/Model/Scene/Toon", "B/Model/Scene/ToonTransparent"},
    {"B/Model/Scene/Toon2Hair", "B/Model/Scene/Toon2HairTransparent"},
};

// The update screen brings its own copies of these, which those of the bundles must be able to replace.
constexpr std::string_view kReplaceablePrefixes[] = {"Hidden/Unlit/Text",   "Hidden/Unlit/Transparent",
                                                     "Hidden/Unlit/BMFont", "Unlit/Text",
                                                     "Unlit/Transparent",   "Unlit/BMFont"};

// The prefix must open the name: "Unlit/Transparent Colored" is replaceable,
// "B/Character/Unlit/Transparent" is not.
bool IsReplaceable(std::string_view name) {
    return std::ranges::any_of(kReplaceablePrefixes, [&](std::string_view prefix) { return name.starts_with(prefix); });
}

}  // namespace

ShaderManager& ShaderManager::GetInstance() {
    return Immortal<ShaderManager>();
}

void ShaderManager::Init() {
    ResCommon::instance().findShader = [](std::string_view name) { return GetInstance().FindShader(name); };
}

void ShaderManager::LoadShaderBundle(Completion onComplete, Completion onCompleteForUpdate, bool isClear) {
    BLog::Log("ShaderManager LoadShaderBundle, isclear = {0}, frame = {1},cur time={2}", isClear, Time::GetFrameCount(),
              Time::GetRealTime());
    UnloadShaderBundle();
    // Left running, the coroutine would go on with the old names and at its end close the bundle
    // of the new load.
    ClientRoot::StopCoroutineFunc(loadRestShaderCoroutine);
    // ReadShaderPaths keeps the first path it meets for a name, so old entries left here would win
    // over the new index and be reported as duplicates.
    shaderNamePath.clear();
    // Without isClear the registered shaders go on answering look-ups, and a library that was
    // ready still counts as ready.
    if (isClear) {
        mShaderDic.clear();
        mAllShaderLoadComplete = false;
    }
    // LoadBundles tests the update callback to choose the tag, so both are stored before it runs.
    OnAllShaderLoadComplete = std::move(onComplete);
    OnAllShaderLoadCompleteForUpdate = std::move(onCompleteForUpdate);
    LoadBundles();
}

void ShaderManager::LoadBundles() {
    AllShaderLoadManagerEx& loader = AllShaderLoadManagerEx::GetInstance();
    loader.OnIndependentShaderComplete = std::bind_front(&ShaderManager::LoadIndependentShaderComplete, this);
    loader.ClearAllDependencyShaderBundle();
    loader.LoadDependencyShader();
    loader.LoadPackageShaderVariantsCollection("shaderSVC");
    loader.LoadIndependentShader("shaderEX", OnAllShaderLoadCompleteForUpdate ? UpdateShaderBundleTag : "");
}

void ShaderManager::LoadIndependentShaderComplete(Ref<Bundle> bundle, std::string_view updateTag) {
    if (!WebGL_Confing::IsWebglRuntime) CommonConst::MaxConcurrentWWWCnt = kConcurrentLoadsInGame;
    // ReadShaderPaths and FindShader load from this field, so it is set before either is used.
    shaderBundle = std::move(bundle);
    // It waits first, so nothing is gained by starting it after the callback, which may begin the next load.
    loadRestShaderCoroutine = ClientRoot::StartCoroutineFunc(RegisterRemaining(ReadShaderPaths()));
    BLog::Log("LoadIndependentShaderComplete, updateTag = {0}, frame = {1}", updateTag, Time::GetFrameCount());

    // Set before the callback, so that CheckAllShaderLoadComplete is already true inside it.
    mAllShaderLoadComplete = true;
    // A copy, because the callback may call LoadShaderBundle, which overwrites both members while
    // the callback is still running.
    const Completion callback =
        updateTag == UpdateShaderBundleTag ? OnAllShaderLoadCompleteForUpdate : OnAllShaderLoadComplete;
    if (callback) Guarded("shader library callback", callback);
    if (updateSDFShader) updateSDFShader(Resources::Load<Shader>("Shader/SdfText"));
}

// Fills shaderNamePath from the index and returns the names in their order, each once. Names A, B,
// A with paths p, q, r keep A at p and B at q; two names are returned and an error is logged,
// since 2 is not 3. Entries beyond the shorter list are dropped and logged too. Without an index
// the result is empty, and RegisterRemaining only closes the bundle.
std::vector<std::string> ShaderManager::ReadShaderPaths() {
    const Ref<ShaderEXConfig> config = FerroInterfaceAdapter::Load<ShaderEXConfig>(shaderBundle, "ShaderEXConfig");
    if (!config) {
        BLog::LogError("加载ShaderEXConfig失败！");
        return {};
    }
    const size_t count = std::min(config->shaderNames.size(), config->shaderPaths.size());
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = config->shaderNames[i];
        if (shaderNamePath.try_emplace(name, config->shaderPaths[i]).second) names.push_back(name);
    }
    if (names.size() != config->shaderNames.size() || names.size() != config->shaderPaths.size()) {
        BLog::LogError("ShaderEXConfig must have one path for each name, and each name once");
    }
    return names;
}

// The names are taken by value, because they must live in the coroutine across its waits.
Routine ShaderManager::RegisterRemaining(std::vector<std::string> names) {
    co_await NextFrame();
    for (const std::string& name : names) {
        co_await Frames(kFramesEachShader);
        // The result is not needed: FindShader registers what it loads, and returns at once for a
        // name that is already registered.
        FindShader(name);
    }
    UnloadShaderBundle();
    BLog::Log("Load All ShaderEx complete,cur time={0}", Time::GetRealTime());
}

// The field is emptied before the unload, so a second call does nothing and FindShader stops
// trying the bundle. Registered shaders stay in mShaderDic.
void ShaderManager::UnloadShaderBundle() {
    if (const Ref<Bundle> bundle = std::exchange(shaderBundle, nullptr)) bundle->Unload(false);
}

Ref<Shader> ShaderManager::FindRegistered(std::string_view name) const {
    const auto found = mShaderDic.find(name);
    return found == mShaderDic.end() ? nullptr : found->second;
}

Ref<Shader> ShaderManager::FindShader(std::string_view name) {
    if (Ref<Shader> registered = FindRegistered(name)) return registered;

    // The paths outlive the bundle, so a known name is not enough: the bundle must still be open.
    if (const auto path = shaderNamePath.find(name); path != shaderNamePath.end() && shaderBundle) {
        if (Ref<Shader> loaded = FerroInterfaceAdapter::Load<Shader>(shaderBundle, path->second)) {
            // AddShader files it under the shader's own GetName, so the index has to use that same
            // name for later look-ups to find it.
            AddShader(loaded);
            return loaded;
        }
    }
    if (!mAllShaderLoadComplete) {
        if (Ref<Shader> known = Shader::Find(name)) return known;
    }
    BLog::LogWarning("cann't find {0} ! use defaultshader !", name);
    // This is none, so callers have to handle an empty result.
    return GetDefaultShader();
}

Ref<Shader> ShaderManager::FindShaderWithoutDefault(std::string_view name) const {
    Ref<Shader> shader = FindRegistered(name);
    if (!shader) BLog::LogWarning("FindShaderWithoutDefault cann't find shader = {0} !", name);
    return shader;
}

void ShaderManager::AddShader(const Ref<Shader>& shader) {
    if (!shader) return;
    const std::string& name = shader->GetName();
    // A new name gets an empty entry here, so a filled one means that the name was registered
    // before.
    Ref<Shader>& registered = mShaderDic[name];
    if (IsReplaceable(name)) {
        registered = shader;
    } else if (registered) {
        BLog::LogWarning("Shader have been contained in more than one dependency shader bundle! name = {0}", name);
    } else {
        registered = shader;
        // Only compiling it tells, which also spares the frame that first draws with it.
        if (Window::IsOpen() && !shader->WarmUp()) {
            BLog::LogWarning("Shader is not supported on this graphic card !!! shader = {0}", name);
        }
    }
}

Ref<Shader> ShaderManager::GetTransparentVersion(const Ref<Shader>& shader) {
    if (!shader) return {};
    const std::string& name = shader->GetName();
    if (ToLower(name).find("transparent") != std::string::npos) return shader;

    // The name must match a table entry exactly. Any other gets the toon shader below, after a
    // warning.
    const auto* pair = std::ranges::find(kTransparentPairs, name, &TransparentPair::opaque);
    if (pair != std::end(kTransparentPairs)) return FindShader(pair->transparent);
    BLog::LogWarning("can't find transparent version shader, shaderName = {0}", name);
    return FindShader("B/Model/Scene/ToonTransparent");
}

void ShaderManager::SetGlobalShaderLOD(int level) {
    Shader::GlobalMaximumDetail = level;
    BLog::Log("SetGlobalShaderLOD {0}", level);
}

Ref<Shader> ShaderManager::UITranspartColorShader() {
    if (!UIShader) UIShader = FindShader("Unlit/Transparent Colored");
    return UIShader;
}

}  // namespace ferro
