@shader Unlit/Text
@include ui/Letters.glsl
