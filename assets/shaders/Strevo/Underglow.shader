// Underglow: a coloured light pool laid on the ground. The vertex colour is the patch's strength
// (faded by height); u runs across the patch and v along it. The pool is brightest at the
// middle of the patch and falls off smoothly to its edges, added over the ground.
#default _Color 0 0.8 1 1
#queue transparent
uniform vec4 _Color;
#pass Main
#blend additive
#zwrite off
#cull off
#vertex
out vec2 uv;
out float strength;
void main() {
  uv = a_UV0;
  strength = a_Color.a;
  // Lifted a little off the surface it lies on, so that the two never fight over depth.
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  world.y += 0.015;
  gl_Position = _MatrixVP * world;
}
#fragment
precision mediump float;
in vec2 uv;
in float strength;
out vec4 color;
void main() {
  vec2 d = (uv - 0.5) * 2.0;
  float across = 1.0 - smoothstep(0.0, 1.0, abs(d.y));
  float along = 1.0 - smoothstep(0.55, 1.0, abs(d.x));
  float core = exp(-d.y * d.y * 6.0);
  float glow = along * (0.55 * across + 0.65 * core) * strength;
  color = vec4(_Color.rgb * glow * 1.6, glow);
}
