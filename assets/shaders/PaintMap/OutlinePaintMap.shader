// Grows the paint map's decals one texel into the empty texels around them, so that texture
// filtering along the seams of the body's layout never reaches the transparent background.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
#pass Main
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
void main() {
  uv = a_UV0;
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
#fragment
precision mediump float;
in vec2 uv;
out vec4 color;
void main() {
  vec4 c = texture(_MainTex, uv);
  if (c.a <= 0.0) {
    vec2 t = 1.0 / vec2(textureSize(_MainTex, 0));
    vec4 best = c;
    vec4 n[4] = vec4[4](texture(_MainTex, uv + vec2(t.x, 0.0)), texture(_MainTex, uv - vec2(t.x, 0.0)),
                        texture(_MainTex, uv + vec2(0.0, t.y)), texture(_MainTex, uv - vec2(0.0, t.y)));
    for (int i = 0; i < 4; i++) if (n[i].a > best.a) best = n[i];
    c = best;
  }
  color = c;
}
