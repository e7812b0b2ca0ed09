// The blur is kept in linear light.
@shader B/ScreenEffect/Bloom
@include post/Post.glsl
@property _Threshold vector
@property _SampleScale float 1
@property _Intensity float

uniform sampler2D _BloomTex;

// _Threshold holds the threshold, where the soft knee begins, the knee's width, and its steepness.
@pass FIRST_DOWNSAMPLE
@fragment
void main() {
    vec3 color = ToLinear(BoxSample(_MainTex, vUv, 1.0));
    float brightness = max(color.r, max(color.g, color.b));
    float knee = clamp(brightness - _Threshold.y, 0.0, _Threshold.z);
    oColor = vec4(color * max(knee * knee * _Threshold.w, brightness - _Threshold.x) / max(brightness, 1e-4), 1.0);
}

@pass DOWNSAMPLE
@fragment
void main() {
    oColor = vec4(BoxSample(_MainTex, vUv, 1.0), 1.0);
}

@pass UPSAMPLE
@fragment
void main() {
    oColor = vec4(BoxSample(_MainTex, vUv, 0.5 * _SampleScale) + texture(_BloomTex, vUv).rgb, 1.0);
}

// The glow also covers what was transparent, or a preview's would end at the model's outline.
@pass COMPOSITE
@fragment
void main() {
    vec4 picture = texture(_MainTex, vUv);
    vec3 glow = BoxSample(_BloomTex, vUv, 0.5 * _SampleScale) * _Intensity;
    oColor = vec4(ToGamma(ToLinear(picture.rgb) + glow), max(picture.a, max(glow.r, max(glow.g, glow.b))));
}
