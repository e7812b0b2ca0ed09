@shader Hidden/Unlit/Transparent Colored Single Color 1
@include ui/Clipped.glsl
#define SINGLE_COLOR
@include ui/Picture.glsl
