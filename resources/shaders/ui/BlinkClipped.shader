@shader Hidden/Unlit/Transparent Colored_Blink 1
@include ui/Clipped.glsl
#define BLINK
@include ui/Picture.glsl
