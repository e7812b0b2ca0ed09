@shader Hidden/B/Character/Unlit/Transparent 1
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@include particles/ClippedParticle.glsl
