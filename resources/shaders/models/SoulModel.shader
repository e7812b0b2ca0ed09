// A model as a glow of one colour, thin in the middle and strong along its silhouette.
@shader B/ModelEffect/SoulModel
@include models/Model.glsl
@queue 3000
@blend SrcAlpha One One OneMinusSrcAlpha
@depthWrite Off

@vertex
void main() {
    PlaceVertex();
}

@fragment
const float kCore = 0.35;

void main() {
    oColor = vec4(_Color.rgb * _intensity, _Color.a * mix(kCore, 1.0, Rim()));
}
