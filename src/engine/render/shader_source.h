#pragma once
// The text form of a shader and its translation into GLSL ES 3.00.
//
// A shader file holds shared code and one or more passes, separated by directives on lines of
// their own:
//
//   #keywords HIGH_QUALITY FOG        keywords that select a variant (at most 32)
//   #default _Color 1 1 1 1           a value used where neither material nor globals set one
//   #default _BumpMap bump            ... or a texture: white, black, grey or bump
//   #queue opaque                     background, opaque, alphatest, transparent, overlay or a
//   number #pass Main                        starts a pass; code before the first pass is shared
//   #blend alpha                      off, alpha, premultiplied, additive, multiply
//   #ztest lequal                     never, less, equal, lequal, greater, notequal, gequal, always
//   #zwrite off                       on, off
//   #cull off                         back, front, off
//   #colormask off                    on, off
//   #vertex / #fragment               the stage code of the pass that follows
//
// Each stage is compiled with a prelude that declares the vertex attributes and the values the
// renderer sets for every draw (see `kPrelude` in the .cpp), then `#define` for each keyword on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gpu.h"

// Render queues: opaque passes draw front to back below `kQueueTransparent`, the rest back to
// front.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

// Fixed attribute slots, bound before linking so every program and mesh agree.
enum VertexSlot : std::uint32_t {
  kSlotPosition = 0,
  kSlotNormal = 1,
  kSlotTangent = 2,
  kSlotColor = 3,
  kSlotUV0 = 4,
  kSlotUV1 = 5,
  // Free slots for vertex formats of their own (the UI's), read as vec4 a_Data0 .. a_Data3.
  kSlotData0 = 6,
  kSlotData1 = 7,
  kSlotData2 = 8,
  kSlotData3 = 9,
  kSlotCount = 10
};
extern const char* const kSlotNames[kSlotCount];

struct ShaderPassSource {
  std::string name;
  RenderState state;
  std::string vertex;
  std::string fragment;
  int vertexLine = 1;  // line of the file where each stage's code starts, for error messages
  int fragmentLine = 1;
};

struct ShaderDefault {
  std::string name;
  float value[4] = {0, 0, 0, 0};
  int components = 0;   // 1 to 4 for a value, 0 for a texture
  std::string texture;  // "white", "black", "grey" or "bump"
};

struct ShaderSource {
  std::vector<std::string> keywords;
  std::vector<ShaderDefault> defaults;
  int queue = kQueueOpaque;
  std::string common;
  int commonLine = 1;
  std::vector<ShaderPassSource> passes;

  // Parses a shader file. Returns false with "line N: what is wrong" in `error`.
  static bool Parse(std::string_view text, ShaderSource* out, std::string* error);

  // The full GLSL of one stage of pass `pass` with the keywords whose bits are set in `mask`.
  std::string StageText(int pass, bool fragment, std::uint32_t mask) const;
};
