/*
 * Stores shader values in one flat list of id and value pairs for each kind, searched from the
 * front. Setting an id that is present overwrites its value, so an id occurs at most once in a
 * list. NameSet keeps the same rule for bare names.
 */
#include "platform/engine/render/PropertyBlock.h"

#include <algorithm>

namespace ferro {
namespace {

// A block holds a handful of values, which a walk finds sooner than a hash would.
template <class Entries>
auto* Find(Entries& entries, PropertyId id) {
    const auto found = std::ranges::find(entries, id, &Entries::value_type::first);
    return found == entries.end() ? nullptr : &found->second;
}

template <class Entries, class T>
void Set(Entries& entries, PropertyId id, T value) {
    if (T* present = Find(entries, id)) {
        *present = std::move(value);
    } else {
        entries.emplace_back(id, std::move(value));
    }
}

}  // namespace

void PropertyBlock::SetVector(PropertyId id, Vector4 value) {
    Set(mVectors, id, value);
}

void PropertyBlock::SetMatrix(PropertyId id, const Matrix4x4& value) {
    Set(mMatrices, id, value);
}

void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) {
    if (texture) {
        Set(mTextures, id, std::move(texture));
    } else {
        // With the entry gone, a look-up through ValueSources moves on to the next source.
        std::erase_if(mTextures, [id](const auto& entry) { return entry.first == id; });
    }
}

// The pointer leads into the list, so it holds only until the block is next changed.
const Vector4* PropertyBlock::FindVector(PropertyId id) const {
    return Find(mVectors, id);
}

const Matrix4x4* PropertyBlock::FindMatrix(PropertyId id) const {
    return Find(mMatrices, id);
}

Texture* PropertyBlock::FindTexture(PropertyId id) const {
    const Ref<Texture>* texture = Find(mTextures, id);
    return texture ? texture->Get() : nullptr;
}

void PropertyBlock::Clear() {
    mVectors.clear();
    mMatrices.clear();
    mTextures.clear();
}

void NameSet::Set(PropertyId name, bool contained) {
    // Erasing first keeps a name from being listed twice when it is switched on again.
    std::erase(mNames, name);
    if (contained) mNames.push_back(name);
}

bool NameSet::Contains(PropertyId name) const {
    return std::ranges::find(mNames, name) != mNames.end();
}

}  // namespace ferro
