// What the passes over a whole picture share.
@cull Off
@depthTest Always
@depthWrite Off

uniform sampler2D _MainTex;

vec3 ToLinear(vec3 color) {
    return pow(max(color, 0.0), vec3(2.2));
}

vec3 ToGamma(vec3 color) {
    return pow(max(color, 0.0), vec3(1.0 / 2.2));
}

// The mean of four readings that lie `reach` texels from `uv` along the diagonals.
vec3 BoxSample(sampler2D picture, vec2 uv, float reach) {
    vec4 offsets = vec2(-reach, reach).xxyy / vec2(textureSize(picture, 0)).xyxy;
    return 0.25 * (texture(picture, uv + offsets.xy).rgb + texture(picture, uv + offsets.zy).rgb +
                   texture(picture, uv + offsets.xw).rgb + texture(picture, uv + offsets.zw).rgb);
}
