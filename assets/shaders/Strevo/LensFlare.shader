// Lens-flare elements: texture times vertex colour, added over the picture (its alpha
// untouched).
// VISIBILITY_MAP: the red channel of "_VisibilityTex" at "_VisibilityTexcoords".xy scales the
// flare; COLOR_MAP: the colour of "_FlareColorTex" at ".zw" tints it. Both are read once a vertex.
#keywords VISIBILITY_MAP COLOR_MAP
#queue overlay
uniform sampler2D _MainTex;
uniform sampler2D _VisibilityTex;
uniform sampler2D _FlareColorTex;
uniform vec4 _VisibilityTexcoords;
#pass Main
#blend additive
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = a_UV0;
  tint = a_Color;
#ifdef VISIBILITY_MAP
  tint.rgb *= textureLod(_VisibilityTex, _VisibilityTexcoords.xy, 0.0).r;
#endif
#ifdef COLOR_MAP
  tint.rgb *= textureLod(_FlareColorTex, _VisibilityTexcoords.zw, 0.0).rgb;
#endif
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() { color = tint * texture(_MainTex, uv); }
