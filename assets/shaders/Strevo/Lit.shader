// Diffuse and specular light from up to four lights, ambient light from the renderer's
// harmonics, a reflection of the nearest probe, and fog. Lights are summed per vertex; only the
// first light's highlight is per pixel, which keeps the fragment stage cheap.
#keywords TEXTURED
#default _Color 1 1 1 1
#default _Glossiness 0.3
#default _ReflectionIntensity 0
uniform vec4 _Color;
uniform float _Glossiness;
uniform float _LightCount;
uniform vec4 _LightPosition[4];
uniform vec4 _LightColor[4];
uniform vec4 _LightParams[4];
uniform vec4 _SH[9];
uniform vec4 _FogColor;
uniform vec4 _FogParams;
#pass Main
#vertex
out vec2 uv;
out vec3 diffuse;
out vec3 worldNormal;
out vec3 viewDirection;
out float fog;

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
  diffuse = light * a_Color.rgb;
  worldNormal = n;
  viewDirection = _WorldSpaceCameraPos.xyz - world.xyz;
  uv = a_UV0;
  float depth = length(viewDirection);
  int mode = int(_FogParams.w);
  fog = 1.0;
  if (mode == 1) fog = clamp((_FogParams.z - depth) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
  if (mode == 2) fog = exp(-_FogParams.x * depth);
  if (mode == 3) fog = exp(-(_FogParams.x * depth) * (_FogParams.x * depth));
  gl_Position = _MatrixVP * world;
}
#fragment
precision mediump float;
uniform sampler2D _MainTex;
uniform samplerCube _ReflectionCube;
uniform float _ReflectionIntensity;
in vec2 uv;
in vec3 diffuse;
in vec3 worldNormal;
in vec3 viewDirection;
in float fog;
out vec4 color;
void main() {
  vec4 albedo = _Color;
#ifdef TEXTURED
  albedo *= texture(_MainTex, uv);
#endif
  vec3 n = normalize(worldNormal);
  vec3 v = normalize(viewDirection);
  vec3 c = albedo.rgb * diffuse;
  if (_LightCount > 0.5) {
    vec3 l = normalize(_LightPosition[0].xyz);
    float shininess = exp2(_Glossiness * 10.0 + 1.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), shininess) * _Glossiness;
    c += _LightColor[0].rgb * highlight;
  }
  if (_ReflectionIntensity > 0.0) {
    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    c += texture(_ReflectionCube, reflect(-v, n)).rgb * _ReflectionIntensity * mix(fresnel, 1.0, _Glossiness * 0.25);
  }
  color = vec4(mix(_FogColor.rgb, c, fog), albedo.a);
}
