// The sheen of a wet surface: the planar reflection's picture ("global_PlanarReflectionTex",
// stored upside down, brightened back by "global_PlanarReflectionDecompressFactor") laid over
// what lies beneath, which it darkens where it mirrors something. Stronger at a grazing view,
// fading out towards "_FadeDistance" metres; "_Strength" scales it all.
#default _Strength 1
#default _FadeDistance 250
#default global_PlanarReflectionTex black
#queue transparent
uniform float _Strength;
uniform float _FadeDistance;
uniform sampler2D global_PlanarReflectionTex;
uniform float global_PlanarReflectionDecompressFactor;
#pass Main
#blend premultiplied
#zwrite off
#cull off
#vertex
out vec4 clip;
out float mirror;
void main() {
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  vec3 toEye = _WorldSpaceCameraPos.xyz - world.xyz;
  float d = length(toEye);
  float grazing = 1.0 - clamp(toEye.y / max(d, 1e-4), 0.0, 1.0);
  float fade = clamp(1.0 - d / max(_FadeDistance, 1.0), 0.0, 1.0);
  mirror = _Strength * fade * (0.12 + 0.6 * grazing * grazing * grazing);
  gl_Position = _MatrixVP * world;
  clip = gl_Position;
}
#fragment
precision mediump float;
in vec4 clip;
in float mirror;
out vec4 color;
void main() {
  vec2 s = clip.xy / clip.w * 0.5 + 0.5;
  vec4 r = texture(global_PlanarReflectionTex, vec2(s.x, 1.0 - s.y));
  float k = mirror * max(global_PlanarReflectionDecompressFactor, 1.0);
  // Bright lights show through the water film more than the dark street does.
  float bright = max(max(r.r, r.g), r.b);
  color = vec4(r.rgb * k * (1.0 + 1.5 * bright * bright), clamp(0.6 * mirror * r.a, 0.0, 1.0));
}
