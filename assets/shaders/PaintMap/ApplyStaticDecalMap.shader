// Lays a picture of decals alone (premultiplied, on a transparent ground) over a paint map.
uniform sampler2D _MainTex;
#pass Main
#blend premultiplied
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
void main() { color = texture(_MainTex, uv); }
