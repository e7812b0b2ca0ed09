#pragma once

#include <climits>
#include <memory>

#include "platform/engine/render/PropertyBlock.h"
#include "platform/engine/render/ShaderSource.h"

namespace ferro {

class Program;

/// How to draw: passes of GLSL with their settings. Its name is that of its "@shader" line.
/// Each variant is compiled when it is first needed; one that fails is logged once and draws nothing.
class Shader final : public Asset {
    FERRO_OBJECT(Shader, Asset);

public:
    /// Which code of a pass is meant: bit n stands for the shader's keyword n.
    struct Variant {
        uint32_t keywords = 0;
        bool skinned = false;
        bool lightmapped = false;

        bool operator==(const Variant&) const = default;
    };

    explicit Shader(ShaderSource source);
    ~Shader() override;

    /// From the text of a shader file. Throws DataError.
    static Ref<Shader> FromText(std::string_view text);
    /// The newest loaded shader of that name, or else the built-in one. Empty when there is neither.
    static Ref<Shader> Find(std::string_view name);

    /// Read where neither a renderer nor its material has a value, and the shader declares no such property.
    static PropertyBlock& Globals();
    /// A global keyword is on for every material.
    static void SetGlobalKeyword(PropertyId keyword, bool enabled);
    static bool IsGlobalKeywordEnabled(PropertyId keyword);
    /// The global values and keywords, in `Immortal<std::shared_ptr<Shader::Kept>>()`. Where that is emptied, there are
    /// none, as when the program starts.
    struct Kept;
    /// Each shader draws with the first of its levels that does not exceed this, or else with its last.
    static inline int GlobalMaximumDetail = INT_MAX;

    const std::string& GetName() const override { return mSource.name; }
    const ShaderSource& GetSource() const { return mSource; }
    const ShaderSource::Level& GetActiveLevel() const;
    /// The first level within the maximum whose tag has that value; null when there is none.
    const ShaderSource::Level* FindLevel(std::string_view tag, std::string_view value) const;

    /// Compiles every pass of the active level with these keywords and the global ones. False if any fails.
    bool WarmUp(const NameSet& keywords = {}, bool skinned = false);

    /// For the engine's own use.
    uint32_t GetKeywordBits(const NameSet& keywords) const;
    /// Null when it does not compile. The graphics device must be open.
    Program* GetProgram(const ShaderSource::Pass& pass, Variant variant);

private:
    struct Compiled {
        const ShaderSource::Pass* pass;
        Variant variant;
        std::unique_ptr<Program> program;
    };

    void OnDestroy() override;

    ShaderSource mSource;
    std::vector<Compiled> mPrograms;
};

/// Variants that are worth compiling before they are first drawn with.
class ShaderVariantCollection final : public Asset {
    FERRO_OBJECT(ShaderVariantCollection, Asset);

public:
    void Add(Ref<Shader> shader, NameSet keywords, bool skinned = false);
    void WarmUp();
    bool IsWarmedUp() const { return mWarmedUp; }

private:
    struct Entry {
        Ref<Shader> shader;
        NameSet keywords;
        bool skinned;
    };

    std::vector<Entry> mEntries;
    bool mWarmedUp = false;
};

}  // namespace ferro
