// What every widget's shader begins with. Its vertex stage calls PlaceWidgetVertex, and its fragment stage multiplies
// the alpha by ClipFactor. A shader NAME needs a twin "Hidden/NAME 1" that includes Clipped.glsl before all else.
@queue 3000
@blend SrcAlpha OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]
@depthWrite Off
@cull Off
@property _MainTex texture white
// One and OneMinusSrcAlpha, unless the panel is drawn into a texture.
@property _AlphaSrcMode float 1
@property _AlphaDstMode float 10

#ifdef VERTEX_STAGE
void PlaceWidgetVertex() {
    // The UI lies far from the origin, where a world position has too few digits to keep its pixels sharp.
    gl_Position = uWorldToClip * uObjectToWorld[3] + uWorldToClip * (uObjectToWorld * vec4(aPosition, 0.0));
#ifdef PANEL_CLIP
    PlaceInClipRegions(vec4(aPosition, 1.0));
#endif
}
#elif !defined(PANEL_CLIP)
float ClipFactor() {
    return 1.0;
}
#endif
