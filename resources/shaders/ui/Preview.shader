// The picture of a model's preview.
@shader B/UI/UIHeadMask
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]
