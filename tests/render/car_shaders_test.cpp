#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/offscreen_fixture.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/runtime/log_sink.h"

namespace {

using CarShadersTest = render_testing::OffscreenTest;

// The lowest level lights the cars in their vertex stages and the higher levels in their pixels,
// and batched bodies take their looks from a table: a variant that does not compile draws the
// grey stand-in, which only shows on a car at that level.
TEST_F(CarShadersTest, EveryKeywordVariantOfEveryPassCompiles) {
  std::vector<std::string> failures;
  int id = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) failures.emplace_back(line);
  });
  for (const char* name : {"Strevo/CarPaint", "Strevo/CarSurface"}) {
    Ptr<Shader> shader = Shader::Find(name);
    ASSERT_TRUE(shader) << name;
    ASSERT_FALSE(shader->IsStandIn()) << name;
    std::vector<std::uint32_t> bits;
    for (const std::string& keyword : shader->Keywords())
      bits.push_back(shader->KeywordBit(ShaderKeywordId(keyword)));
    for (int pass = 0; pass < shader->PassCount(); ++pass) {
      for (std::uint32_t subset = 0; subset < (1u << bits.size()); ++subset) {
        std::uint32_t mask = 0;
        for (size_t k = 0; k < bits.size(); ++k)
          if (subset & (1u << k)) mask |= bits[k];
        EXPECT_NE(shader->Program(pass, mask)->program, 0u)
            << name << " pass " << pass << " keywords " << subset;
      }
    }
  }
  LogSink::RemoveObserver(id);
  EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.front());
}

}  // namespace
