// Burns away where the mask's red is below the progress, with a glowing edge. Without a mask it burns in blotches.
@shader B/Transition/Mask
@include transitions/Transition.glsl
@property _Progress float
@property _Color color
@property _MaskTex texture clear
@property _DissolveColorA color 1 0 0 1
@property _DissolveColorB color 0 0 0 1
@property _ColorFactorA float 0.04
@property _Brightness float 0.5
@property _TransparentStartPoint float 0.5

@fragment
float Blotches() {
    vec2 place = vUv * vec2(12.0, 6.0);
    vec2 cell = floor(place);
    vec2 t = smoothstep(0.0, 1.0, place - cell);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), t.x), mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + 1.0), t.x), t.y);
}

void main() {
    vec4 mask = texture(_MaskTex, vUv);
    float width = max(_ColorFactorA, 1e-4);
    float unburnt = (mix(Blotches(), mask.r, mask.a) + width - _Progress * (1.0 + width)) / width;
    if (unburnt <= 0.0) discard;

    oColor = vec4(texture(_MainTex, vUv).rgb, 1.0) * _Color;
    vec4 edge = mix(_DissolveColorB, _DissolveColorA, min(unburnt, 1.0));
    if (unburnt < 1.0) oColor = vec4(edge.rgb * _Brightness * 2.0, edge.a);
    oColor.a *= 1.0 - smoothstep(min(_TransparentStartPoint, 0.999), 1.0, _Progress);
}
