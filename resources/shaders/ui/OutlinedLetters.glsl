// The letters of a platform font with an outline. Their quads have been grown to hold it.
@include ui/Widget.glsl
VARYING vec2 vUv;
VARYING vec4 vColor;
VARYING vec4 vGlyph;    // The centre and the size of the glyph in the texture.
VARYING vec3 vReach;    // The outline's width in the texture, and 0 in z for a bold letter.
VARYING vec4 vOutline;  // Its colour.

@vertex
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = vec4(aUv2, aUv3);
    vReach = aNormal;
    vOutline = aTangent;
    PlaceWidgetVertex();
}

@fragment
const int kDirections = 12;

// What lies more than a texel outside the glyph belongs to its neighbours.
float Coverage(vec2 uv) {
    vec2 inside = step(abs(uv - vGlyph.xy), vGlyph.zw * 0.5 + _MainTex_Texel.xy);
    return textureLod(_MainTex, uv, 0.0).a * inside.x * inside.y;
}

void main() {
    float face = pow(Coverage(vUv), mix(0.8, 1.0, vReach.z));
    float outline = face;
    for (int i = 0; i < kDirections; ++i) {
        float angle = radians(360.0) * float(i) / float(kDirections);
        vec2 offset = vec2(cos(angle), sin(angle)) * vReach.xy;
        outline = max(outline, max(Coverage(vUv + offset), Coverage(vUv + offset * 0.5)));
    }
    float behind = outline * vOutline.a * (1.0 - face);
    float alpha = face + behind;
    oColor = vec4((vColor.rgb * face + vOutline.rgb * behind) / max(alpha, 1e-4), alpha * vColor.a * ClipFactor());
}
