// A car lamp's pool of light on the road. The vertex colour is the patch's strength (faded by
// the lamp's height); u runs across the patch and v along it, from behind the lamp (0) to the
// far end ahead of it (1), the lamp standing over the middle. The light starts just ahead of
// the lamp, narrow, widens as it reaches out and fades towards the far end, added over the road.
#default _Color 1 0.9 0.74 1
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
  // Lifted a little off the road, so that the two never fight over depth.
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  world.y += 0.02;
  gl_Position = _MatrixVP * world;
}
#fragment
precision mediump float;
in vec2 uv;
in float strength;
out vec4 color;
void main() {
  float ahead = uv.y * 2.0 - 1.0;
  float spread = mix(0.35, 1.0, clamp(ahead, 0.0, 1.0));
  float side = 1.0 - smoothstep(0.4, 1.0, abs(uv.x - 0.5) * 2.0 / spread);
  float reach = smoothstep(-0.03, 0.08, ahead) * (1.0 - smoothstep(0.3, 1.0, ahead));
  // A lamp stands well off the road, which leaves the patch's strength low: made up here.
  float glow = side * reach * strength * 2.0;
  color = vec4(_Color.rgb * glow, glow);
}
