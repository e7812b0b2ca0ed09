@shader Hidden/Unlit/CameraRenderAlphaBlend 1
@include ui/Clipped.glsl
// The shares of the picture that fade: left, right, bottom, top.
@property _AlphaOffset vector
#define RENDERED
#define BORDER_FADE
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]
