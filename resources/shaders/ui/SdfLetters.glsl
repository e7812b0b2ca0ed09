// The letters of a distance-field font. Their effects come with the vertices, so that all labels of a font are one
// draw call. Widths below are in units of the field, which is 0.5 on a letter's edge and 0 at the end of its padding.
@include ui/Widget.glsl
@property _FaceColor color
@property _WeightNormal float 0.1
@property _WeightBold float 0.2
VARYING vec2 vUv;
VARYING vec4 vColor;
VARYING vec4 vChannel;
VARYING vec3 vShadow;  // Its offset in the texture, and its width.
VARYING vec4 vEffect;  // The colour of outline and shadow, and the outline's width.
VARYING float vWeight;

@vertex
const float kBoldWeight = 0.25;
const float kWeightWidth = 0.125;
const float kOutlineWidth = 0.028;
const float kShadowWidth = 0.02;
// Beyond these an effect would leave its quad.
const float kWidestOutline = 0.25;
const float kWidestShadow = 0.1;
const float kFarthestShadow = 4.0;
// The scale in aUv2 is this many times the units of a texel.
const float kScalePerUnit = 0.08 * 24.0;

void main() {
    vUv = aUv;
    vColor = aColor * _FaceColor;
    vChannel = vec4(equal(ivec4(0, 1, 2, 3), ivec4(aUv2.x + 0.5)));
    vWeight = (_WeightNormal + (aUv2.y < 0.0 ? kBoldWeight + _WeightBold : 0.0)) * kWeightWidth;
    vec2 texels = clamp(aNormal.xy * kScalePerUnit / max(abs(aUv2.y), 1e-4), -kFarthestShadow, kFarthestShadow);
    vShadow = vec3(texels * _MainTex_Texel.xy, clamp(aNormal.z * kShadowWidth, 0.0, kWidestShadow));
    vEffect = vec4(aTangent.rgb, clamp(aTangent.w * kOutlineWidth, 0.0, kWidestOutline));
    PlaceWidgetVertex();
}

@fragment
float Field(vec2 uv) {
    return dot(texture(_MainTex, uv), vChannel);
}

void main() {
    float field = Field(vUv);
    // Measured beside the fragment too: on the ridge of a thin stroke the field itself has no slope.
    float slope = max(length(vec2(Field(vUv + dFdx(vUv)), Field(vUv + dFdy(vUv))) - field),
                      length(vec2(Field(vUv - dFdx(vUv)), Field(vUv - dFdy(vUv))) - field));
    float sharpness = 1.0 / max(slope, 1e-3);
    float inside = field - 0.5 + vWeight;

    float face = clamp(inside * sharpness + 0.5, 0.0, 1.0);
    float outline = clamp((inside + vEffect.w) * sharpness + 0.5, 0.0, 1.0);
    float shadow = clamp((Field(vUv - vShadow.xy) - 0.5 + vWeight + vEffect.w + vShadow.z) * sharpness + 0.5, 0.0, 1.0);
    // At the rim of the quad the offset may reach the next glyph.
    shadow *= step(1e-4, vShadow.z) * smoothstep(0.02, 0.08, field);

    float alpha = max(outline, shadow);
    oColor = vec4(mix(vEffect.rgb, vColor.rgb, face / max(alpha, 1e-4)), alpha * vColor.a * ClipFactor());
}
