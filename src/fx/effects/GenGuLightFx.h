#pragma once

#include <map>

#include "fx/effects/AttachFxBuildInfo.h"
#include "fx/effects/FxCarrier.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class LineRenderer;

/// Lights up a chain of points on a model's bones level by level, and joins the lit ones by lines. It is idle until
/// its owner calls SetArg.
class GenGuLightFx final : public FerroBehaviour {
    FERRO_OBJECT(GenGuLightFx, FerroBehaviour);

public:
    /// A point shows one of the first three, and flashes `light` when it becomes active. The root of `line` has a line
    /// renderer.
    struct EffectNames {
        std::string unactive, active, prepare, light, line;
    };

    /// `boneNameList` is separated by "#". A bone that the model lacks leaves a gap in the chain.
    void SetArg(Handle<FxCarrier> model, std::string_view boneNameList, EffectNames names, float lineWidth, int level,
                int maxLevel);
    /// The level never falls.
    void LightenByLevel(int level);
    /// Removes all the model's attached effects, whoever attached them.
    void Destroy();

private:
    enum class GenguPointState { unactive, prepare, active };

    struct GenguPoint {
        Handle<Transform> transform;
        std::string boneName;
        GenguPointState state = GenguPointState::unactive;
        Handle<AttachedFX> fx;
        Handle<LineRenderer> lineRender;  ///< To the point before.
    };

    void OnLateFrame() override;

    void BuildPoints(std::string_view boneNameList);
    Handle<AttachedFX> Attach(const GenguPoint& point, const std::string& name, TAttachedFxType type, float delay = 0);
    void ShowState(GenguPoint& point, GenguPointState state, float delay = 0);
    void InitLineFx(int index, AttachedFX& fx);

    Handle<FxCarrier> modelData;
    EffectNames mNames;
    float m_lineWidth = 0.5f;
    int m_maxLevel = 0;
    int m_currentLevel = 0;
    int m_unInitLineder = 0;  ///< Line effects that have not yet brought their renderer.
    std::map<int, GenguPoint> GenguDic;
};

}  // namespace ferro
