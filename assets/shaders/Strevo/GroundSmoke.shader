// Tyre smoke as puffs rolling along the road: soft round puffs, like SmokeParticle, whose lower
// part thins out. A puff lies on the road with the road cutting through its middle; fading it
// from above the middle down leaves a soft mound instead of a puff with a flat bottom edge.
#default _Color 1 1 1 1
#queue transparent
uniform vec4 _Color;
#pass Main
#blend alpha
#zwrite off
#vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = a_UV0 * 2.0 - 1.0;
  tint = a_Color * _Color;
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() {
  float k = clamp(1.0 - dot(uv, uv), 0.0, 1.0);
  float rise = smoothstep(-0.15, 0.55, uv.y);
  color = vec4(tint.rgb, tint.a * k * (2.0 - k) * rise);
}
