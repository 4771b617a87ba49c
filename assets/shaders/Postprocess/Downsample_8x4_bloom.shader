// The bright pass down to the bloom's 128 lines, with the bloom's saturation.
uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform float _BloomSaturationFactor;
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
  vec2 t = _TexelSize.xy * 0.5;
  vec3 s = texture(_MainTex, uv + vec2(-t.x, -t.y)).rgb + texture(_MainTex, uv + vec2(t.x, -t.y)).rgb +
           texture(_MainTex, uv + vec2(-t.x, t.y)).rgb + texture(_MainTex, uv + vec2(t.x, t.y)).rgb;
  s *= 0.25;
  float l = dot(s, vec3(0.299, 0.587, 0.114));
  color = vec4(mix(vec3(l), s, _BloomSaturationFactor), 1.0);
}
