@shader Hidden/B/Particles/AlphaBlended 1
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@include particles/ClippedParticle.glsl
