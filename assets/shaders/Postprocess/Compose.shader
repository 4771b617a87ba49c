// The final picture: the scene times the pre-composition's alpha plus its colour, then the
// colour correction. "_ColorCorrectionConst1" = s (shadow + 0.5) and the split-toning balance,
// "_ColorCorrectionConst2" = s (highlight - shadow) and 1 - s, with s the saturation: the
// tint runs from the shadow's to the highlight's with the brightness, and 1 - s of the grey
// is mixed back in.
// CAMERA_RT_EXACT: the scene picture has the screen's size, so its texels are read as they are.
#keywords CAMERA_RT_EXACT
uniform sampler2D _MainTex;
uniform sampler2D _PreComposeTex;
uniform vec4 _ColorCorrectionConst1;
uniform vec4 _ColorCorrectionConst2;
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
  vec4 p = texture(_PreComposeTex, uv);
#ifdef CAMERA_RT_EXACT
  vec3 scene = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).rgb;
#else
  vec3 scene = texture(_MainTex, uv).rgb;
#endif
  vec3 c = scene * p.a + p.rgb;
  float l = dot(c, vec3(0.299, 0.587, 0.114));
  float t = clamp(l + _ColorCorrectionConst1.w * 0.5, 0.0, 1.0);
  c = c * (_ColorCorrectionConst1.rgb + _ColorCorrectionConst2.rgb * t) +
      vec3(l * _ColorCorrectionConst2.w);
  color = vec4(c, 1.0);
}
