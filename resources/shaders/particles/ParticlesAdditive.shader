@shader B/Particles/Additive
@blend SrcAlpha One Zero One
@include particles/Particle.glsl
