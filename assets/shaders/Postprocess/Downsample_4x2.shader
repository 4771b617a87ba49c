// Bloom-and-depth downsampling of the scene picture to a quarter of its width and half its
// height: pass 0 writes the colour (alpha: the packed depth's stand-in, 1), pass 1 the bright
// pass. Two bilinear taps side by side cover a 4×2 block.
#keywords MOTION_BLUR
uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform float _BloomThreshold;
uniform float _BloomIntensity;
#pass Color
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
void main() {
  vec2 t = vec2(_TexelSize.x, 0.0);
  color = vec4((texture(_MainTex, uv - t).rgb + texture(_MainTex, uv + t).rgb) * 0.5, 1.0);
}
#pass Bright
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
  vec2 t = vec2(_TexelSize.x, 0.0);
  vec3 s = Bright(texture(_MainTex, uv - t).rgb) + Bright(texture(_MainTex, uv + t).rgb);
  color = vec4(s * 2.0 * _BloomIntensity, 1.0);
}
