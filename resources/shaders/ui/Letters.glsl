// The letters of a platform font, whose texture holds only their alpha.
@include ui/Widget.glsl
VARYING vec2 vUv;
VARYING vec4 vColor;

@vertex
void main() {
    vUv = aUv;
    vColor = aColor;
    PlaceWidgetVertex();
}

@fragment
void main() {
    oColor = vec4(vColor.rgb, vColor.a * texture(_MainTex, vUv).a * ClipFactor());
}
