// Cuts a widget by up to four panels, the innermost first. Each matrix takes a vertex to where that panel's region
// spans -1 to 1; x and y of its arguments say how sharp the edges are.
@keywords NESTED_CLIP TEXTURE_CLIP
@property _ClipArgs0 vector 1000 1000 0 1
@property _ClipArgs1 vector 1000 1000 0 1
@property _ClipArgs2 vector 1000 1000 0 1
@property _ClipArgs3 vector 1000 1000 0 1
@property _ClipTex texture white
#define PANEL_CLIP

VARYING vec2 vInClip0;
#ifdef NESTED_CLIP
VARYING vec2 vInClip1;
VARYING vec2 vInClip2;
VARYING vec2 vInClip3;
#endif

#ifdef VERTEX_STAGE
uniform mat4 _ClipToUnit0;
uniform mat4 _ClipToUnit1;
uniform mat4 _ClipToUnit2;
uniform mat4 _ClipToUnit3;

void PlaceInClipRegions(vec4 position) {
    vInClip0 = (_ClipToUnit0 * position).xy;
#ifdef NESTED_CLIP
    vInClip1 = (_ClipToUnit1 * position).xy;
    vInClip2 = (_ClipToUnit2 * position).xy;
    vInClip3 = (_ClipToUnit3 * position).xy;
#endif
}
#else
float ClipFactor() {
    vec2 inside = (1.0 - abs(vInClip0)) * _ClipArgs0.xy;
#ifdef NESTED_CLIP
    inside = min(inside, (1.0 - abs(vInClip1)) * _ClipArgs1.xy);
    inside = min(inside, (1.0 - abs(vInClip2)) * _ClipArgs2.xy);
    inside = min(inside, (1.0 - abs(vInClip3)) * _ClipArgs3.xy);
#endif
    float factor = clamp(min(inside.x, inside.y), 0.0, 1.0);
#ifdef TEXTURE_CLIP
    factor *= texture(_ClipTex, vInClip0 * 0.5 + 0.5).a;
#endif
    return factor;
}
#endif
