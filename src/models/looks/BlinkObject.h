#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class ModelData;

/// Brightens a model for a moment of real time, through "_intensity" of its shader, and then disables itself.
class BlinkObject final : public FerroBehaviour {
    FERRO_OBJECT(BlinkObject, FerroBehaviour);

public:
    /// The intensity follows the sine of the seconds gone by, so a short flash stays well below `to`.
    void SetArg(ModelData& model, float dur, float to);
    void SetEnable(bool flag);
    /// Lets go of the model as it is.
    void Clear();

private:
    void OnFrame() override;
    void Show(float intensity);

    float duration = 0.3f;
    float accuTime = 0;
    float toIntensity = 6;
    Handle<ModelData> modelData;
};

/// Draws a model with a glowing rim for a moment of real time. The rim goes from one colour to the other and back.
class BlinkObjectRimLight final : public FerroBehaviour {
    FERRO_OBJECT(BlinkObjectRimLight, FerroBehaviour);

public:
    static constexpr std::string_view shaderName = "B/ModelEffect/RimLightTransparent";

    void SetArg(ModelData& model, float dur, float power, Color from, Color to);
    /// Without the rim shader the model stays as it is.
    void SetEnable(bool flag);
    /// Lets go of the model as it is.
    void Clear();

private:
    void OnFrame() override;

    float duration = 0.3f;
    float accuTime = 0;
    float rimPower = 1;
    Color srcColor;
    Color dstColor;
    Handle<ModelData> modelData;
};

/// The scripts know this type by name. It does nothing.
class BlinkObjectCustomFrame final : public FerroBehaviour {
    FERRO_OBJECT(BlinkObjectCustomFrame, FerroBehaviour);
};

}  // namespace ferro
