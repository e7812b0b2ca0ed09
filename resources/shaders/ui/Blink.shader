@shader Unlit/Transparent Colored_Blink
#define BLINK
@include ui/Picture.glsl
