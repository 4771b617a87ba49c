// Contact shadow: darkens the ground under a car, its wheels or a barrel. The vertex colour is
// the patch's strength (faded by the caster's height). The patch's u range tells the shape: u in
// 0 .. 0.34 is a wheel's small oval, u in 0.34 .. 1 the body's soft rounded rectangle, and a
// patch over the whole range 0 .. 1 a round blob. v runs along the patch.
#queue transparent
#pass Main
#blend multiply
#zwrite off
#cull off
#vertex
out vec2 uv;
out float strength;
void main() {
  uv = a_UV0;
  strength = a_Color.a;
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  world.y += 0.01;
  gl_Position = _MatrixVP * world;
}
#fragment
precision mediump float;
in vec2 uv;
in float strength;
out vec4 color;
void main() {
  float shade;
  if (uv.x < 0.34) {
    // A wheel: an oval under the tyre's contact patch.
    vec2 d = vec2(uv.x / 0.34 - 0.5, uv.y - 0.5) * 2.0;
    shade = 1.0 - smoothstep(0.35, 1.0, length(d));
  } else {
    // The body: a rounded rectangle with a wide soft edge.
    vec2 d = abs(vec2((uv.x - 0.34) / 0.66 - 0.5, uv.y - 0.5) * 2.0);
    vec2 q = max(d - vec2(0.45, 0.55), 0.0);
    shade = 1.0 - smoothstep(0.0, 0.5, length(q) + 0.12 * max(d.x, d.y));
  }
  float dark = 0.72 * shade * clamp(strength, 0.0, 1.0);
  color = vec4(vec3(1.0 - dark), 1.0);
}
