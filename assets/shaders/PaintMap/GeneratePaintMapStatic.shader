// Draws a car-paint mesh into its paint map, in texture space: each texel of the body gets the
// part's stock livery (the static decal map, tinted by its colour), premultiplied, over nothing.
// The part's own colour stays on its material, so a body without a livery leaves the map clear.
#default _Color 1 1 1 1
#default _StaticDecalColor 0 0 0 0
#default _StaticDecalMap black
#default _DiffuseMap white
#default _DiffSpecTileCount 1 1 0 0
uniform vec4 _Color;
uniform vec4 _StaticDecalColor;
uniform sampler2D _StaticDecalMap;
uniform sampler2D _DiffuseMap;
uniform vec4 _DiffSpecTileCount;
uniform sampler2D _ReflectionMap;
#pass Main
#blend premultiplied
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
void main() {
  uv = a_UV0;
  gl_Position = vec4(a_UV0 * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
out vec4 color;
void main() {
  vec4 livery = texture(_StaticDecalMap, uv) * _StaticDecalColor;
  livery.rgb *= texture(_DiffuseMap, uv * _DiffSpecTileCount.xy).rgb;
  color = vec4(livery.rgb * livery.a, livery.a);
}
