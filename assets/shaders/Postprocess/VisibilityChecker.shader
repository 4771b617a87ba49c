// One texel of the visibility map per visibility ID: how much of that ID's marker survives in the
// scene picture, eased from the previous frame's value. The marker's red channel alternates
// pixel by pixel over its middle four rows; the signed sum over them is the marker's strength
// (a smooth background cancels out). An ID that was not asked for reads (-2, -2): nothing.
uniform sampler2D _MainTex;
uniform sampler2D _PrevVisibilityTex;
uniform vec4 _TexelToTexcoord;
uniform float _VisibilityFactor;
// (unused, unused, time factor, marker amplitude)
uniform vec4 _VisibilityPassConst;
#pass Main
#ztest always
#zwrite off
#cull off
#vertex
out vec2 pixel;
out vec2 prevUv;
void main() {
  pixel = a_UV0;
  prevUv = a_UV1;
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
#fragment
precision highp float;
in vec2 pixel;
in vec2 prevUv;
out vec4 color;
void main() {
  float visible = 0.0;
  if (pixel.x >= 0.0 && pixel.y >= 0.0) {
    // The marker's lower left pixel corner.
    vec2 base = pixel - 1.0;
    float s = 0.0;
    for (int r = 2; r <= 5; ++r) {
      for (int c = 0; c < 8; ++c) {
        float sgn = ((r + c) % 2 == 0) ? 1.0 : -1.0;
        vec2 at = (base + vec2(float(c) + 0.5, float(r) + 0.5)) * _TexelToTexcoord.xy;
        s += sgn * texture(_MainTex, at).r;
      }
    }
    visible = clamp(s / (16.0 * max(_VisibilityPassConst.w, 1e-3)) * _VisibilityFactor, 0.0, 1.0);
  }
  float previous = texture(_PrevVisibilityTex, prevUv).r;
  float v = mix(previous, visible, clamp(_VisibilityPassConst.z, 0.0, 1.0));
  color = vec4(v, v, v, 1.0);
}
