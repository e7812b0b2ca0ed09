// A model that glows from its silhouette inwards. A higher power makes the glow narrower.
@shader B/ModelEffect/RimLightTransparent
@include models/Model.glsl
@property _RimColor color 0 0 0 1
@property _RimPower float 1
@queue 3000
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha

@vertex
void main() {
    PlaceVertex();
}

@fragment
void main() {
    oColor = LitSurface();
    oColor.rgb += _RimColor.rgb * pow(max(Rim(), 1e-4), max(_RimPower, 0.0));
}
