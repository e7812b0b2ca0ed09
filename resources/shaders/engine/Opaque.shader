@shader Engine/Opaque
@include engine/Unlit.glsl
