// Bloom-and-depth downsampling of the scene picture to a quarter of its width and half its
// height: pass 0 writes the colour, pass 1 the bright pass, and pass 2 both at once (output 0
// the colour, output 1 the bright pass) for a target of two pictures. All carry in alpha the
// blur weight of depth of field and motion blur: the scene's shaders write its complement
// (1: sharp) into the picture's alpha from "_DepthPackAlphaConst". Two bilinear taps side by
// side cover a 4×2 block.
#keywords MOTION_BLUR
uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform float _BloomThreshold;
uniform float _BloomIntensity;
#ifdef FRAGMENT
precision mediump float;
// The colour of the block with the blur weight in alpha.
vec4 ColorDepth(vec4 a, vec4 b) {
  vec4 c = (a + b) * 0.5;
  return vec4(c.rgb, 1.0 - c.a);
}
// The bright part of a colour: what lies above 1 - _BloomThreshold of the brightest channel,
// scaled so that white blooms fully.
vec3 Bright(vec3 c) {
  float m = max(c.r, max(c.g, c.b));
  float t = max(_BloomThreshold, 1e-3);
  return c * (max(m - (1.0 - t), 0.0) / t);
}
vec4 BrightPass(vec4 a, vec4 b) {
  vec3 s = Bright(a.rgb) + Bright(b.rgb);
  return vec4(s * 2.0 * _BloomIntensity, 1.0 - (a.a + b.a) * 0.5);
}
#endif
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
in vec2 uv;
out vec4 color;
void main() {
  vec2 t = vec2(_TexelSize.x, 0.0);
  color = ColorDepth(texture(_MainTex, uv - t), texture(_MainTex, uv + t));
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
in vec2 uv;
out vec4 color;
void main() {
  vec2 t = vec2(_TexelSize.x, 0.0);
  color = BrightPass(texture(_MainTex, uv - t), texture(_MainTex, uv + t));
}
#pass ColorAndBright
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
in vec2 uv;
layout(location = 0) out vec4 color;
layout(location = 1) out vec4 bright;
void main() {
  vec2 t = vec2(_TexelSize.x, 0.0);
  vec4 a = texture(_MainTex, uv - t), b = texture(_MainTex, uv + t);
  color = ColorDepth(a, b);
  bright = BrightPass(a, b);
}
