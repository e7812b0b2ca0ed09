// Red when the vertex stage read the texture's 257 whole, blue when it read less, black when it read nothing.
@shader B/Util/CheckSupportVertTex2DLod
@property _MainTex texture black
@cull Off

VARYING float vRead;

@vertex
void main() {
    vRead = textureLod(_MainTex, vec2(0.5), 0.0).r;
    gl_Position = ObjectToClip(aPosition);
}

@fragment
void main() {
    oColor = vec4(vRead > 256.5, 0.0, vRead > 0.0 && vRead <= 256.5, 1.0);
}
