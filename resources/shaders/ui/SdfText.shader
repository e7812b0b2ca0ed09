@shader Unlit/SdfText
@include ui/SdfLetters.glsl
