// The last pass of the chain: aberration, bloom, vignette, exposure and the colour look-up.
@shader B/ScreenEffect/Uber
@include post/Post.glsl
@keywords _BLOOM_ON _VIGNETTE_ON _CHROMATIC_ABERRATION_ON _LUT_ON _GAMMACORRECT_ON
@property _PostExposure float 1
@property _Bloom_Settings vector
@property _Bloom_Color color
@property _ChromaticAberration_Amount float
@property _ChromaticAberration_SpectralLut texture white
@property _Vignette_Color color 0 0 0 1
@property _Vignette_Mode float
@property _Vignette_Center vector 0.5 0.5
@property _Vignette_Settings vector
@property _Vignette_Mask texture white
@property _Vignette_Opacity float 1
@property _LutTex texture white

uniform sampler2D _BloomTex;

@fragment
vec4 Picture() {
    vec4 picture = texture(_MainTex, vUv);
#ifdef _CHROMATIC_ABERRATION_ON
    vec2 outwards = vUv * 2.0 - 1.0;
    vec2 shift = outwards * dot(outwards, outwards) * _ChromaticAberration_Amount;
    picture.rgb = vec3(0.0);
    for (float band = 0.0; band < 3.0; ++band) {
        vec3 share = texture(_ChromaticAberration_SpectralLut, vec2((band + 0.5) / 3.0, 0.5)).rgb;
        picture.rgb += share * texture(_MainTex, vUv - shift * band / 3.0).rgb;
    }
#endif
    return picture;
}

// 1 where the picture stays as it is. The settings are intensity, smoothness, roundness, and 1 for a true circle.
float Clearness() {
    if (_Vignette_Mode > 0.5) return mix(1.0, texture(_Vignette_Mask, vUv).a, _Vignette_Opacity);
    vec2 away = abs(vUv - _Vignette_Center.xy) * _Vignette_Settings.x;
    away.x *= mix(1.0, uTargetSize.x * uTargetSize.w, _Vignette_Settings.w);
    away = pow(min(away, 1.0), vec2(max(_Vignette_Settings.z, 1e-3)));
    return pow(max(1.0 - dot(away, away), 1e-5), _Vignette_Settings.y);
}

// The table is a row of squares, one for each step of blue. Until it has arrived the colours stay.
vec3 LookUp(vec3 color) {
    float side = _LutTex_Texel.w;
    if (side < 2.0) return color;
    vec3 cell = clamp(color, 0.0, 1.0) * (side - 1.0);
    float square = min(floor(cell.b), side - 2.0);
    vec2 uv = (cell.rg + 0.5 + vec2(square * side, 0.0)) * _LutTex_Texel.xy;
    return mix(texture(_LutTex, uv).rgb, texture(_LutTex, uv + vec2(1.0 / side, 0.0)).rgb, cell.b - square);
}

void main() {
    oColor = Picture();
    vec3 color = oColor.rgb;
#ifdef _GAMMACORRECT_ON
    color = ToLinear(color);
#endif
#ifdef _BLOOM_ON
    color += BoxSample(_BloomTex, vUv, 0.5 * _Bloom_Settings.x) * _Bloom_Settings.y * _Bloom_Color.rgb;
#endif
#ifdef _VIGNETTE_ON
    color *= mix(_Vignette_Color.rgb, vec3(1.0), Clearness());
#endif
    color *= _PostExposure;
#ifdef _GAMMACORRECT_ON
    color = ToGamma(color);
#endif
#ifdef _LUT_ON
    color = LookUp(color);
#endif
    oColor.rgb = color;
}
