// A texture in the widget's colour. One of these may be defined first:
//   GRAY           without its hues
//   BLINK          the colour is added, so that black leaves the picture as it is
//   SINGLE_COLOR   only its shape, in the colour
//   PREMULTIPLIED  the texture's colours and the widget's are already multiplied by their alpha
//   RENDERED       only the texture's are, as in a picture that widgets were drawn into
// The last two need the blending that goes with them. With BORDER_FADE it also fades out towards its edges, and with
// TEXTURE_MASK where its mask is dark or clear.
@include ui/Widget.glsl

VARYING vec2 vUv;
VARYING vec4 vColor;

@vertex
void main() {
    vUv = Tile(aUv, _MainTex_Tiling);
    vColor = aColor;
    PlaceWidgetVertex();
}

@fragment
void main() {
    vec4 texel = texture(_MainTex, vUv);
    float shown = ClipFactor();
#ifdef BORDER_FADE
    vec4 inside = vec4(vUv.x, 1.0 - vUv.x, vUv.y, 1.0 - vUv.y) / max(_AlphaOffset, 1e-5);
    inside = clamp(inside, 0.0, 1.0);
    shown *= min(inside.x, inside.y) * min(inside.z, inside.w);
#endif
#ifdef TEXTURE_MASK
    vec4 mask = texture(_MaskTex, vUv);
    shown *= mask.r * mask.a;
#endif

#if defined(BLINK)
    oColor = vec4(texel.rgb + vColor.rgb, texel.a * vColor.a);
#elif defined(SINGLE_COLOR)
    oColor = vec4(vColor.rgb, texel.a * vColor.a);
#elif defined(RENDERED)
    oColor = texel * vec4(vColor.rgb * vColor.a, vColor.a);
#else
    oColor = texel * vColor;
#endif
#ifdef GRAY
    oColor.rgb = vec3(dot(oColor.rgb, vec3(0.299, 0.587, 0.114)));
#endif

#if defined(PREMULTIPLIED) || defined(RENDERED)
    oColor *= shown;
#else
    oColor.a *= shown;
#endif
}
