// The light-visibility marker: an 8×8 pattern over a light's screen point, at the light's depth,
// drawn with the scene so that what stands in front of the light hides it. It is mixed in very
// faintly (`_MarkerAmp`), so the checker in its red channel is measurable but not seen. It
// draws after everything transparent, which would otherwise blend over it: only what writes
// depth hides a light.
uniform sampler2D _MainTex;
uniform vec4 _MarkerAmp;
#pass Main
#queue overlay
#blend alpha
#zwrite off
#cull off
#vertex
uniform vec4 vtxTransform;
uniform vec4 zTransform;
out vec2 uv;
void main() {
  uv = a_UV0;
  gl_Position = vec4(a_Position.xy * vtxTransform.xy + vtxTransform.zw,
                     a_Position.z * zTransform.x + zTransform.y, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
out vec4 color;
void main() {
  vec4 p = texture(_MainTex, uv);
  color = vec4(p.rgb, p.a * _MarkerAmp.a * _MarkerAmp.r);
}
