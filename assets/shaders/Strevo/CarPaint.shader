// Car paint: metallic flakes and flop, a clear coat tinted by the paint, stripes; lit by a studio
// environment worked out in the shader, so that reflections stay sharp without a probe.
//
// Without HIGH_QUALITY (the lowest level, drawn at a fraction of the screen) the paint is lit once
// a vertex: the studio at a blur between the coat's and the paint's, the flop, the coat and the
// shade, with the carbon weave and the checker at their average and without the flakes, all
// finer than its pixels. Only the decals and the stripes stay sharp: a pixel takes the paint
// map's colour through the vertex's light and mixes in the stripe's own.
#keywords HIGH_QUALITY
#default _Color 1 1 1 1
#default _PearlColor 0 0 0 0
#default _Finish 0 0.3 1 0
#default _Pattern 0
#default _Stripes 0
#default _Bounds 4.5 1 0
#default _PaintMapOn 0
uniform vec4 _Color;
uniform vec4 _PearlColor;
uniform vec4 _Finish;
uniform float _Pattern;
uniform float _Stripes;
uniform vec4 _Bounds;
// Decals and liveries, premultiplied over the paint, in the body's texture layout.
uniform sampler2D _PaintMap;
uniform float _PaintMapOn;
float Bar(float x, float halfWidth, float soft) {
  return smoothstep(-soft, soft, x + halfWidth) - smoothstep(-soft, soft, x - halfWidth);
}

// What a ray from the car sees: a dark floor, a sharp glowing horizon and one graded soft box
// overhead, centred on the car.
vec3 Environment(vec3 d, float blur, vec3 P) {
  float up = d.y + (P.y - .55) * .13;
  vec3 glow = mix(vec3(.8, 1, 1.35), vec3(1.25, 1.15, 1.1), smoothstep(-.7, .7, d.z)) * (.5 + 1.6 * d.x * d.x);
  vec3 sky = vec3(.09, .12, .18) + glow * 1.6 / (1. + 110. * up * up / (1. + 12. * blur) + 4. * blur);
  vec3 c = mix(vec3(.035, .038, .045) + .12 * max(-up, 0.), sky, smoothstep(-blur, blur, up));
  float reach = (4. - P.y) / max(d.y, .03), soft = .04 + blur * reach * (.6 + reach * .2);
  vec2 hit = P.xz + d.xz * reach;
  float lights = Bar(hit.y, 8., soft + 4.) * Bar(hit.x, 5.4, soft) * (.55 + 6.5 * pow(min(abs(hit.x) / 5.4, 1.), 7.));
  return c + vec3(.96, .98, 1) * lights * smoothstep(0., .15, d.y);
}
#pass Main
// Front faces only: the inside pass below draws what shows of the back faces.
#cull back
#vertex
centroid out vec3 N;
out vec3 P;
out vec3 local;
out vec2 UV;
#ifndef HIGH_QUALITY
// The lowest level lights its paint once a vertex: its cars' triangles are a few pixels each.
// A pixel's colour before the tone curve is albedo * paintLight + coatLight, or the stripe's.
out vec3 albedoV;
out vec3 paintLight;
out vec3 coatLight;
out vec3 stripeColor;
out float alphaV;
#endif
void main() {
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  P = world.xyz;
  N = normalize(a_Normal * mat3(_WorldToObject));
  local = a_Position;
  UV = a_UV0;
  gl_Position = _MatrixVP * world;
#ifndef HIGH_QUALITY
  int pattern = int(_Pattern + .5);
  vec4 finish = _Finish;
  vec3 n = N, v = normalize(_WorldSpaceCameraPos.xyz - P), r = reflect(-v, n);
  vec3 studio = Environment(r, mix(finish.y + .1, .1 + (finish.z < .9 ? .3 : pattern == 5 ? .05 : 0.), .4), P);
  float facing = clamp(dot(n, v), 0., 1.);
  vec3 albedo = _Color.rgb;
  if (_PearlColor.a > 0.) albedo = mix(_PearlColor.rgb / 3., _Color.rgb * 3., smoothstep(.1, .8, facing));
  float shade = mix(.35, 1., smoothstep(.05, .55, P.y + n.y * .15)), metal = finish.x, tone = 1.;
  if (pattern == 1) tone = mix(1., .35 + .65 * facing, metal);
  else if (pattern == 2) shade *= .37;  // the honeycomb's open share
  else if (pattern == 3) shade *= .3;   // the slats'
  else if (pattern == 4) shade *= .84;  // the tread's grooves
  else if (pattern == 8) tone = .19;    // the weave's dark and light threads
  else if (pattern == 7) tone = .8;
  vec3 diffuse = vec3(.05, .06, .08) + .5 * smoothstep(-.45, .9, n.y) + .13 * abs(n.x) + .17 * abs(n.z);
  float fresnel = finish.z * (.065 + .55 * pow(1. - facing, 5.));
  vec3 coat = studio * fresnel;
  if (pattern == 5) coat *= vec3(.6, .78, 1) / (1. + 7. * coat.g);
  vec3 stripeCoat = coat;
  vec3 base = albedo * tone;
  if (pattern == 1) coat *= mix(vec3(1), sqrt(base / max(max(base.r, max(base.g, base.b)), 1e-4)), .35);
  albedoV = albedo;
  paintLight = tone * mix(diffuse, studio * .55 + diffuse * .16, metal) * (1. - fresnel) * shade + finish.w;
  coatLight = coat * shade;
  stripeColor = (vec3(.75) * diffuse * (1. - fresnel) + stripeCoat) * shade + albedo * finish.w;
  alphaV = pattern == 5 ? mix(.66, 1., fresnel) : pattern == 6 ? .1 + fresnel : 1.;
#endif
}
#fragment
precision highp float;
centroid in vec3 N;
in vec3 P;
in vec3 local;
in vec2 UV;
out vec4 color;
#ifndef HIGH_QUALITY
in vec3 albedoV;
in vec3 paintLight;
in vec3 coatLight;
in vec3 stripeColor;
in float alphaV;
#endif

