// The top bar as it is drawn: the custom button lit while its screen asks for it, the car-rank
// tooltip that the upgrades tutorial hands over with, and the current car's brand line.
#include "lobby/top_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/ticker.h"
#include "wire/Car.h"
#include "wire/CarsData.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarData.h"

namespace {

// A screen with a custom button in the bar, lit while `lit`.
class FilteredScreen : public ScreenController {
  REFLECTED;

 public:
  bool lit = false;
  bool TopPanelCustomButtonHightlighted() const override { return lit; }
};
REFLECT(FilteredScreen, ScreenController);

bool Apart(uint32_t p, uint32_t q) {
  for (int shift = 8; shift < 32; shift += 8) {
    const int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((q >> shift) & 0xFF);
    if (std::abs(a - b) > 48) return true;
  }
  return false;
}

class TopPanelTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Filtered.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: backdrop}\n"
          "  FilteredScreen: {topPanelCustomButtonIcon: filter}\n");
  }
  FilteredScreen* Open() {
    Ui().Open<FilteredScreen>();
    FilteredScreen* s = nullptr;
    EXPECT_TRUE(Until([&] {
      s = Ui().GetScreen<FilteredScreen>();
      return s && s->Shown();
    }));
    Frames(30);
    return s;
  }
  // How many pixels of `o`'s rectangle differ between two pictures by more than a shade in
  // some channel (a hover's faint overlay is not a change of look).
  int Changed(const ui::Image& a, const ui::Image& b, SceneObject* o, int* area = nullptr) {
    Ui().Canvas()->Rebuild();
    return ChangedIn(a, b, o->GetComponent<UiRect>()->WorldRect(), area);
  }
  // The same over a rectangle of the canvas.
  int ChangedIn(const ui::Image& a, const ui::Image& b, const ui::Rect& r, int* area = nullptr) {
    UiCanvas* c = Ui().Canvas();
    const float k = c->Scale();
    const int x0 = static_cast<int>(r.x0 * k), y0 = static_cast<int>(r.y0 * k);
    const int x1 = static_cast<int>(r.x1 * k), y1 = static_cast<int>(r.y1 * k);
    int changed = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x)
        changed += Apart(a.At(x, y), b.At(x, y));
    if (area) *area = (x1 - x0) * (y1 - y0);
    return changed;
  }
};

TEST_F(TopPanelTest, TheCustomButtonIsLitWhileItsScreenAsksAndStaysLitUnderTheMouse) {
  FilteredScreen* screen = Open();
  ASSERT_TRUE(screen);
  TopPanel* bar = Ui().GetTopPanel();
  SceneObject* button = bar->customButton->GameObject();
  ASSERT_TRUE(button->ActiveInHierarchy());
  const ui::Image plain = Render();
  screen->lit = true;
  bar->UpdatePanel(screen);
  Frames(2);
  const ui::Image lit = Render();
  int area = 0;
  const int changed = Changed(plain, lit, button, &area);
  EXPECT_GT(changed, area / 3) << changed << " of " << area;
  // Under the pointer it stays lit, and so when the pointer leaves.
  const glm::vec2 at = CentreOf(button);
  Frame({Mouse(SDL_MOUSEMOTION, at)});
  Frames(2);
  EXPECT_LT(Changed(lit, Render(), button), area / 3);
  EXPECT_GT(Changed(plain, Render(), button), area / 3);
  Frame({Mouse(SDL_MOUSEMOTION, {20, 700})});
  Frames(2);
  EXPECT_EQ(Changed(lit, Render(), button), 0);
  screen->lit = false;
  bar->UpdatePanel(screen);
  Frames(2);
  EXPECT_EQ(Changed(plain, Render(), button), 0);
}

TEST_F(TopPanelTest, TheCarRankTooltipFadesInIsReadAndGoesAgain) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar->carRankTooltipCanvasGroup);
  SceneObject* tip = bar->carRankTooltipCanvasGroup->GameObject();
  EXPECT_FALSE(tip->ActiveSelf());
  const ui::Image before = Render();
  bar->ShowCarRankTooltip();
  Frames(20);  // past its 0.2 s fade-in
  EXPECT_TRUE(tip->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(bar->carRankTooltipCanvasGroup->Alpha(), 1);
  int area = 0;
  const ui::Image shown = Render();
  ui::SavePng(shown, std::string(STREVO_BINARY_DIR) + "/top_panel_rank_tooltip.png");
  EXPECT_GT(Changed(before, shown, tip, &area), area / 3);
  bool worded = false;
  for (UiText* text : tip->GetComponentsInChildren<UiText>())
    worded = worded || text->Text() == Localize("labelCarRankTooltip");
  EXPECT_TRUE(worded);
  Frames(150);  // 2 s held, 0.2 s out
  EXPECT_FALSE(tip->ActiveSelf());
  EXPECT_EQ(Changed(before, Render(), tip), 0);
}

