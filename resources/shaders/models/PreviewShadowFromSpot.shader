@shader B/ModelEffect/PlaneShadowUseFixWorldPos
uniform vec4 _AvtarZeroPosInWorldSpace;
#define SHADOW_ORIGIN _AvtarZeroPosInWorldSpace
@include models/PreviewShadow.glsl
