/*
 * Finds shaders by name, picks the level to draw with, and compiles and caches program variants.
 * Every shader enters a list of loaded ones when constructed and leaves it in OnDestroy; Find
 * searches that list before it turns to the built-in files. Global values and keywords are shared
 * by all shaders, and GetKeywordBits merges the global keywords with those of the caller into the
 * bits that select a variant.
 */
#include "platform/engine/render/Shader.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Program.h"
#include "platform/engine/render/ShaderFiles.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

struct ShaderState {
    std::vector<Shader*> loaded;  ///< Oldest first.
    // These references keep built-in shaders alive once Find has made them.
    std::vector<Ref<Shader>> builtIn;
};

}  // namespace

struct Shader::Kept {
    PropertyBlock globals;
    NameSet keywords;
};

FERRO_DESCRIBE(Shader) {}

Shader::Shader(ShaderSource source) : mSource(std::move(source)) {
    Immortal<ShaderState>().loaded.push_back(this);
}

// Defined here because the header only declares Program, and destroying mPrograms needs the
// complete type.
Shader::~Shader() = default;

void Shader::OnDestroy() {
    // The list holds plain pointers, so a destroyed shader must leave it before Find can run
    // again.
    std::erase(Immortal<ShaderState>().loaded, this);
    mPrograms.clear();
}

Ref<Shader> Shader::FromText(std::string_view text) {
    return MakeAsset<Shader>(ShaderSource::Parse(text, ShaderFiles::ReadInclude));
}

Ref<Shader> Shader::Find(std::string_view name) {
    ShaderState& state = Immortal<ShaderState>();
    // Searched from the back, so that the newest of several shaders with one name wins.
    const auto loaded = std::ranges::find(state.loaded.rbegin(), state.loaded.rend(), name, &Shader::GetName);
    if (loaded != state.loaded.rend()) return *loaded;

    Ref<Shader> shader;
    if (const std::optional<std::string_view> text = ShaderFiles::FindShader(name)) {
        // If parsing throws, nothing is added and the result stays empty. On success the new
        // shader is also in the loaded list, where the next Find meets it.
        Guarded(name, [&] { shader = state.builtIn.emplace_back(FromText(*text)); });
    }
    return shader;
}

PropertyBlock& Shader::Globals() {
    return Renewed<Kept>().globals;
}

void Shader::SetGlobalKeyword(PropertyId keyword, bool enabled) {
    Renewed<Kept>().keywords.Set(keyword, enabled);
}

bool Shader::IsGlobalKeywordEnabled(PropertyId keyword) {
    return Renewed<Kept>().keywords.Contains(keyword);
}

// Levels are tried in file order, not sorted: with details 300, 200 and 100, a maximum of 250
// gives 200, and a maximum of 50 falls back to the last, 100. There must be at least one level,
// which the parser ensures.
const ShaderSource::Level& Shader::GetActiveLevel() const {
    for (const ShaderSource::Level& level : mSource.levels) {
        if (level.detail <= GlobalMaximumDetail) return level;
    }
    return mSource.levels.back();
}

const ShaderSource::Level* Shader::FindLevel(std::string_view tag, std::string_view value) const {
    for (const ShaderSource::Level& level : mSource.levels) {
        const std::string* own = level.FindTag(tag);
        if (own && *own == value && level.detail <= GlobalMaximumDetail) return &level;
    }
    return nullptr;
}

bool Shader::WarmUp(const NameSet& keywords, bool skinned) {
    if (!Window::Open()) return false;
    bool compiled = true;
    for (const ShaderSource::Pass& pass : GetActiveLevel().passes) {
        // Goes on after a failure, so that the remaining passes are compiled too.
        if (!GetProgram(pass, {GetKeywordBits(keywords), skinned})) compiled = false;
    }
    return compiled;
}

// Bit positions follow the order of declaration: with keywords A, B and C, A from the caller and C
// set globally give 1 | 4 = 5. Keywords that the shader does not declare have no effect.
uint32_t Shader::GetKeywordBits(const NameSet& keywords) const {
    uint32_t bits = 0;
    for (size_t i = 0; i < mSource.keywords.size(); ++i) {
        if (keywords.Contains(mSource.keywords[i]) || IsGlobalKeywordEnabled(mSource.keywords[i])) bits |= 1u << i;
    }
    return bits;
}

Program* Shader::GetProgram(const ShaderSource::Pass& pass, Variant variant) {
    for (const Compiled& compiled : mPrograms) {
        // A pass is recognised by its address, so it must be one of this shader's own source,
        // whose passes must not move.
        if (compiled.pass == &pass && compiled.variant == variant) return compiled.program.get();
    }
    // A failed compilation is stored as well, as null, and so is not tried again. The pointer
    // returned stays valid while the list grows, because each program is allocated separately;
    // OnDestroy ends its life.
    mPrograms.push_back({&pass, variant, Program::Compile(mSource, pass, variant)});
    return mPrograms.back().program.get();
}

FERRO_DESCRIBE(ShaderVariantCollection) {}

void ShaderVariantCollection::Add(Ref<Shader> shader, NameSet keywords, bool skinned) {
    mEntries.push_back({std::move(shader), std::move(keywords), skinned});
    mWarmedUp = false;
}

void ShaderVariantCollection::WarmUp() {
    // Repeating this is cheap, as GetProgram finds the variants that were compiled before.
    for (const Entry& entry : mEntries) {
        if (entry.shader) entry.shader->WarmUp(entry.keywords, entry.skinned);
    }
    mWarmedUp = true;
}

}  // namespace ferro
