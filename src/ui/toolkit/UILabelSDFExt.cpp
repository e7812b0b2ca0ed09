/*
 * Gives a distance-field material its starting look: clear outline and underlay, the shared bold
 * weight and a white face.
 */
#include "ui/toolkit/UILabelSDFExt.h"

#include "platform/engine/render/Material.h"

namespace ferro {

void UILabelSDFExt::InitSDFMat(Material& material) {
    material.SetColor("_OutlineColor", Color::Clear());
    material.SetColor("_UnderlayColor", Color::Clear());
    material.SetFloat("_WeightBold", runtimeWeightBold);
    material.SetColor("_FaceColor", Color::White());
}

}  // namespace ferro
