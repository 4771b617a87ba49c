/*
 * Parses the text form of a shader into keywords, defaults and passes, and assembles the GLSL of
 * one stage from them. Parse walks the text line by line with a small state, into, that says where
 * a plain line belongs. Known directives change that state or fill fields; other lines, including
 * GLSL's own # lines, are kept as code. StageText then joins prelude, keyword defines, shared code
 * and stage code in a fixed order. It indexes passes without a check, so it needs a source that
 * Parse accepted and a pass within range.
 */
#include "engine/render/shader_source.h"

#include <charconv>

// Indexed by VertexSlot, so the order has to follow that enum. The names must also match the
// declarations in kVertexPrelude, or an attribute would no longer be bound to its slot.
const char* const kSlotNames[kSlotCount] = {"a_Position", "a_Normal", "a_Tangent", "a_Color",
                                            "a_UV0",      "a_UV1",    "a_Data0",   "a_Data1",
                                            "a_Data2",    "a_Data3"};

namespace {

// Values the renderer sets for every draw; a shader that does not use one costs nothing.
constexpr std::string_view kPrelude = R"(#version 300 es
precision highp float;
precision highp int;
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
uniform mat4 _MatrixV;
uniform mat4 _MatrixP;
uniform mat4 _MatrixVP;
uniform vec4 _WorldSpaceCameraPos;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
)";

// VERTEX, like FRAGMENT below, lets shared code test which stage it is compiled for.
constexpr std::string_view kVertexPrelude = R"(#define VERTEX 1
in vec3 a_Position;
in vec3 a_Normal;
in vec4 a_Tangent;
in vec4 a_Color;
in vec2 a_UV0;
in vec2 a_UV1;
in vec4 a_Data0;
in vec4 a_Data1;
in vec4 a_Data2;
in vec4 a_Data3;
)";

constexpr std::string_view kFragmentPrelude = "#define FRAGMENT 1\n";

// Stripping '\r' makes files with CRLF line ends work: otherwise "#zwrite off" would end in a word
// "off\r" that no table holds.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The words are views into s, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Exact, case-sensitive match. Without one, out keeps its value.
template <typename T, size_t N>
bool Lookup(std::string_view word, const std::pair<std::string_view, T> (&table)[N], T* out) {
  for (const auto& [name, value] : table) {
    if (name == word) {
      *out = value;
      return true;
    }
  }
  return false;
}

constexpr std::pair<std::string_view, BlendMode> kBlends[] = {
    {"off", BlendMode::Off},
    {"alpha", BlendMode::Alpha},
    {"premultiplied", BlendMode::Premultiplied},
    {"additive", BlendMode::Additive},
    {"multiply", BlendMode::Multiply}};
constexpr std::pair<std::string_view, CompareFunc> kCompares[] = {
    {"never", CompareFunc::Never},         {"less", CompareFunc::Less},
    {"equal", CompareFunc::Equal},         {"lequal", CompareFunc::LessEqual},
    {"greater", CompareFunc::Greater},     {"notequal", CompareFunc::NotEqual},
    {"gequal", CompareFunc::GreaterEqual}, {"always", CompareFunc::Always}};
