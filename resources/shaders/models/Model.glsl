// What the shaders of models share: their surface, their vertex values and the scene's lighting.
@keywords _BMODELSHADOW_OFF
@property _MainTex texture white
@property _Color color
@property _intensity float 1

VARYING vec2 vUv;
VARYING vec3 vPosition;
VARYING vec3 vNormal;

#ifdef VERTEX_STAGE
void PlaceVertex() {
    vUv = Tile(aUv, _MainTex_Tiling);
    vPosition = WorldPosition(aPosition);
    vNormal = WorldNormal(aNormal);
    gl_Position = WorldToClip(vPosition);
}
#else
// The directions lead towards the lights. The point light has its position instead, with its range in w.
uniform vec4 _BSceneLightDir;
uniform vec4 _BSceneLightColor;
uniform vec4 _BSceneBackLightDir;
uniform vec4 _BSceneBackLightColor;
uniform vec4 _BPointLightDir;
uniform vec4 _BPointLightColor;

uniform vec4 _BLightDir;
uniform vec4 _BLightColor;
uniform sampler2D _GlobalUIModelDepthTex;
uniform mat4 _GlobalUIModelLightTrans;

const float kShade = 0.55;
// The models that windows show stand far below the map, where they have a light of their own.
const float kPreviewsBelow = -400.0;
const float kShadowBias = 0.01;

vec3 TowardsCamera() {
    bool isOrthographic = uProjection[3][3] == 1.0;
    vec3 backwards = vec3(uWorldToCamera[0][2], uWorldToCamera[1][2], uWorldToCamera[2][2]);
    return normalize(isOrthographic ? backwards : uCameraPosition.xyz - vPosition);
}

// 0 where the surface faces the camera, and 1 along its silhouette.
float Rim() {
    return 1.0 - clamp(abs(dot(normalize(vNormal), TowardsCamera())), 0.0, 1.0);
}

// 0 in the shadow of the previews' light, and 1 outside it. The light sets no keyword until its shadow is switched,
// and begins with it on.
float PreviewLightReach() {
#ifndef _BMODELSHADOW_OFF
    if (_BLightDir.xyz == vec3(0.0)) return 1.0;
    vec3 seen = (_GlobalUIModelLightTrans * vec4(vPosition, 1.0)).xyz;
    vec2 nearest = texture(_GlobalUIModelDepthTex, seen.xy).rg;
    bool isOnMap = seen.xy == clamp(seen.xy, 0.0, 1.0) && seen.z < 1.0;
    if (isOnMap && nearest.r + nearest.g / 255.0 > 0.5 - 0.5 * seen.z + kShadowBias) return 0.0;
#endif
    return 1.0;
}

// Two tones with a soft edge. A scene that has no model light is lit from the camera.
vec3 MainLight(vec3 normal, vec3 direction, vec3 color, float reach) {
    bool hasLight = direction != vec3(0.0);
    float facing = dot(normal, hasLight ? direction : TowardsCamera());
    return (hasLight ? color : vec3(1.0)) * mix(kShade, 1.0, smoothstep(0.1, 0.5, facing) * reach);
}

vec3 ModelLight() {
    vec3 normal = normalize(vNormal);
    if (vPosition.y < kPreviewsBelow) return MainLight(normal, _BLightDir.xyz, _BLightColor.rgb, PreviewLightReach());

    vec3 light = MainLight(normal, _BSceneLightDir.xyz, _BSceneLightColor.rgb, 1.0);
    light += _BSceneBackLightColor.rgb * max(dot(normal, _BSceneBackLightDir.xyz), 0.0) * Rim();

    vec3 toPoint = _BPointLightDir.xyz - vPosition;
    float away = max(length(toPoint), 1e-4);
    float reach = max(1.0 - away / max(_BPointLightDir.w, 1e-4), 0.0);
    return light + _BPointLightColor.rgb * reach * reach * max(dot(normal, toPoint / away), 0.0);
}

vec4 LitSurface() {
    vec4 surface = texture(_MainTex, vUv) * _Color;
    return vec4(surface.rgb * ModelLight() * _intensity, surface.a);
}
#endif
