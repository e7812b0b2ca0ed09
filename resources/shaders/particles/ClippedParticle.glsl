@property _ClipPanelBottomLeftWS vector -100000 -100000 0 1
@property _ClipPanelTopRightWS vector 100000 100000 0 1
@property _ClipArgs0 vector 1000 1000 0 1
#define PANEL_CLIP
@include particles/Particle.glsl
