@shader Hidden/Unlit/Text Outline 1
@include ui/Clipped.glsl
@include ui/OutlinedLetters.glsl
