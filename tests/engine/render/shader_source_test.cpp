/*
 * Feeds shader text to ShaderSource::Parse and checks the queue, keywords, shared code and passes
 * that come out, then the text StageText assembles from them for one stage. On bad input Parse
 * returns false and leaves a message with a line number in error. Two tests share kTwoPasses, so a
 * line added above its first fragment code shifts the #line number one of them expects.
 */
#include "engine/render/shader_source.h"

#include <gtest/gtest.h>

namespace {

// Keyword order matters: a keyword's position is its bit in StageText's mask, so HIGH_QUALITY is
// bit 0 and FOG is bit 1, and 0b10 turns on FOG alone.
constexpr const char* kTwoPasses = R"(// a comment before anything
#keywords HIGH_QUALITY FOG
#queue transparent
uniform vec4 _Color;
#pass Base
#blend alpha
#zwrite off
#cull off
#vertex
void main() { gl_Position = _MatrixVP * vec4(a_Position, 1.0); }
#fragment
out vec4 color;
void main() {
#ifdef FOG
  color = _Color * 0.5;
#else
  color = _Color;
#endif
}
#pass Outline
#ztest always
#colormask off
#vertex
void main() { gl_Position = vec4(0.0); }
#fragment
out vec4 color;
void main() { color = vec4(1.0); }
)";

TEST(ShaderSource, ParsesPassesStatesAndKeywords) {
  ShaderSource source;
  std::string error;
  ASSERT_TRUE(ShaderSource::Parse(kTwoPasses, &source, &error)) << error;
  EXPECT_EQ(source.keywords, (std::vector<std::string>{"HIGH_QUALITY", "FOG"}));
  EXPECT_EQ(source.queue, kQueueTransparent);
  ASSERT_EQ(source.passes.size(), 2u);
  EXPECT_EQ(source.passes[0].name, "Base");
  EXPECT_EQ(source.passes[0].state.blend, BlendMode::Alpha);
  EXPECT_FALSE(source.passes[0].state.depthWrite);
  EXPECT_EQ(source.passes[0].state.cull, CullMode::Off);
  EXPECT_EQ(source.passes[1].state.depthTest, CompareFunc::Always);
  EXPECT_FALSE(source.passes[1].state.colorWrite);
  // Base switched depth writes off, yet Outline has them on: a pass does not inherit state from
  // the one before it.
  EXPECT_TRUE(source.passes[1].state.depthWrite);
  // GLSL's own directives stay in the code.
  EXPECT_NE(source.passes[0].fragment.find("#ifdef FOG"), std::string::npos);
  EXPECT_NE(source.common.find("uniform vec4 _Color;"), std::string::npos);
}

TEST(ShaderSource, StageTextDefinesOnlyTheKeywordsOn) {
  ShaderSource source;
  std::string error;
  ASSERT_TRUE(ShaderSource::Parse(kTwoPasses, &source, &error)) << error;
  std::string text = source.StageText(0, true, 0b10);
  // Searching backwards from position 0 can match only at the very start, where GLSL needs
  // #version to stand.
  EXPECT_EQ(text.rfind("#version 300 es\n", 0), 0u);
  EXPECT_NE(text.find("#define FOG 1"), std::string::npos);
  EXPECT_EQ(text.find("#define HIGH_QUALITY"), std::string::npos);
  EXPECT_NE(text.find("#define FRAGMENT 1"), std::string::npos);
  // Line numbers of errors point into the file: the fragment code starts on line 12.
  EXPECT_NE(text.find("#line 12\nout vec4 color;"), std::string::npos);
  // The shader text uses a_Position but never declares it, so the declaration has to come from
  // StageText.
  EXPECT_NE(source.StageText(1, false, 0).find("in vec3 a_Position;"), std::string::npos);
}

TEST(ShaderSource, RejectsMalformedFiles) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"uniform float x;\n", "line 2: the shader has no #pass"},
      {"#blend alpha\n", "line 1: #blend outside a pass"},
      {"#pass A\n#blend sometimes\n", "line 2: bad #blend"},
      {"#pass A\nvoid main() {}\n", "line 2: code in a pass must follow #vertex or #fragment"},
      {"#pass A\n#vertex\nvoid main() {}\n", "line 4: pass \"A\" needs #vertex and #fragment code"},
      {"#pass A\n#vertex\nx\n#cull off\n", "line 4: #cull must come before the pass's code"},
      {"#queue soon\n", "line 1: unknown queue \"soon\""},
      {"#pass A\n#keywords X\n", "line 2: #keywords must come before the first pass"},
  };
  for (const auto& c : cases) {
    ShaderSource source;
    std::string error;
    EXPECT_FALSE(ShaderSource::Parse(c.text, &source, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ShaderSource, NumericQueue) {
  ShaderSource source;
  std::string error;
  // A #pass without a name is accepted, and the bodies a and b show that Parse takes stage code
  // without compiling it.
  ASSERT_TRUE(
      ShaderSource::Parse("#queue 2500\n#pass\n#vertex\na\n#fragment\nb\n", &source, &error))
      << error;
  EXPECT_EQ(source.queue, 2500);
}

}  // namespace
