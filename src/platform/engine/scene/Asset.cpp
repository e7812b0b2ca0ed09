/*
 * Implements cloning and the end of an asset's life: TearDown runs the OnDestroy hook before it
 * retires the object, while the last Release only reports the asset to Disposal.
 */
#include "platform/engine/scene/Asset.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Disposal.h"

namespace ferro {

FERRO_DESCRIBE(Asset) {}

Ref<Asset> Asset::Clone() const {
    const Ref<Asset> copy = static_cast<Asset*>(GetType().Create().release());
    copy->SetName(mName);
    GetType().CopyFields(*copy, *this, CloneMap());
    return copy;
}

void Asset::TearDown() {
    Guarded(GetType().GetName(), [this] { OnDestroy(); });
    Retire();
}

void Asset::Release() {
    if (--mRefCount == 0) Disposal::NoteUnreferenced(*this);
}

}  // namespace ferro
