// The bloom-only bright pass: a quarter of the scene picture in each direction, four bilinear
// taps that cover a 4×4 block, each thresholded.
uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform float _BloomThreshold;
uniform float _BloomIntensity;
#pass Main
#ztest always
#zwrite off
#cull off
#vertex
uniform vec4 vtxTransform;
out vec2 uv;
void main() {
  uv = a_Position.xy;
  gl_Position = vec4(a_Position.xy * vtxTransform.xy + vtxTransform.zw, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
out vec4 color;
// The bright part of a colour: what lies above 1 - _BloomThreshold of the brightest channel,
// scaled so that white blooms fully.
vec3 Bright(vec3 c) {
  float m = max(c.r, max(c.g, c.b));
  float t = max(_BloomThreshold, 1e-3);
  return c * (max(m - (1.0 - t), 0.0) / t);
}
void main() {
  vec2 t = _TexelSize.xy;
  vec3 s = Bright(texture(_MainTex, uv + vec2(-t.x, -t.y)).rgb);
  s += Bright(texture(_MainTex, uv + vec2(t.x, -t.y)).rgb);
  s += Bright(texture(_MainTex, uv + vec2(-t.x, t.y)).rgb);
  s += Bright(texture(_MainTex, uv + vec2(t.x, t.y)).rgb);
  color = vec4(s * _BloomIntensity, 1.0);
}
