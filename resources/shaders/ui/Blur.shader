@shader Hidden/Blur Behind/Blur
@property _MainTex texture white
@property _Parameter vector 0 0 0 0
@keywords SHRINK
@cull Off
@depthTest Always
@depthWrite Off

// The tiling picks the region of the source that is read.
VARYING vec2 vUv;

@vertex
void main() {
    vUv = Tile(aUv, _MainTex_Tiling);
    gl_Position = ObjectToClip(aPosition);
}

@fragment
// Clamped to the region, or a repeating source would bleed in from its other side, and a packed one from its
// neighbours.
vec4 Tap(vec2 uv) {
    vec2 margin = 0.5 * _MainTex_Texel.xy;
    vec2 low = _MainTex_Tiling.zw, high = _MainTex_Tiling.zw + _MainTex_Tiling.xy;
    return texture(_MainTex, clamp(uv, low + margin, high - margin));
}

#ifdef SHRINK
// The mean of four points around the pixel; _Parameter.xy leads to one of them, in texels of the source.
void main() {
    vec2 reach = _Parameter.xy * _MainTex_Texel.xy;
    vec2 across = vec2(reach.x, -reach.y);
    oColor = 0.25 * (Tap(vUv + reach) + Tap(vUv - reach) + Tap(vUv + across) + Tap(vUv - across));
}
#else
// A bell curve along a line through the pixel; _Parameter.xy leads to its end, in texture coordinates.
void main() {
    const float weights[4] = float[](0.24, 0.2, 0.12, 0.06);
    oColor = weights[0] * Tap(vUv);
    for (int i = 1; i < 4; ++i) {
        vec2 reach = _Parameter.xy * float(i) / 3.0;
        oColor += weights[i] * (Tap(vUv + reach) + Tap(vUv - reach));
    }
}
#endif