vec3 ToneMap(vec3 c) { return sqrt(clamp(c * (2.51 * c + .03) / (c * (2.43 * c + .59) + .14), 0., 1.)); }

void main() {
#ifndef HIGH_QUALITY
  vec3 albedo = albedoV;
  if (_PaintMapOn > 0.5) {
    vec4 painted = texture(_PaintMap, UV);
    albedo = albedo * (1. - painted.a) + painted.rgb;
  }
  vec3 c = albedo * paintLight + coatLight;
  if (_Stripes > 0. && int(_Pattern + .5) == 1)
    c = mix(c, stripeColor, Bar(abs(local.x) - _Stripes * .5 - .025, _Stripes * .5, length(fwidth(P)) * .4));
  color = vec4(ToneMap(c), alphaV);
#else
  int pattern = int(_Pattern + .5);
  vec3 n = normalize(N), v = normalize(_WorldSpaceCameraPos.xyz - P), r = reflect(-v, n);
  float facing = clamp(dot(n, v), 0., 1.);
  vec3 albedo = _Color.rgb;
  // Pearl paint keeps its colour a third down and its flop colour three times up.
  if (_PearlColor.a > 0.) albedo = mix(_PearlColor.rgb / 3., _Color.rgb * 3., smoothstep(.1, .8, facing));
  if (_PaintMapOn > 0.5) {
    vec4 painted = texture(_PaintMap, UV);
    albedo = albedo * (1. - painted.a) + painted.rgb;
  }
  vec3 base = albedo;
  float pixel = length(fwidth(P)), blur = .004 + min(length(fwidth(r)) * .5, .3);
  float shade = mix(.35, 1., smoothstep(.05, .55, P.y + n.y * .15)), metal = _Finish.x;
  if (pattern == 1) {  // flakes and flop of metallic paint, and racing stripes
    vec3 cell = fract(floor(local * 500.) * vec3(.1031, .1030, .0973));
    cell += dot(cell, cell.yzx + 33.33);
    base *= 1. + (fract((cell.x + cell.y) * cell.z) - .5) * .2 * metal * smoothstep(.012, .002, pixel);
    base *= mix(1., .35 + .65 * facing, metal);
    float stripe = _Stripes > 0. ? Bar(abs(local.x) - _Stripes * .5 - .025, _Stripes * .5, pixel * .4) : 0.;
    base = mix(base, vec3(.75), stripe);
    metal *= 1. - stripe;
  } else if (pattern == 2) {  // honeycomb grille
    vec2 g = vec2(abs(local.x) - .6 * abs(local.z), n.y > .85 ? local.z : local.y * 1.5) * 19.;
    vec2 size = vec2(1, 1.732), a = abs(mod(g, size) - size * .5), b = size * .5 - a, h = dot(a, a) < dot(b, b) ? a : b;
    shade *= .04 + smoothstep(-pixel * 14., pixel * 14., max(h.x, dot(h, size * .5)) - .41);
  } else if (pattern == 3) {  // slats
    shade *= .02 + Bar(fract((n.y > .85 ? local.z : local.y) * 26.) - .5, .14, pixel * 14.);
  } else if (pattern == 4) {  // tyre tread
    shade *= 1. - .8 * Bar(fract(local.x * 19.) - .5, .1, pixel * 12.);
  } else if (pattern == 8) {  // carbon twill under the coat
    vec2 w = vec2(n.y > .85 ? local.x : local.z, n.y > .85 ? local.z : local.y) * 90.;
    float over = mod(floor(w.x) + floor(w.y * .5), 2.), across = fract(over > .5 ? w.x : w.y * .5);
    base *= mix(.08, .28, smoothstep(pixel * 80., 0., abs(across - .5) - .35)) * (over > .5 ? 1. : .7);
  } else if (pattern == 7) {  // checker, to look at the paint layout
    base *= .6 + .4 * mod(floor(UV.x * 48.) + floor(UV.y * 64.), 2.);
  }
  vec3 diffuse = vec3(.05, .06, .08) + .5 * smoothstep(-.45, .9, n.y) + .13 * abs(n.x) + .17 * abs(n.z);
  vec3 sharp = Environment(r, blur + (_Finish.z < .9 ? .3 : pattern == 5 ? .05 : 0.), P);
  vec3 c = base * mix(diffuse, mix(Environment(r, _Finish.y + blur, P), sharp, .4) * .55 + diffuse * .16, metal);
  float fresnel = _Finish.z * (.065 + .55 * pow(1. - facing, 5.));
  vec3 coat = sharp * fresnel;
  if (pattern == 5) coat *= vec3(.6, .78, 1) / (1. + 7. * coat.g);
  if (pattern == 1) coat *= mix(vec3(1), sqrt(base / max(max(base.r, max(base.g, base.b)), 1e-4)), .35);
  c = (c * (1. - fresnel) + coat) * shade + albedo * _Finish.w;
  float alpha = pattern == 5 ? mix(.66, 1., fresnel) : pattern == 6 ? .1 + fresnel : 1.;
  color = vec4(ToneMap(c), alpha);
#endif
}
#pass Inside
// The inside of the shell, seen through the windows: only what the outside left uncovered is
// shaded, and flat black, as the outside pass used to draw its back faces.
#cull front
// A race at the lowest level turns this pass off by its name: it is not drawn at all then.
#vertex
void main() {
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision highp float;
out vec4 color;
vec3 ToneMap(vec3 c) { return sqrt(clamp(c * (2.51 * c + .03) / (c * (2.43 * c + .59) + .14), 0., 1.)); }
void main() {
  int pattern = int(_Pattern + .5);
  color = vec4(ToneMap(vec3(.004)), pattern == 5 || pattern == 6 ? .3 : 1.);
}
