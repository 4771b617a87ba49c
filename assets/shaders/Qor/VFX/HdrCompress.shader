// Darkens a reflection picture by its dynamic range ("_Color", an eighth), so that bright
// lights keep their difference once a surface shader brightens it back: a quad over the whole
// target, multiplying what is there.
#default _Color 0.125 0.125 0.125 0
uniform vec4 _Color;
#queue transparent
#pass Main
#ztest always
#zwrite off
#cull off
#blend multiply
#vertex
void main() {
  gl_Position = vec4(a_Position.xy * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
precision mediump float;
out vec4 color;
void main() {
  color = _Color;
}
