// A baked run of draw calls. Its colours are added; its alpha says how much of what lies behind shines through.
@shader Hidden/Unlit/Transparent Colored Panel
@include ui/Widget.glsl
@blend One SrcAlpha Zero One

VARYING vec2 vUv;

@vertex
void main() {
    vUv = aUv;
    PlaceWidgetVertex();
}

@fragment
void main() {
    oColor = texture(_MainTex, vUv);
}
