// Stands before the code of every shader. The block and the attribute locations mirror View in Drawer.h and
// VertexChannel.h.

precision highp float;
precision highp int;
precision highp sampler2D;

layout(std140) uniform View {
    mat4 uWorldToCamera;
    mat4 uProjection;
    mat4 uWorldToClip;
    vec4 uCameraPosition;
    vec4 uTargetSize;  // Width, height and their reciprocals.
    vec4 uAmbientLight;
    vec4 uFogColor;
    vec4 uFog;  // Start, end, density, and 1 when it is on.
    vec4 uLightPositions[4];  // With w 0, the direction towards the light.
    vec4 uLightColors[4];     // The range is in w.
    float uTime;
    int uLightCount;
};

vec2 Tile(vec2 uv, vec4 tiling) {
    return uv * tiling.xy + tiling.zw;
}

vec3 DiffuseLight(vec3 worldPosition, vec3 worldNormal) {
    vec3 light = uAmbientLight.rgb;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPositions[i].xyz - worldPosition * uLightPositions[i].w;
        float reach = 1.0 - uLightPositions[i].w * min(length(toLight) / max(uLightColors[i].w, 1e-4), 1.0);
        light += uLightColors[i].rgb * reach * reach * max(dot(worldNormal, normalize(toLight)), 0.0);
    }
    return light;
}

vec3 ApplyFog(vec3 color, vec3 worldPosition) {
    float away = distance(worldPosition, uCameraPosition.xyz);
    float clearness = clamp((uFog.y - away) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) * exp(-uFog.z * away);
    return mix(color, uFogColor.rgb, (1.0 - clearness) * uFog.w);
}

#ifdef LIGHTMAPPED
uniform sampler2D uLightmap;
uniform vec4 uLightmapTiling;

vec3 BakedLight(vec2 uv2) {
    return texture(uLightmap, Tile(uv2, uLightmapTiling)).rgb;
}
#endif

#ifdef VERTEX_STAGE
#define VARYING out

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
layout(location = 5) in vec2 aUv2;
layout(location = 6) in vec2 aUv3;

uniform mat4 uObjectToWorld;

#ifdef SKINNED
layout(location = 7) in vec4 aBones;
layout(location = 8) in vec4 aWeights;

uniform sampler2D uBones;
uniform int uBonesPerVertex;

mat3x4 BoneRows(float bone) {
    int y = int(bone);
    return mat3x4(texelFetch(uBones, ivec2(0, y), 0), texelFetch(uBones, ivec2(1, y), 0),
                  texelFetch(uBones, ivec2(2, y), 0));
}

// For this vertex.
mat4 ObjectToWorld() {
    if (aWeights.x <= 0.0) return uObjectToWorld;
    mat3x4 rows = BoneRows(aBones.x) * aWeights.x;
    float total = aWeights.x;
    if (uBonesPerVertex > 1) {
        rows += BoneRows(aBones.y) * aWeights.y;
        total += aWeights.y;
    }
    if (uBonesPerVertex > 2) {
        rows += BoneRows(aBones.z) * aWeights.z + BoneRows(aBones.w) * aWeights.w;
        total += aWeights.z + aWeights.w;
    }
    return mat4(transpose(rows / total));
}
#else
mat4 ObjectToWorld() {
    return uObjectToWorld;
}
#endif

vec3 WorldPosition(vec3 position) {
    return (ObjectToWorld() * vec4(position, 1.0)).xyz;
}

// Right under uneven and mirroring scales too.
vec3 WorldNormal(vec3 normal) {
    mat3 m = mat3(ObjectToWorld());
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return normalize(cofactors * normal) * sign(dot(cofactors[0], m[0]));
}

vec4 WorldToClip(vec3 position) {
    return uWorldToClip * vec4(position, 1.0);
}

vec4 ObjectToClip(vec3 position) {
    return WorldToClip(WorldPosition(position));
}
#else
#define VARYING in

layout(location = 0) out vec4 oColor;
#endif

// For a pass without vertex code.
#ifdef PLAIN_VERTEX_STAGE
VARYING vec2 vUv;
VARYING vec4 vColor;

#ifdef VERTEX_STAGE
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = ObjectToClip(aPosition);
}
#endif
#endif
