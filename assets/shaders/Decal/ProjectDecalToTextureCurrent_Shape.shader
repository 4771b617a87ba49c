// As Decal/ProjectDecalToTextureCurrent, for a shape decal (see Decal/ProjectDecalToTexture_Shape).
#define SHAPE 1
#define CURRENT 1
#default _Color 1 1 1 1
#default _alphaMin 0.45
#default _alphaMax 0.55
uniform mat4 _ObjectToProjector;
uniform vec4 _uvArea;
uniform vec4 _pixelSize;
uniform vec4 _Color;
uniform float _alphaMin;
uniform float _alphaMax;
uniform sampler2D _curLayerTexture;
uniform sampler2D _nextLayerTexture;
#pass Main
#blend premultiplied
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
out vec3 decal;
out float facing;
void main() {
  uv = a_UV0;
  decal = (_ObjectToProjector * vec4(a_Position, 1.0)).xyz;
  facing = abs((_ObjectToProjector * vec4(a_Normal, 0.0)).z) / max(length(a_Normal), 1e-5);
  gl_Position = vec4(a_UV0 * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
precision highp float;
in vec2 uv;
in vec3 decal;
in float facing;
out vec4 color;
void main() {
  if (uv.x < _uvArea.x || uv.x > _uvArea.y) discard;
  vec2 d = decal.xy;
  bool inside = d.x >= 0.0 && d.x <= 1.0 && d.y >= 0.0 && d.y <= 1.0;
  vec4 layer = vec4(0.0);
  if (inside) {
    vec4 c = texture(_curLayerTexture, d);
#ifdef SHAPE
    float a = smoothstep(_alphaMin, _alphaMax, c.a) * _Color.a;
    layer = vec4(_Color.rgb * a, a);
#else
    layer = vec4(c.rgb * c.a, c.a);
#endif
    layer *= smoothstep(0.15, 0.45, facing);
  }
#ifdef CURRENT
  vec4 next = texture(_nextLayerTexture, uv);
  color = next + layer * (1.0 - next.a);
#else
  if (layer.a <= 0.0) discard;
  color = layer;
#endif
}
