// A model that burns away: whole while _Disslove is 0, and gone at 1. It begins at _ZeroPos, a point of the world, and
// reaches _Spread units from there last.
@shader B/ModelEffect/Dissolve
@include models/Model.glsl
@property _Disslove float 0
@property _ZeroPos vector 0 0 0 0
@property _Spread float 2
@property _NoiseScale float 24
@property _EdgeColor color 1 0.55 0.1 1
@property _EdgeWidth float 0.08

@vertex
void main() {
    PlaceVertex();
}

@fragment
float Scatter(vec2 cell) {
    return fract(sin(dot(cell, vec2(41.7, 289.3))) * 7919.37);
}

float Noise(vec2 point) {
    vec2 cell = floor(point);
    vec2 blend = smoothstep(0.0, 1.0, fract(point));
    return mix(mix(Scatter(cell), Scatter(cell + vec2(1, 0)), blend.x),
               mix(Scatter(cell + vec2(0, 1)), Scatter(cell + vec2(1, 1)), blend.x), blend.y);
}

void main() {
    float away = min(distance(vPosition, _ZeroPos.xyz) / max(_Spread, 1e-4), 1.0);
    float left = mix(Noise(vUv * _NoiseScale), away, 0.5) - _Disslove;
    if (left < 0.0) discard;
    float glow = 1.0 - smoothstep(0.0, max(min(_EdgeWidth, _Disslove), 1e-5), left);
    oColor = vec4(mix(LitSurface().rgb, _EdgeColor.rgb, glow), 1.0);
}
