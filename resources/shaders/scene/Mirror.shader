// A floor for BReflection. Its material needs the keyword _REFLECT.
@shader B/Scene/Mirror
@keywords _REFLECT
@property _MainTex texture white
@property _Color color
@property _ReflectionTex texture clear
@property _Reflectivity float 0.5

uniform mat4 _ProjMatrix;  // From the object's space, scaled as in the world, into the reflection.

VARYING vec2 vUv;
VARYING vec4 vReflected;

@vertex
void main() {
    vec3 scale = vec3(length(uObjectToWorld[0]), length(uObjectToWorld[1]), length(uObjectToWorld[2]));
    vUv = Tile(aUv, _MainTex_Tiling);
    vReflected = _ProjMatrix * vec4(aPosition * scale, 1.0);
    gl_Position = ObjectToClip(aPosition);
}

@fragment
void main() {
    oColor = texture(_MainTex, vUv) * _Color;
#ifdef _REFLECT
    oColor.rgb = mix(oColor.rgb, textureProj(_ReflectionTex, vReflected).rgb, _Reflectivity);
#endif
}
