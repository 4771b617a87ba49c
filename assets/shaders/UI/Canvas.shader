// The canvas UI's one program: shapes, distance-field glyphs, pictures, glows and arcs. Each
// quad carries its mode, shape and clip rectangle in its vertices, so a whole canvas is a few
// draws. It computes per pixel what the UI's processor-side shading computes; the vertex
// format is the UI's (position, texels, local position, packed colours, shape, extra, clip).
//
// A software rasteriser runs every branch of a program for every pixel, so the drawer uses a
// variant that holds only the modes of a run of quads: UI_SHAPES (shapes and glows, which lie
// over one another most), UI_GLYPHS, UI_PICTURES, UI_ARCS or UI_FLAT (flat colour: custom
// meshes, and the insides of plates). Without a keyword every mode is compiled in. With
// UI_UNCLIPPED the clip rectangle is not tested: for quads that lie inside theirs, without a
// soft edge.
#keywords UI_SHAPES UI_GLYPHS UI_PICTURES UI_ARCS UI_FLAT UI_UNCLIPPED
#queue overlay
#pass Main
#blend alpha
#ztest always
#zwrite off
#cull off
#vertex
out vec2 pos;
out vec2 uv;
out vec2 local;
out vec4 color;
flat out vec4 color2;
flat out vec4 shape;
flat out vec4 extra;
flat out vec4 clip;
void main() {
  pos = a_Position.xy;
  uv = a_UV0;
  local = a_UV1;
  // Colours are packed 0xRRGGBBAA: in memory the bytes run a, b, g, r.
  color = a_Color.wzyx;
  color2 = a_Data0.wzyx;
  shape = a_Data1;
  extra = a_Data2;
  clip = a_Data3;
  gl_Position = _MatrixVP * vec4(a_Position.xy, 0.0, 1.0);
}
#fragment
precision highp float;
uniform sampler2D _GlyphPage;
uniform sampler2D _PicturePage;
in vec2 pos;
in vec2 uv;
in vec2 local;
in vec4 color;
flat in vec4 color2;
flat in vec4 shape;
flat in vec4 extra;
flat in vec4 clip;
out vec4 result;

// Signed distance in pixels to a leaning rounded box (negative inside).
float LeaningBoxDistance(vec2 p, vec4 s) {
  float k = inversesqrt(1.0 + s.w * s.w);
  vec2 q = vec2((p.x + s.w * p.y) * k, p.y);
  vec2 halfSize = vec2(s.x * k, s.y);
  float r = min(s.z, min(halfSize.x, halfSize.y));
  vec2 d = abs(q) - (halfSize - vec2(r));
  return length(max(d, vec2(0.0))) + min(max(d.x, d.y), 0.0) - r;
}

float Glyph(vec2 t) { return texture(_GlyphPage, t / vec2(textureSize(_GlyphPage, 0))).r; }

// Picture texels are packed like the colours; filtered premultiplied, returned straight.
vec4 PictureTexel(ivec2 i, ivec2 n) {
  vec4 c = texelFetch(_PicturePage, clamp(i, ivec2(0), n - 1), 0).abgr;
  return vec4(c.rgb * c.a, c.a);
}
vec4 Picture(vec2 t) {
  ivec2 n = textureSize(_PicturePage, 0);
  vec2 x = t - 0.5;
  vec2 base = floor(x);
  vec2 f = x - base;
  ivec2 i = ivec2(base);
  vec4 a = mix(PictureTexel(i, n), PictureTexel(i + ivec2(1, 0), n), f.x);
  vec4 b = mix(PictureTexel(i + ivec2(0, 1), n), PictureTexel(i + ivec2(1, 1), n), f.x);
  vec4 p = mix(a, b, f.y);
  return p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
}

#if !defined(UI_SHAPES) && !defined(UI_GLYPHS) && !defined(UI_PICTURES) && !defined(UI_ARCS) && \
    !defined(UI_FLAT)
#define UI_ALL 1
#endif

vec4 Shape(vec4 c) {
  float d = LeaningBoxDistance(local, shape);
  float cover = clamp(0.5 - d, 0.0, 1.0);
  if (extra.x > 0.0) {
    float inner = clamp(0.5 - (d + extra.x), 0.0, 1.0);
    float ba = color2.a * (1.0 - inner);
    float a = ba + c.a * (1.0 - ba);
    vec3 rgb = a > 0.0 ? (color2.rgb * ba + c.rgb * c.a * (1.0 - ba)) / a : c.rgb;
    return vec4(rgb, a * cover);
  }
  return vec4(c.rgb, c.a * cover);
}

vec4 GlyphColor(vec4 c) {
  float s = Glyph(uv);
  float dist = (s * 255.0 - 128.0) / 128.0 * shape.x + shape.z;
  float fill = clamp(dist + 0.5, 0.0, 1.0);
  if (shape.y > 0.0) {
    float outer = clamp(dist + shape.y + 0.5, 0.0, 1.0);
    float t = outer > 0.0 ? fill / outer : 0.0;
    vec4 g = color2 + (c - color2) * t;
    return vec4(g.rgb, g.a * outer);
  }
  return vec4(c.rgb, c.a * fill);
}

vec4 Glow(vec4 c) {
  float d = max(LeaningBoxDistance(local, shape), 0.0);
  float sigma = max(extra.y, 1e-3);
  return vec4(c.rgb, c.a * exp(-d * d / (2.0 * sigma * sigma)));
}

vec4 ArcColor(vec4 c) {
  float r = length(local);
  float band = clamp(0.5 - (abs(r - shape.x) - shape.y), 0.0, 1.0);
  float angle = atan(local.x, -local.y) * 57.2957795;  // 0 up, clockwise
  float from = mod(angle - shape.z + 720.0, 360.0);
  float sweep = shape.w;
  float cover = sweep >= 360.0 ? 1.0 : (from <= sweep ? 1.0 : 0.0);
  if (sweep < 360.0 && cover > 0.0) {
    float pxPerDegree = max(r * 0.01745329, 1e-3);
    float edge = min(from, sweep - from) * pxPerDegree;
    cover = clamp(edge + 0.5, 0.0, 1.0);
  }
  return vec4(c.rgb, c.a * band * cover);
}

void main() {
#if !defined(UI_UNCLIPPED)
  if (pos.x < clip.x || pos.y < clip.y || pos.x >= clip.z || pos.y >= clip.w) discard;
#endif
  int mode = int(extra.z + 0.5);
  vec4 c = color;
#if defined(UI_ALL)
  if (mode == 0) result = Shape(c);
  else if (mode == 1) result = GlyphColor(c);
  else if (mode == 2) result = Picture(uv) * c;
  else if (mode == 3) result = Glow(c);
  else if (mode == 4) result = ArcColor(c);
  else result = c;
#elif defined(UI_SHAPES)
  if (mode == 0) result = Shape(c);
  else if (mode == 3) result = Glow(c);
  else result = c;
#elif defined(UI_GLYPHS)
  result = GlyphColor(c);
#elif defined(UI_PICTURES)
  result = Picture(uv) * c;
#elif defined(UI_FLAT)
  result = c;
#else
  result = ArcColor(c);
#endif
#if !defined(UI_UNCLIPPED)
  // A soft clip (extra.w pixels) fades the content towards the clip's edges.
  if (extra.w > 0.0) {
    float edge = min(min(pos.x - clip.x, clip.z - pos.x), min(pos.y - clip.y, clip.w - pos.y));
    result.a *= clamp(edge / extra.w, 0.0, 1.0);
  }
#endif
}
