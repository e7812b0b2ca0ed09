@shader Unlit/Text Outline
@include ui/OutlinedLetters.glsl