constexpr std::pair<std::string_view, CullMode> kCulls[] = {
    {"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}};
constexpr std::pair<std::string_view, bool> kSwitches[] = {{"on", true}, {"off", false}};
constexpr std::pair<std::string_view, int> kQueues[] = {{"background", kQueueBackground},
                                                        {"opaque", kQueueOpaque},
                                                        {"alphatest", kQueueAlphaTest},
                                                        {"transparent", kQueueTransparent},
                                                        {"overlay", kQueueOverlay}};

// A # line is a directive only if its first word is listed here. A new directive needs an entry
// here and a branch in Parse; without the entry its line would go into the GLSL as code.
constexpr std::string_view kDirectives[] = {"keywords", "default",  "queue",    "pass",
                                            "blend",    "ztest",    "zwrite",   "cull",
                                            "vertex",   "fragment", "colormask"};

}  // namespace

// On failure out holds whatever was read up to then. On success error is not written.
bool ShaderSource::Parse(std::string_view text, ShaderSource* out, std::string* error) {
  *out = ShaderSource{};
  enum class Into { Common, Vertex, Fragment, PassHead } into = Into::Common;
  int lineNumber = 0;
  // Captures lineNumber by reference, so a message names the line being read when it is called.
  // The checks after the loop therefore report the last line.
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;

    std::string_view trimmed = Trim(line);
    bool directive = false;
    std::vector<std::string_view> words;
    if (!trimmed.empty() && trimmed.front() == '#') {
      words = Words(trimmed.substr(1));
      if (!words.empty()) {
        // "#ifdef FOG" has the first word "ifdef", which matches nothing, so it stays shader code.
        // "# pass Main" does count, since Words skips the space.
        for (auto d : kDirectives) directive = directive || words[0] == d;
      }
    }
    if (!directive) {
      std::string* target = nullptr;
      switch (into) {
        case Into::Common:
          target = &out->common;
          break;
        case Into::Vertex:
          target = &out->passes.back().vertex;
          break;
        case Into::Fragment:
          target = &out->passes.back().fragment;
          break;
        case Into::PassHead:
          // Blank lines and // comments may stand between a pass's settings.
          if (!trimmed.empty() && !trimmed.starts_with("//"))
            return fail("code in a pass must follow #vertex or #fragment");
          break;
      }
      if (target) {
        // The untrimmed line is kept, blank ones included, so that a stage's code stays in step
        // with the line number set at #vertex or #fragment.
        target->append(line);
        target->push_back('\n');
      }
      if (end == text.size()) break;
      continue;
    }

    std::string_view name = words[0];
    // The size test comes first so that words[1] is read only when it exists; extra words are
    // refused as well.
    auto argument = [&](auto& table, auto* value) {
      return words.size() == 2 && Lookup(words[1], table, value);
    };
    if (name == "keywords") {
      if (!out->passes.empty()) return fail("#keywords must come before the first pass");
      for (size_t i = 1; i < words.size(); ++i) out->keywords.emplace_back(words[i]);
      // Each keyword takes one bit of the 32-bit variant mask. Several #keywords lines add up, so
      // the total is checked.
      if (out->keywords.size() > 32) return fail("a shader has at most 32 keywords");
    } else if (name == "default") {
      if (!out->passes.empty()) return fail("#default must come before the first pass");
      if (words.size() < 3 || words.size() > 6) return fail("#default needs a name and a value");
      ShaderDefault d;
      d.name = words[1];
      static constexpr std::string_view kTextures[] = {"white", "black", "grey", "bump"};
      bool texture = false;
      // A texture name counts only as the sole value: "#default _Tint white 1" goes on to the
      // number branch and fails at "white".
      for (auto t : kTextures) texture = texture || (words[2] == t && words.size() == 3);
      if (texture) {
        d.texture = words[2];
      } else {
        for (size_t i = 2; i < words.size(); ++i) {
          auto [p, ec] =
              std::from_chars(words[i].data(), words[i].data() + words[i].size(), d.value[i - 2]);
          // p must reach the end of the word, so "1.5x" is refused rather than read as 1.5.
          if (ec != std::errc() || p != words[i].data() + words[i].size())
            return fail("bad value \"" + std::string(words[i]) + "\" in #default");
        }
        // "#default _Color 1 0 0 1" splits into six words, which gives 4 components.
        d.components = static_cast<int>(words.size() - 2);
      }
      out->defaults.push_back(std::move(d));
    } else if (name == "queue") {
      if (words.size() != 2) return fail("#queue needs one value");
      // Names are tried first, then a plain integer, such as 2460 for a place between alphatest
      // (2450) and transparent (3000).
      if (!Lookup(words[1], kQueues, &out->queue)) {
        auto [p, ec] =
            std::from_chars(words[1].data(), words[1].data() + words[1].size(), out->queue);
        if (ec != std::errc() || p != words[1].data() + words[1].size())
          return fail("unknown queue \"" + std::string(words[1]) + "\"");
      }
    } else if (name == "pass") {
      out->passes.emplace_back();
      out->passes.back().name = words.size() > 1 ? std::string(words[1]) : "";
      into = Into::PassHead;
    } else if (out->passes.empty()) {
      return fail("#" + std::string(name) + " outside a pass");
    } else {
      ShaderPassSource& pass = out->passes.back();
      // The stage directives are tested before the PassHead check, so they may come in either
      // order, while settings after the first of them are refused.
      if (name == "vertex") {
        into = Into::Vertex;
        pass.vertexLine = lineNumber + 1;
      } else if (name == "fragment") {
        into = Into::Fragment;
        pass.fragmentLine = lineNumber + 1;
      } else if (into != Into::PassHead) {
        return fail("#" + std::string(name) + " must come before the pass's code");
      } else if (name == "blend") {
        if (!argument(kBlends, &pass.state.blend)) return fail("bad #blend");
      } else if (name == "ztest") {
        if (!argument(kCompares, &pass.state.depthTest)) return fail("bad #ztest");
      } else if (name == "zwrite") {
        if (!argument(kSwitches, &pass.state.depthWrite)) return fail("bad #zwrite");
      } else if (name == "cull") {
        if (!argument(kCulls, &pass.state.cull)) return fail("bad #cull");
      } else if (name == "colormask") {
        if (!argument(kSwitches, &pass.state.colorWrite)) return fail("bad #colormask");
      }
    }
    if (end == text.size()) break;
  }
  // Shader::Program falls back to pass 0, so a parsed shader must have at least one.
  if (out->passes.empty()) return fail("the shader has no #pass");
  for (const auto& pass : out->passes) {
    if (Trim(pass.vertex).empty() || Trim(pass.fragment).empty())
      return fail("pass \"" + pass.name + "\" needs #vertex and #fragment code");
  }
  return true;
}

std::string ShaderSource::StageText(int pass, bool fragment, std::uint32_t mask) const {
  const ShaderPassSource& p = passes[static_cast<size_t>(pass)];
  std::string text;
  text.reserve(kPrelude.size() + common.size() + p.vertex.size() + p.fragment.size() + 256);
  // GLSL ES 3.00 wants #version at the very start of the text, so nothing may go before the
  // prelude.
  text.append(kPrelude);
  text.append(fragment ? kFragmentPrelude : kVertexPrelude);
  // The defines come ahead of the shared code so that its #if lines see them. With keywords FOG
  // and SHADOWS, mask 2 writes only "#define SHADOWS 1"; bits past the end of the list are
  // ignored.
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (mask & (1u << i)) text.append("#define ").append(keywords[i]).append(" 1\n");
  }
  text.append("#line ").append(std::to_string(commonLine)).append("\n");
  text.append(common);
  // Sets the line count anew, so the driver's messages about stage code name lines of the shader
  // file and not of the joined text.
  text.append("#line ").append(std::to_string(fragment ? p.fragmentLine : p.vertexLine));
  text.append("\n");
  text.append(fragment ? p.fragment : p.vertex);
  return text;
}
