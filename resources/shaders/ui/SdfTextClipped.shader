@shader Hidden/Unlit/SdfText 1
@include ui/Clipped.glsl
@include ui/SdfLetters.glsl
