// Light streaks: camera-facing quads added over the picture, each a soft vertical streak in the
// vertex colour, brightest just above its light (v 0 at the top end, 1 at the bottom end) and
// thinning to both ends. The vertex alpha holds the atlas cell, "_WidthInTextureSpace" the
// cell's width; the atlas ("_MainTex", white when none) shapes the streak further.
#default _MainTex white
#default _WidthInTextureSpace 1
#queue transparent
uniform sampler2D _MainTex;
uniform float _WidthInTextureSpace;
#pass Main
#blend additive
#zwrite off
#cull off
#vertex
out vec2 uv;
out vec2 atlasUv;
out vec3 tint;
void main() {
  uv = a_UV0;
  float cell = floor(a_Color.a * 255.0 + 0.5);
  atlasUv = vec2((cell + a_UV0.x) * _WidthInTextureSpace, a_UV0.y);
  tint = a_Color.rgb;
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
in vec2 uv;
in vec2 atlasUv;
in vec3 tint;
out vec4 color;
void main() {
  float x = (uv.x - 0.5) * 2.0;
  float across = max(1.0 - x * x, 0.0);
  float along = smoothstep(0.0, 0.75, uv.y) * (1.0 - smoothstep(0.9, 1.0, uv.y));
  float k = across * along * texture(_MainTex, atlasUv).r;
  color = vec4(tint * k, 1.0);
}
