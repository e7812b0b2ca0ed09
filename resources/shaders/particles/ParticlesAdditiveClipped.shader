@shader Hidden/B/Particles/Additive 1
@blend SrcAlpha One Zero One
@include particles/ClippedParticle.glsl