// The tooltip is drawn over the tutorials' layer, away from the bar, yet it goes with the bar: a
// screen without the bar does not keep it hanging there.
TEST_F(TopPanelTest, TheCarRankTooltipGoesWithTheBar) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar->carRankTooltipCanvasGroup);
  SceneObject* tip = bar->carRankTooltipCanvasGroup->GameObject();
  bar->ShowCarRankTooltip();
  Frames(20);
  ASSERT_TRUE(tip->ActiveInHierarchy());
  EXPECT_NE(tip->Parent()->Name(), "Rank") << "the tooltip stays under the tutorials' darkening";
  bar->GameObject()->SetActive(false);
  Frames(2);
  EXPECT_FALSE(tip->ActiveInHierarchy());
  bar->GameObject()->SetActive(true);
  Frames(2);
  EXPECT_FALSE(tip->ActiveInHierarchy());
}

// At the upgrades tutorial's hand-over the "Upgrade installed" ticker slides in under the bar
// just where the car-rank tooltip hangs from the car block. Neither covers the other: the tooltip
// waits until the banner has gone, then comes for its full time.
TEST_F(TopPanelTest, TheCarRankTooltipWaitsUntilATickerBelowTheBarHasGone) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  Ticker* ticker = Ui().GetTicker();
  ASSERT_TRUE(bar->carRankTooltipCanvasGroup && ticker && ticker->banner);
  SceneObject* tip = bar->carRankTooltipCanvasGroup->GameObject();
  ticker->idleDuration = 1;
  ticker->Show(TickerConfigBuilder().AddMessage("Upgrade installed").Config());
  bar->ShowCarRankTooltip();
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  Frames(20);
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  EXPECT_FALSE(tip->ActiveInHierarchy()) << "the tooltip came while the banner was shown";
  const ui::Image bannerOnly = Render();
  ui::SavePng(bannerOnly, std::string(STREVO_BINARY_DIR) + "/top_panel_ticker_before_tooltip.png");
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::Closed; }));
  Frames(20);  // past its 0.2 s fade-in
  EXPECT_TRUE(tip->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(bar->carRankTooltipCanvasGroup->Alpha(), 1);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/top_panel_tooltip_after_ticker.png");
  Ui().Canvas()->Rebuild();
  EXPECT_FALSE(tip->GetComponent<UiRect>()->WorldRect().Intersect(banner).Empty())
      << "the tooltip and the banner share no canvas area here: the wait shows nothing";
  Frames(150);  // 2 s held, 0.2 s out
  EXPECT_FALSE(tip->ActiveSelf());
  // A second hand-over with no banner shown comes at once.
  bar->ShowCarRankTooltip();
  Frames(20);
  EXPECT_TRUE(tip->ActiveInHierarchy());
}

// The keys' ring round the car's block leans as every plate of the bar does; an upright box
// there would be the one unslanted shape on the screen.
TEST_F(TopPanelTest, TheKeysRingOnTheCarBlockLeansLikeTheBarsButtons) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  SceneObject* car = bar->carButton->GameObject();
  ASSERT_TRUE(car->ActiveInHierarchy());
  Ui().InputModule()->SetSelected(bar->backButton->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  ButtonHighlighter* frame = Ui().InputModule()->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->CurrentItem(), car);
  ASSERT_TRUE(frame->GameObject()->ActiveInHierarchy());
  UiPlate* ring = frame->frame ? frame->frame.get() : frame->GameObject()->GetComponent<UiPlate>();
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(ring->lean, bar->backButton->GetComponent<UiPlate>()->lean);
  EXPECT_GT(ring->lean, 0);
}

