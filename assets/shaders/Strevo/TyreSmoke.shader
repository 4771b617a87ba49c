// Tyre smoke trail: a soft billow that scrolls with the wheel, its opacity along the trail
// rebuilt from eight knots of the last half second (second texture set: 1 at the wheel, 0 at the
// far end). _Factors2.w is the oldest value, the other seven components the rises between knots.
#default _Color 0.9 0.9 0.92 0.85
#default _MainTex_ST 1 1 0 0
#default _Factors1 0 0 0 0
#default _Factors2 0 0 0 0
#queue transparent
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform vec4 _Factors1;
uniform vec4 _Factors2;
#pass Main
#blend alpha
#zwrite off
#cull off
#vertex
out vec2 uv;
out float life;
out float edge;
void main() {
  uv = a_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  float t = a_UV1.x * 63.0;
  float k = _Factors2.w;
  k += _Factors1.x * clamp(t / 8.0, 0.0, 1.0);
  k += _Factors1.y * clamp((t - 8.0) / 9.0, 0.0, 1.0);
  k += _Factors1.z * clamp((t - 17.0) / 9.0, 0.0, 1.0);
  k += _Factors1.w * clamp((t - 26.0) / 9.0, 0.0, 1.0);
  k += _Factors2.x * clamp((t - 35.0) / 9.0, 0.0, 1.0);
  k += _Factors2.y * clamp((t - 44.0) / 9.0, 0.0, 1.0);
  k += _Factors2.z * clamp((t - 53.0) / 10.0, 0.0, 1.0);
  // The trail thins out towards its far end, along its top and bottom rims, and just at the
  // wheel, so that no rim of the sheet shows.
  life = k * smoothstep(0.0, 0.7, a_UV1.x) * (1.0 - smoothstep(0.85, 1.0, a_UV1.x));
  edge = sin(a_UV0.y * 3.14159);
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in float life;
in float edge;
out vec4 color;
void main() {
  // Two drifting rolls of puffs make the billow.
  float p = 0.5 + 0.25 * sin(uv.x * 18.85 + uv.y * 5.0) + 0.25 * sin(uv.x * 31.4 - uv.y * 9.0 + 1.7);
  float a = _Color.a * life * edge * edge * (0.45 + 0.55 * p);
  color = vec4(_Color.rgb * (0.85 + 0.15 * p), clamp(a, 0.0, 1.0));
}
