@shader B/ModelEffect/planarShadow
#define SHADOW_ORIGIN uObjectToWorld[3]
@include models/PreviewShadow.glsl
