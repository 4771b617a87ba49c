// Radial motion blur towards the focus ("_MotionBlurFocus", viewport units, where the race is
// heading). The ring mesh's vertices are placed between the viewport's edge (ring 0) and the
// focus (the last ring), each with the streak it reads along: "_MotionBlurRadius" times its
// offset from the focus, so streaks grow towards the edges. Seven taps along the streak are
// added as the pre-blur left them (colour times weight, weight in alpha), so what does not blur
// (the cars, the sky) does not smear into what does. Alpha out: the weight of this very texel
// ("_MaskTex", the bright pass of the same size) times the intensity, faded out where the
// streak is shorter than a texel and the picture would only lose detail.
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _TexelSize;
uniform vec4 _MotionBlurFocus;
uniform float _MotionBlurRadius;
uniform float _MotionBlurIntensity;
#pass Main
#ztest always
#zwrite off
#cull off
#vertex
uniform vec4 vtxTransform;
out vec2 uv;
out vec2 streak;
out float reach;
void main() {
  vec2 focus = clamp(_MotionBlurFocus.xy, 0.0, 1.0);
  vec2 p = mix(a_Position.xy, focus, a_Position.z);
  uv = p;
  streak = (focus - p) * _MotionBlurRadius;
  reach = clamp(length(streak / max(_TexelSize.xy, vec2(1e-5))) - 1.0, 0.0, 1.0);
  gl_Position = vec4(p * vtxTransform.xy + vtxTransform.zw, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
in vec2 streak;
in float reach;
out vec4 color;
void main() {
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 7; ++i) sum += texture(_MainTex, uv + streak * (float(i) / 6.0 - 0.5));
  vec3 c = sum.rgb / max(sum.a, 1e-3);
  float weight = texture(_MaskTex, uv).a;
  color = vec4(c, clamp(weight * _MotionBlurIntensity * reach, 0.0, 1.0));
}
