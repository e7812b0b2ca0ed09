#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class ModelData;

/// Dresses a model in a dissolving material and moves its "_Disslove" by a fixed step a frame. The material stays on
/// the model afterwards. Being disabled ends the dissolve without its callback.
class DynamicDisslove final : public FerroBehaviour {
    FERRO_OBJECT(DynamicDisslove, FerroBehaviour);

public:
    /// Replaces a dissolve under way. `callBack` comes once the value has passed `endValue`, and never when the
    /// material cannot be loaded.
    void SetArg(ModelData& model, float speed, float startValue, float endValue, Vector4 zeroPos,
                std::string_view matBundlePath, LuaFunction callBack);
    bool IsFinished() const { return dissloveSpeed > 0 ? curDisslove > endDisslove : curDisslove < endDisslove; }
    void Clear();

private:
    void OnFrame() override;
    void OnDisable() override { Clear(); }
    void Dress(const Ref<Material>& loaded, Vector4 zeroPos);

    Handle<ModelData> modelData;
    LuaFunction luaCallback;
    float dissloveSpeed = 0;
    float curDisslove = 0;
    float endDisslove = 0;
    unsigned mRequest = 0;  ///< Tells the material of this dissolve from that of an earlier one.
};

}  // namespace ferro
