// Pictures of the UI root's parts drawn by the software rasteriser: a screen under the top
// bar with a ticker, a confirmation, and the loading tips. Besides the files, a few pixels
// are checked: the alert's scrim darkens the screen and its go button is lime.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "lobby/top_panel.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/tooltips.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/ticker.h"

namespace {

class ShowroomScreen : public ScreenController {
  REFLECTED;
};
REFLECT(ShowroomScreen, ScreenController);

class ScreensLookTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Showroom.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: backdrop}\n"
          "  ShowroomScreen: {}\n"
          "children:\n"
          "  - name: Title\n"
          "    use: ui/kit/title\n"
          "    pos: [56, 128]\n"
          "    children:\n"
          "      - {name: Label, text: Showroom}\n"
          "  - name: Button-Race\n"
          "    use: ui/kit/button\n"
          "    style: button_go\n"
          "    anchor: bottom_right\n"
          "    pos: [-72, -64]\n"
          "    text: Race\n");
  }
  void Save(const ui::Image& img, const std::string& name) {
    ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_" + name + ".png");
  }
  glm::vec4 Pixel(const ui::Image& img, glm::vec2 at) {
    return ui::Unpack(img.At(static_cast<int>(at.x), static_cast<int>(at.y)));
  }
};

TEST_F(ScreensLookTest, ScreenTopBarTickerAlertAndTips) {
  ShowroomScreen* s = Ui().Open<ShowroomScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Ui().GetTopPanel()->SetWallet(248500, 1320);
  Ui().GetTicker()->Show(TickerConfigBuilder()
                             .AddIcon("trophy")
                             .AddHeader("Achievement")
                             .AddMessage("Ten perfect shifts in a row")
                             .AddCounter(3)
                             .Config());
  TooltipSubcontroller::ShowTooltip(s->GameObject()->Find("Button-Race")->GetComponent<UiRect>(),
                                    TooltipSubcontroller::TooltipSide::TopLeft,
                                    "Start the race when both cars are lined up.", -1, {}, -1, 400);
  ASSERT_TRUE(Until([&] { return Ui().GetTicker()->GetState() == Ticker::State::OpenIdle; }));
  ui::Image screen = Render();
  Save(screen, "screen_top_panel_ticker");
  glm::vec2 race = CentreOf(s->GameObject()->Find("Button-Race"));

  Ui().GetTicker()->CloseImmidiate();
  Ui().GetAlert()->Confirm("labelSessionTakenOver", "buttonOk", {}, "buttonCancel", {});
  ASSERT_TRUE(Until([&] { return !Ui().GetAlert()->Fading(); }));
  ui::Image alert = Render();
  Save(alert, "alert");
  glm::vec2 ok = CentreOf(Ui().GetAlert()->GameObject()->Find("Background/Buttons/Button-OK"));
  glm::vec4 go = Pixel(alert, ok + glm::vec2(-60, 0));
  EXPECT_GT(go.y, 0.8f);
  EXPECT_LT(go.z, 0.5f);
  // The race button under the scrim is much darker than it was.
  EXPECT_LT(Pixel(alert, race).y, Pixel(screen, race).y * 0.5f);
  // Its ice top line runs along the leaning top edge: inside both top corners, not out in the
  // scrim on the left.
  SceneObject* background = Ui().GetAlert()->GameObject()->Find("Background");
  ASSERT_NE(background, nullptr);
  const ui::Rect r = background->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  const float shift =
      std::tan(background->GetComponent<UiPlate>()->lean * 3.14159265f / 180) * r.Height() / 2;
  auto ice = [&](float x) {
    const glm::vec4 c = Pixel(alert, glm::vec2(x, r.y0 + 3) * scale);
    return c.z > 0.8f && c.y > 0.7f && c.x < 0.5f;
  };
  EXPECT_FALSE(ice(r.x0 + shift - 12)) << "the line starts left of the alert";
  EXPECT_TRUE(ice(r.x0 + shift + 24));
  EXPECT_TRUE(ice(r.x1 + shift - 24)) << "the line stops short of the top-right corner";
  Ui().GetAlert()->CloseImmediate();

  Ui().GetLoading()->ShowLoadingTips();
  Frames(30);
  Save(Render(), "loading_tips");
}

}  // namespace
