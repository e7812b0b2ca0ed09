@shader Unlit/CameraRender
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]
