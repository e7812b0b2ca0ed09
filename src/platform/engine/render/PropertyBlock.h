#pragma once

#include <vector>

#include "platform/engine/render/PropertyId.h"
#include "platform/engine/render/Texture.h"

namespace ferro {

/// Shader values by name: those of a material, those a renderer lays over its materials, or the global ones.
/// Numbers, vectors and colours are one kind: a number is the x of a vector.
class PropertyBlock {
public:
    void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetColor(PropertyId id, Color value) { SetVector(id, value.ToVector()); }
    void SetVector(PropertyId id, Vector4 value);
    void SetMatrix(PropertyId id, const Matrix4x4& value);
    /// An empty texture removes the entry.
    void SetTexture(PropertyId id, Ref<Texture> texture);

    /// Null for what is not set, and for a texture that has been destroyed.
    const Vector4* FindVector(PropertyId id) const;
    const Matrix4x4* FindMatrix(PropertyId id) const;
    Texture* FindTexture(PropertyId id) const;

    bool IsEmpty() const { return mVectors.empty() && mMatrices.empty() && mTextures.empty(); }
    void Clear();

private:
    template <class T>
    using Entries = std::vector<std::pair<PropertyId, T>>;

    Entries<Vector4> mVectors;
    Entries<Matrix4x4> mMatrices;
    Entries<Ref<Texture>> mTextures;
};

/// Names that are each on or off, such as the enabled keywords.
class NameSet {
public:
    void Set(PropertyId name, bool contained);
    bool Contains(PropertyId name) const;

private:
    std::vector<PropertyId> mNames;
};

}  // namespace ferro
