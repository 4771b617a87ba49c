// Track scenery: vertex colours lit per vertex by up to four lights, the location's three baked
// directional lights ("global_LightDirection1..3", towards the light, and "global_LightColor1..3";
// unset, they add nothing) and the harmonics of the probes, with fog. The fragment stage only
// passes the colour on, since the screen is mostly road, ground and buildings and their pixels
// must stay cheap. Alpha is how sharp the scenery stays under depth of field or motion blur: its
// distance packed by "_DepthPackAlphaConst" (x, y: the distance's scale and offset to 0..1; z
// above 0.5: far blurs rather than near; w: the weight's scale; all 0 leave it sharp).
#default _Color 1 1 1 1
uniform vec4 _Color;
uniform float _LightCount;
uniform vec4 _LightPosition[4];
uniform vec4 _LightColor[4];
uniform vec4 _LightParams[4];
uniform vec4 _SH[9];
uniform vec4 _FogColor;
uniform vec4 _FogParams;
uniform vec4 _DepthPackAlphaConst;
uniform vec4 global_LightDirection1;
uniform vec4 global_LightDirection2;
uniform vec4 global_LightDirection3;
uniform vec4 global_LightColor1;
uniform vec4 global_LightColor2;
uniform vec4 global_LightColor3;
#pass Main
#vertex
out vec3 shade;
out float sharpness;

vec3 Ambient(vec3 n) {
  vec3 c = _SH[0].rgb + _SH[1].rgb * n.y + _SH[2].rgb * n.z + _SH[3].rgb * n.x;
  c += _SH[4].rgb * n.x * n.y + _SH[5].rgb * n.y * n.z + _SH[6].rgb * (3.0 * n.z * n.z - 1.0);
  c += _SH[7].rgb * n.x * n.z + _SH[8].rgb * (n.x * n.x - n.y * n.y);
  return max(c, vec3(0.0));
}

void main() {
  vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
  vec3 n = normalize(a_Normal * mat3(_WorldToObject));
  vec3 light = Ambient(n);
  int count = int(_LightCount);
  for (int i = 0; i < 4; ++i) {
    if (i >= count) break;
    vec4 p = _LightPosition[i];
    vec3 toLight = p.xyz - world.xyz * p.w;
    float d = length(toLight);
    toLight /= max(d, 1e-4);
    float attenuation = 1.0;
    if (p.w > 0.0) {
      float r = d / max(_LightParams[i].x, 1e-4);
      attenuation = clamp(1.0 - r * r, 0.0, 1.0);
    }
    light += _LightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
  }
  light += global_LightColor1.rgb * max(dot(n, global_LightDirection1.xyz), 0.0);
  light += global_LightColor2.rgb * max(dot(n, global_LightDirection2.xyz), 0.0);
  light += global_LightColor3.rgb * max(dot(n, global_LightDirection3.xyz), 0.0);
  vec3 c = light * a_Color.rgb * _Color.rgb;
  float depth = length(_WorldSpaceCameraPos.xyz - world.xyz);
  int mode = int(_FogParams.w);
  float fog = 1.0;
  if (mode == 1) fog = clamp((_FogParams.z - depth) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
  if (mode == 2) fog = exp(-_FogParams.x * depth);
  if (mode == 3) fog = exp(-(_FogParams.x * depth) * (_FogParams.x * depth));
  shade = mix(_FogColor.rgb, c, fog);
  vec4 pack = _DepthPackAlphaConst;
  float k = clamp(depth * pack.x + pack.y, 0.0, 1.0);
  sharpness = 1.0 - pack.w * (pack.z > 0.5 ? 1.0 - k : k);
  gl_Position = _MatrixVP * world;
}
#fragment
precision mediump float;
in vec3 shade;
in float sharpness;
out vec4 color;
void main() {
  color = vec4(shade, sharpness);
}
