// A model that fades by the alpha of its colour. The first pass keeps its far parts from showing through the near ones.
@shader B/Model/Scene/ToonTransparent
@include models/Model.glsl
@property _Cutoff float 0.05
@queue 3000

@pass DEPTH
@colorMask None
@vertex
void main() {
    PlaceVertex();
}
@fragment
void main() {
    if (texture(_MainTex, vUv).a * _Color.a < _Cutoff) discard;
    oColor = vec4(0.0);
}

@pass MAIN
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@vertex
void main() {
    PlaceVertex();
}
@fragment
void main() {
    oColor = LitSurface();
    if (oColor.a < _Cutoff) discard;
}
