// The car's other surfaces: plastics, chrome, grilles, slats, lamps, tyres and rims, with the
// same studio environment as the paint.
//
// With VERTEX_LOOK the colour, finish, pattern and stripes come from the table _Looks (three
// vectors a look) at the index in each vertex's second texture coordinate, so parts of several
// looks draw at once.
//
// Without HIGH_QUALITY the surfaces are lit once a vertex, as the paint is, and chrome and
// metallic plastics leave out their flakes; the grilles, slats, treads and stripes, which show at
// the garage's size, are still shaped once a pixel.
#keywords VERTEX_LOOK HIGH_QUALITY
#default _Color 1 1 1 1
#default _Finish 0 0.3 1 0
#default _Pattern 0
#default _Stripes 0
#default _Bounds 4.5 1 0
uniform vec4 _Color;
uniform vec4 _Finish;
uniform float _Pattern;
uniform float _Stripes;
uniform vec4 _Bounds;
#ifdef VERTEX_LOOK
uniform vec4 _Looks[48];
#endif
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
vec3 ToneMap(vec3 c) { return sqrt(clamp(c * (2.51 * c + .03) / (c * (2.43 * c + .59) + .14), 0., 1.)); }
#pass Main
// Front faces only: the inside pass below draws what shows of the back faces.
#cull back
#vertex
centroid out vec3 N;
out vec3 P;
out vec3 local;
out vec2 UV;
#ifndef HIGH_QUALITY
// The lowest level lights its surfaces once a vertex: its cars' triangles are a few pixels each.
// Its colours are before the tone curve: a pattern's pixel darkens its shade, a stripe mixes in
// its own colour.
out vec4 litColor;
out vec3 stripeColor;
#endif
#ifdef VERTEX_LOOK
flat out vec4 lookColor;
flat out vec4 lookFinish;
flat out vec2 lookPattern;
#endif
void main() {
#ifdef VERTEX_LOOK
  int look = int(a_UV1.x + .5) * 3;
  lookColor = _Looks[look];
  lookFinish = _Looks[look + 1];
  lookPattern = _Looks[look + 2].xy;
#endif
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  P = world.xyz;
  N = normalize(a_Normal * mat3(_WorldToObject));
  local = a_Position;
  UV = a_UV0;
  gl_Position = _MatrixVP * world;
#ifndef HIGH_QUALITY
#ifdef VERTEX_LOOK
  int pattern = int(lookPattern.x + .5);
  vec4 finish = lookFinish;
#else
  int pattern = int(_Pattern + .5);
  vec4 finish = _Finish;
#endif
#ifdef VERTEX_LOOK
  vec3 albedo = lookColor.rgb;
#else
  vec3 albedo = _Color.rgb;
#endif
  vec3 n = N, v = normalize(_WorldSpaceCameraPos.xyz - P), r = reflect(-v, n);
  vec3 studio = Environment(r, mix(finish.y + .1, .1 + (finish.z < .9 ? .3 : pattern == 5 ? .05 : 0.), .4), P);
  float facing = clamp(dot(n, v), 0., 1.);
  float shade = mix(.35, 1., smoothstep(.05, .55, P.y + n.y * .15)), metal = finish.x;
  vec3 base = albedo;
  if (pattern == 1) base *= mix(1., .35 + .65 * facing, metal);
  else if (pattern == 7) base *= .8;
  vec3 diffuse = vec3(.05, .06, .08) + .5 * smoothstep(-.45, .9, n.y) + .13 * abs(n.x) + .17 * abs(n.z);
  float fresnel = finish.z * (.065 + .55 * pow(1. - facing, 5.));
  vec3 coat = studio * fresnel;
  if (pattern == 5) coat *= vec3(.6, .78, 1) / (1. + 7. * coat.g);
  vec3 stripeCoat = coat;
  if (pattern == 1) coat *= mix(vec3(1), sqrt(base / max(max(base.r, max(base.g, base.b)), 1e-4)), .35);
  vec3 c = (base * mix(diffuse, studio * .55 + diffuse * .16, metal) * (1. - fresnel) + coat) * shade + albedo * finish.w;
  float alpha = pattern == 5 ? mix(.66, 1., fresnel) : pattern == 6 ? .1 + fresnel : 1.;
  litColor = vec4(c, alpha);
  stripeColor = (vec3(.75) * diffuse * (1. - fresnel) + stripeCoat) * shade + albedo * finish.w;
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
in vec4 litColor;
in vec3 stripeColor;
#endif
#ifdef VERTEX_LOOK
flat in vec4 lookColor;
flat in vec4 lookFinish;
flat in vec2 lookPattern;
#define LOOK_COLOR lookColor
#define LOOK_FINISH lookFinish
#define LOOK_PATTERN lookPattern.x
#define LOOK_STRIPES lookPattern.y
#else
#define LOOK_COLOR _Color
#define LOOK_FINISH _Finish
#define LOOK_PATTERN _Pattern
#define LOOK_STRIPES _Stripes
#endif


void main() {
#ifndef HIGH_QUALITY
  int pattern = int(LOOK_PATTERN + .5);
  float pixel = length(fwidth(P)), up = N.y;
  vec3 c = litColor.rgb;
  if (pattern == 1) {
    if (LOOK_STRIPES > 0.) c = mix(c, stripeColor, Bar(abs(local.x) - LOOK_STRIPES * .5 - .025, LOOK_STRIPES * .5, pixel * .4));
  } else if (pattern == 2) {
    vec2 g = vec2(abs(local.x) - .6 * abs(local.z), up > .85 ? local.z : local.y * 1.5) * 19.;
    vec2 size = vec2(1, 1.732), a = abs(mod(g, size) - size * .5), b = size * .5 - a, h = dot(a, a) < dot(b, b) ? a : b;
    c *= .04 + smoothstep(-pixel * 14., pixel * 14., max(h.x, dot(h, size * .5)) - .41);
  } else if (pattern == 3) {
    c *= .02 + Bar(fract((up > .85 ? local.z : local.y) * 26.) - .5, .14, pixel * 14.);
  } else if (pattern == 4) {
    c *= 1. - .8 * Bar(fract(local.x * 19.) - .5, .1, pixel * 12.);
  }
  color = vec4(ToneMap(c), litColor.a);
#else
  int pattern = int(LOOK_PATTERN + .5);
  vec3 n = normalize(N), v = normalize(_WorldSpaceCameraPos.xyz - P), r = reflect(-v, n);
  vec3 albedo = LOOK_COLOR.rgb, base = albedo;
  float facing = clamp(dot(n, v), 0., 1.), pixel = length(fwidth(P)), blur = .004 + min(length(fwidth(r)) * .5, .3);
  float shade = mix(.35, 1., smoothstep(.05, .55, P.y + n.y * .15)), metal = LOOK_FINISH.x;
  if (pattern == 1) {  // flakes and flop of metallic paint, and racing stripes
    vec3 cell = fract(floor(local * 500.) * vec3(.1031, .1030, .0973));
    cell += dot(cell, cell.yzx + 33.33);
    base *= 1. + (fract((cell.x + cell.y) * cell.z) - .5) * .2 * metal * smoothstep(.012, .002, pixel);
    base *= mix(1., .35 + .65 * facing, metal);
    float stripe = LOOK_STRIPES > 0. ? Bar(abs(local.x) - LOOK_STRIPES * .5 - .025, LOOK_STRIPES * .5, pixel * .4) : 0.;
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
  } else if (pattern == 7) {  // checker, to look at the paint layout
    base *= .6 + .4 * mod(floor(UV.x * 48.) + floor(UV.y * 64.), 2.);
  }
  vec3 diffuse = vec3(.05, .06, .08) + .5 * smoothstep(-.45, .9, n.y) + .13 * abs(n.x) + .17 * abs(n.z);
  vec3 sharp = Environment(r, blur + (LOOK_FINISH.z < .9 ? .3 : pattern == 5 ? .05 : 0.), P);
  vec3 c = base * mix(diffuse, mix(Environment(r, LOOK_FINISH.y + blur, P), sharp, .4) * .55 + diffuse * .16, metal);
  float fresnel = LOOK_FINISH.z * (.065 + .55 * pow(1. - facing, 5.));
  vec3 coat = sharp * fresnel;
  if (pattern == 5) coat *= vec3(.6, .78, 1) / (1. + 7. * coat.g);
  if (pattern == 1) coat *= mix(vec3(1), sqrt(base / max(max(base.r, max(base.g, base.b)), 1e-4)), .35);
  c = (c * (1. - fresnel) + coat) * shade + albedo * LOOK_FINISH.w;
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
#ifdef VERTEX_LOOK
flat out float lookPattern;
#endif
void main() {
#ifdef VERTEX_LOOK
  lookPattern = _Looks[int(a_UV1.x + .5) * 3 + 2].x;
#endif
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision highp float;
out vec4 color;
#ifdef VERTEX_LOOK
flat in float lookPattern;
#define LOOK_PATTERN lookPattern
#else
#define LOOK_PATTERN _Pattern
#endif
void main() {
  int pattern = int(LOOK_PATTERN + .5);
  color = vec4(ToneMap(vec3(.004)), pattern == 5 || pattern == 6 ? .3 : 1.);
}
