/*
 * Keeps one point per bone found, each showing an effect for its state, and draws lines between
 * the points. SetArg stores the settings and builds the points; LightenByLevel then moves them on
 * from state to state. Line effects report through a callback, which hands over their renderer and
 * lowers m_unInitLineder. Once that count is down to zero, OnLateFrame moves the line ends to the
 * bones every frame.
 */
#include "fx/effects/GenGuLightFx.h"

#include "fx/effects/AttachedFX.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/particles/LineRenderer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr float kDelayBetweenPoints = 0.1f;

}  // namespace

FERRO_DESCRIBE(GenGuLightFx) {}

void GenGuLightFx::SetArg(Handle<FxCarrier> model, std::string_view boneNameList, EffectNames names, float lineWidth,
                          int level, int maxLevel) {
    if (!model) return BLog::LogWarning("InitGenGuSystem : The modelData should not be null");
    const bool lacksName = names.unactive.empty() || names.active.empty() || names.prepare.empty() ||
                           names.light.empty() || names.line.empty();
    if (lacksName || level == -1 || maxLevel == 0) {
        return BLog::LogWarning("InitGenGuSystem : some param is null or invalid， please check it");
    }
    // This has to come before the new values are stored, because Destroy clears the names, the
    // levels and the model as well as the points.
    if (!GenguDic.empty()) Destroy();

    modelData = model;
    mNames = std::move(names);
    m_lineWidth = lineWidth;
    m_maxLevel = maxLevel;
    m_currentLevel = level;
    BuildPoints(boneNameList);
    if (GenguDic.empty()) BLog::LogWarning("InitGenGuSystem : The BoneNameList is empty, Init error");
}

void GenGuLightFx::BuildPoints(std::string_view boneNameList) {
    if (boneNameList.empty()) return BLog::LogWarning("The BoneNameList string should not be null or empty");

    using enum GenguPointState;
    const std::vector<std::string_view> boneNames = Split(boneNameList, '#');
    for (int i = 0; i < std::ssize(boneNames); ++i) {
        const Handle<Transform> bone = modelData->GetBoneByName(boneNames[i]);
        if (!bone) continue;
        // The key is the position in the name list, not a running count, so levels keep their
        // meaning when a bone is missing. With "a#b#c" and level 1, a is active at once, b is
        // prepared after 0.1 s and c is unactive after 0.2 s.
        GenguPoint& point = GenguDic[i] = {.transform = bone, .boneName = std::string(boneNames[i])};
        ShowState(point,
                  i < m_currentLevel    ? active
                  : i == m_currentLevel ? prepare
                                        : unactive,
                  i * kDelayBetweenPoints);

        const Handle<AttachedFX> line = i == 0 ? nullptr : Attach(point, mNames.line, TAttachedFxType::StaticFx);
        if (!line) continue;
        ++m_unInitLineder;
        // The callback can come after this component is gone, hence the test of the handle. It
        // carries the index, by which the point is looked up again.
        line->mSuccCallBack = [self = Handle(this), i](AttachedFX& fx) {
            if (self) self->InitLineFx(i, fx);
        };
    }
}

void GenGuLightFx::LightenByLevel(int level) {
    if (level < m_currentLevel)
        return BLog::LogWarning("[KeyPath] GenguLightFx the Lighten level can't less than current level");
    if (level == m_currentLevel || !modelData) return;

    for (auto& [index, point] : GenguDic) {
        // Going from level 1 to 3 flashes and activates points 1 and 2, and prepares point 3
        // unless the maximum is 3.
        if (index < level && point.state != GenguPointState::active) {
            Attach(point, mNames.light, TAttachedFxType::PlayOnceFx);
            ShowState(point, GenguPointState::active);
        } else if (index == level && level < m_maxLevel) {
            ShowState(point, GenguPointState::prepare);
        }
    }
    m_currentLevel = level;
}

void GenGuLightFx::Destroy() {
    if (modelData) modelData->RemoveAllAttachedFX();
    modelData = nullptr;
    mNames = {};
    m_lineWidth = 0;
    m_maxLevel = m_currentLevel = m_unInitLineder = 0;
    GenguDic.clear();
}

// Uses modelData unchecked, so callers make sure of the model first.
Handle<AttachedFX> GenGuLightFx::Attach(const GenguPoint& point, const std::string& name, TAttachedFxType type,
                                        float delay) {
    AttachFxBuildInfo info;
    info.Reset();
    info.PSName = name;
    info.StickMode->Set(FxStickMode::TStickMode::UserBone, point.boneName, {});
    info.FxType = type;
    info.PlayDelay = delay;
    info.ForceCreate = true;
    return modelData->AttachFx(&info);
}

void GenGuLightFx::ShowState(GenguPoint& point, GenguPointState state, float delay) {
    using enum GenguPointState;
    modelData->RemoveStaticFx(point.fx);
    point.state = state;
    const std::string& name = state == active ? mNames.active : state == prepare ? mNames.prepare : mNames.unactive;
    point.fx = Attach(point, name, TAttachedFxType::StaticFx, delay);
}

void GenGuLightFx::InitLineFx(int index, AttachedFX& fx) {
    const Handle<LineRenderer> line = fx.GetGameobject()->GetComponent<LineRenderer>();
    if (!line) return BLog::LogWarning("InitLineFx ：Can't find LineRender");
    line->SetWorldSpace(true);
    // Emptied first, since a pooled line still has the points of its last use.
    line->SetPositionCount(0);
    line->SetPositionCount(2);
    line->SetWidths(m_lineWidth, m_lineWidth);
    GenguDic.at(index).lineRender = line;
    --m_unInitLineder;
}

void GenGuLightFx::OnLateFrame() {
    if (m_unInitLineder > 0 || !modelData) return;
    Handle<Transform> previous;
    for (const auto& [index, point] : GenguDic) {
        // The map is sorted by index, so nothing further on can qualify. The prepared point at the
        // current level still counts: at level 2 the lines from 1 to 0 and from 2 to 1 follow
        // their bones.
        if (index > m_currentLevel) break;
        if (previous && point.transform && point.lineRender) {
            point.lineRender->SetPosition(0, point.transform->GetPosition());
            point.lineRender->SetPosition(1, previous->GetPosition());
        }
        // Across a gap the line reaches back to the nearest earlier point: with bone 1 missing,
        // point 2 is joined to point 0.
        previous = point.transform;
    }
}

}  // namespace ferro
