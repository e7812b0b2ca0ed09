@shader B/Particles/AlphaBlended
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@include particles/Particle.glsl
