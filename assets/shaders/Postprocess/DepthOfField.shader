// Depth of field: the softened 180-line picture (colour times blur weight, weight in alpha)
// spread over the twelve points of a Poisson disc ("_Offsets", two to a vector, already scaled
// by the circle of confusion). Alpha out: how much of it replaces the sharp scene, the weight
// of this very texel ("_MaskTex", the bright pass of the same size) times the intensity.
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _Offsets[6];
uniform float _DepthOfFieldIntensity;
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
  vec4 sum = texture(_MainTex, uv);
  for (int i = 0; i < 6; ++i) {
    sum += texture(_MainTex, uv + _Offsets[i].xy);
    sum += texture(_MainTex, uv + _Offsets[i].zw);
  }
  vec3 c = sum.rgb / max(sum.a, 1e-3);
  color = vec4(c, clamp(texture(_MaskTex, uv).a * _DepthOfFieldIntensity, 0.0, 1.0));
}
