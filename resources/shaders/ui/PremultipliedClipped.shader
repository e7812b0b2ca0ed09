@shader Hidden/Unlit/Premultiplied Colored 1
@include ui/Clipped.glsl
#define PREMULTIPLIED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]
