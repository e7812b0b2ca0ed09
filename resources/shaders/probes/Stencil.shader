// Adds to red, but only once a pixel if the stencil buffer works.
@shader B/Util/CheckSupportStencil
@property _StencilBaseValue float
@blend One One
@cull Off
@depthTest Always
@stencil 0 Equal Increment Keep Keep

@fragment
void main() {
    oColor = vec4(_StencilBaseValue, 0.0, 0.0, 0.0);
}
