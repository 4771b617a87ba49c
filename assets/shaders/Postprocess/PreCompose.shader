// The low-resolution part of the final picture: bloom through the tone curve ("_HdrConst":
// c × (x c + y)) and the vignette, which grows with the square of the distance from the
// centre. Colour is what is added to the scene, alpha what the scene is multiplied by. With
// _BLUR the blurred scene ("_BlurTex", its alpha the blur's strength) replaces the sharp one.
#keywords _BLUR
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform sampler2D _BlurTex;
uniform vec4 _HdrConst;
uniform vec4 _VignetteConst;
uniform vec4 _VignetteColor;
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
void main() {
  vec3 bloom = texture(_BloomTex, uv).rgb;
  bloom = bloom * (_HdrConst.x * bloom + _HdrConst.y);
  vec2 d = uv - 0.5;
  float v = clamp(_VignetteConst.x * dot(d, d) + _VignetteConst.y, 0.0, 1.0);
  vec3 add = bloom * (1.0 - v) + _VignetteColor.rgb * v;
  float keep = 1.0 - v;
#ifdef _BLUR
  vec4 b = texture(_BlurTex, uv);
  add += b.rgb * b.a * keep;
  keep *= 1.0 - b.a;
#endif
  color = vec4(add, keep);
}
