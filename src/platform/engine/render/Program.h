#pragma once

#include "platform/engine/render/Shader.h"

namespace ferro {

struct Geometry;

/// Where the values of one draw are looked up, in this order. The globals come last.
struct ValueSources {
    const PropertyBlock* block = nullptr;
    const PropertyBlock* material = nullptr;

    /// The shader's default stands in for the globals if it declares the property.
    Vector4 GetVector(PropertyId id, const ShaderSource::Property* declared, Vector4 absent = {}) const;
    Matrix4x4 GetMatrix(PropertyId id) const;
    Texture& GetTexture(PropertyId id, const ShaderSource::Property* declared) const;
};

/// One variant of one pass, compiled. For the engine's own use.
class Program {
public:
    /// The binding point of the prelude's block "View".
    static constexpr unsigned kViewBinding = 0;

    /// Null, and logged, when the code has errors. The source must outlive the program.
    static std::unique_ptr<Program> Compile(const ShaderSource& source, const ShaderSource::Pass& pass,
                                            Shader::Variant variant);

    Program(unsigned name, const ShaderSource& source);
    Program(const Program&) = delete;
    ~Program();

    /// Makes it current and gives it everything but the values of one object.
    void Use(const ValueSources& values);
    void SetGeometry(const Geometry& geometry) const;
    void SetLightmap(Texture& lightmap, Vector4 tiling) const;

private:
    enum class Role { Value, Tiling, TexelSize };

    struct Uniform {
        PropertyId id;  ///< For a texel size, that of its texture.
        const ShaderSource::Property* declared;
        Role role;
        unsigned type;
        int location;
        int textureUnit;
    };

    void AddUniform(std::string_view name, unsigned type, int location, const ShaderSource& source);
    static void SetUniform(const Uniform& uniform, const ValueSources& values);

    unsigned mName;
    std::vector<Uniform> mUniforms;
    int mNextTextureUnit;
    int mObjectToWorld, mBonesPerVertex, mLightmapTiling;
};

}  // namespace ferro
