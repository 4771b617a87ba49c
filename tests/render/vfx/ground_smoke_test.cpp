// The drift smoke's puffs as drawn: a puff lies on the road, which hides its lower half, and the
// road's cut must not show as an edge across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../engine/render/render_fixture.h"

namespace {

class GroundSmokeTest : public render_testing::RenderTest {
 protected:
  // A puff over the whole target, in front of black, with the road (an opaque black quad,
  // nearer) over its lower half. Each row's brightest red, from the bottom.
  std::vector<int> RowsOfAPuffOnTheRoad(const char* shader);
};

std::vector<int> GroundSmokeTest::RowsOfAPuffOnTheRoad(const char* shader) {
  auto target = Target(32);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, true, {0, 0, 0, 1});
  auto road = New<Material>(Shader::Find("Strevo/Unlit"));
  road->SetColor("_Color", {0, 0, 0, 1});
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 0, -0.5f), glm::mat4(1.0f), *road);
  auto puff = Quad(-1, -1, 1, 1, 0.5f);
  const glm::vec4 white[] = {glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)};
  puff->SetColors(white);
  auto smoke = New<Material>(Shader::Find(shader));
  smoke->SetColor("_Color", {1, 1, 1, 1});
  Graphics::DrawMeshNow(*puff, glm::mat4(1.0f), *smoke);
  auto picture = ReadBack(*target);
  std::vector<int> rows;
  for (int y = 0; y < 32; ++y) {
    int brightest = 0;
    for (int x = 0; x < 32; ++x) brightest = std::max<int>(brightest, picture->GetPixel(x, y).r);
    rows.push_back(brightest);
  }
  return rows;
}

TEST_F(GroundSmokeTest, APuffOnTheRoadFadesToNothingWhereTheRoadCutsIt) {
  ASSERT_FALSE(Shader::Find("Strevo/GroundSmoke")->IsStandIn());
  const std::vector<int> rows = RowsOfAPuffOnTheRoad("Strevo/GroundSmoke");
  EXPECT_LT(rows[15], 8) << "the road hides the lower half";
  const int densest = *std::max_element(rows.begin() + 16, rows.end());
  EXPECT_GT(densest, 100) << "the puff shows above the road";
  // The row just above the cut is faint beside the puff's densest, so no line shows there.
  EXPECT_LT(rows[16] * 4, densest) << "cut row " << rows[16] << ", densest " << densest;
}

}  // namespace
