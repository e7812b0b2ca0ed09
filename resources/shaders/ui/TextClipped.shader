@shader Hidden/Unlit/Text 1
@include ui/Clipped.glsl
@include ui/Letters.glsl