// The tooltip that says what the gear figure is points at that figure, which stands after the
// car's name: a short name and a long one move the figure along the bar, and the pointer with it.
TEST_F(TopPanelTest, TheCarRankTooltipPointsAtTheRankFigureWhateverTheNamesLength) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar->carRankTooltipCanvasGroup && bar->carNameLabel && bar->carRankLabel);
  SceneObject* tip = bar->carRankTooltipCanvasGroup->GameObject();
  SceneObject* arrow = tip->Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  bar->carRankLabel->SetText("<sprite name=\"gear\">12");
  for (const char* name : {"GT6", "LUMEN HATCH 2.0T"}) {
    bar->carNameLabel->SetText(name);
    bar->ShowCarRankTooltip();
    Frames(20);
    ASSERT_TRUE(tip->ActiveInHierarchy()) << name;
    Ui().Canvas()->Rebuild();
    const ui::Rect point = arrow->GetComponent<UiRect>()->WorldRect();
    const ui::Rect figure = bar->carRankLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect named = bar->carNameLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
    const float at = (point.x0 + point.x1) / 2;
    EXPECT_GT(at, named.x1) << name << ": the pointer stands under the car's name, not its rank";
    EXPECT_GE(at, figure.x0) << name;
    EXPECT_LE(at, figure.x1) << name << ": the pointer at " << at << ", the rank " << figure.x0
                             << " to " << figure.x1;
    // It hangs below the bar's figure, clear of the name line.
    EXPECT_GE(point.y0, figure.y0) << name;
    Frames(150);
  }
}

TEST_F(TopPanelTest, TheBrandLineNamesTheCarsBrandFromItsNameOrItsNumber) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  auto data = New<wire::CarsData>();
  data->SetCars(New<List<Ptr<wire::Car>>>());
  for (auto [id, name, brand] : {std::tuple{7, "", 2}, std::tuple{8, "Nightline", 0}}) {
    auto record = New<wire::Car>();
    record->SetId(id);
    if (*name) record->SetBrandName(name);
    if (brand) record->SetBrandId(brand);
    data->Cars()->Add(record);
  }
  auto catalogue = New<Cars>(data);
  for (auto [id, shown] :
       {std::pair{7, Localize("brand_2")}, std::pair{8, std::string("Nightline")}}) {
    auto record = New<wire::PlayerCar>();
    record->SetCarId(id);
    auto owned = New<wire::PlayerCarData>();
    owned->SetPlayerCar(record);
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnCarSwitched(
        New<PlayerCar>(owned, catalogue));
    std::string upper = shown;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(bar->carBrandLabel->Text(), upper) << id;
  }
  EXPECT_FALSE(Localize("brand_2").empty());
}

// The rank figure is drawn in the rank's orange and its gear a deeper orange, as the look draws
// the bar: of the pixels in the gear's box and in the figure's, the one farthest from the ground.
TEST_F(TopPanelTest, TheRankGearStandsADeeperOrangeThanTheRankFigure) {
  Open();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar->carRankLabel);
  auto record = New<wire::PlayerCar>();
  record->SetName("Night Owl");
  auto data = New<wire::PlayerCarData>();
  data->SetPlayerCar(record);
  auto car = New<PlayerCar>(data, New<Cars>());
  car->SetCarRank(612);
  bar->UpdateCarInfo(car);
  Frames(30);
  const ui::Image img = Render();
  const UiText& label = *bar->carRankLabel;
  ASSERT_FALSE(label.Mesh().pictures.empty());
  const UiRect& rect = *label.GameObject()->GetComponent<UiRect>();
  const ui::Rect box = rect.WorldRect();
  const float k = box.Width() / rect.LocalRect().Width();
  const float s = Ui().Canvas()->Scale();
  const text::PictureQuad& gear = label.Mesh().pictures.front();
  auto farthest = [&](float x0, float x1) {
    const int y0 = static_cast<int>((box.y0 + gear.corner[0].y * k) * s);
    const int y1 = static_cast<int>((box.y0 + gear.corner[2].y * k) * s);
    const int a = static_cast<int>((box.x0 + x0 * k) * s);
    const int b = static_cast<int>((box.x0 + x1 * k) * s);
    const glm::vec4 ground = ui::Unpack(img.At(a, y0));
    glm::vec4 best = ground;
    for (int y = y0; y <= y1; ++y) {
      for (int x = a; x <= b; ++x) {
        const glm::vec4 c = ui::Unpack(img.At(x, y));
        if (glm::length(glm::vec3(c - ground)) > glm::length(glm::vec3(best - ground))) best = c;
      }
    }
    return best;
  };
  const float h = gear.corner[2].y - gear.corner[0].y;
  struct Case {
    const char* what;
    glm::vec4 got;
    const char* colour;
  } cases[] = {{"gear", farthest(gear.corner[0].x, gear.corner[2].x), "rank_icon"},
               {"figure", farthest(gear.corner[2].x + h * 0.3f, gear.corner[2].x + h * 2), "rank"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiColor want;
    ASSERT_TRUE(UiColor::Parse(c.colour, want));
    const glm::vec4 w = ui::Unpack(want.rgba);
    EXPECT_NEAR(c.got.x, w.x, 0.08f);
    EXPECT_NEAR(c.got.y, w.y, 0.08f);
    EXPECT_NEAR(c.got.z, w.z, 0.08f);
  }
}

}  // namespace
