// A car's windows marked in the picture's alpha (colour untouched), so motion blur can tell
// the glass from what is seen through it.
#queue transparent
#pass Main
#cull off
#blend additive
#zwrite off
#vertex
void main() {
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
out vec4 color;
void main() {
  color = vec4(0.0, 0.0, 0.0, 1.0);
}
