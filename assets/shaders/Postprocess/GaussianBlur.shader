// One direction of a separable Gaussian blur ("_TexelSizeAndDir"): the centre tap and pairs of
// bilinear taps on both sides, with the weights and offsets (in texels) packed four to a
// vector. "_ColorBoost" scales the colour; the alpha is blurred only with BLUR_ALPHA.
#keywords TAP_COUNT_3 TAP_COUNT_5 TAP_COUNT_7 TAP_COUNT_9 BLUR_ALPHA
uniform sampler2D _MainTex;
uniform vec4 _TexelSizeAndDir;
uniform vec4 _BlurOffsets[2];
uniform vec4 _BlurWeights[2];
uniform float _ColorBoost;
#if defined(TAP_COUNT_9)
#define VALUES 5
#elif defined(TAP_COUNT_7)
#define VALUES 4
#elif defined(TAP_COUNT_5)
#define VALUES 3
#elif defined(TAP_COUNT_3)
#define VALUES 2
#else
#define VALUES 1
#endif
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
  vec4 centre = texture(_MainTex, uv);
  vec4 c = centre * _BlurWeights[0].x;
  for (int i = 1; i < VALUES; ++i) {
    vec2 o = _TexelSizeAndDir.xy * _BlurOffsets[i / 4][i % 4];
    c += (texture(_MainTex, uv + o) + texture(_MainTex, uv - o)) * _BlurWeights[i / 4][i % 4];
  }
  c.rgb *= _ColorBoost;
#ifndef BLUR_ALPHA
  c.a = centre.a;
#endif
  color = c;
}
