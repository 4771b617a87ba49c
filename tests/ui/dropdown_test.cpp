// The dropdown through real input: opened by a click or Return, closed by a choice, a press
// outside or the back key (which then reaches no screen), and the development build's server
// selector built on it.
#include "engine/ui/ui_dropdown.h"

#include <gtest/gtest.h>

#include "core/settings/options.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/server_selection_element.h"
#include "net/client.h"
#include "ui/pixels.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

class DropdownScreen : public ScreenController {
  REFLECTED;

 public:
  int backs = 0;
  void OnBackPressed() override { ++backs; }
};
REFLECT(DropdownScreen, ScreenController);

class DropdownTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Dropdown.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  DropdownScreen: {SelectedItem: Units}\n"
          "children:\n"
          "  - name: Units\n"
          "    use: ui/kit/dropdown\n"
          "    anchor: top_left\n"
          "    pos: [100, 100]\n"
          "    components:\n"
          "      UiDropdown: {options: [Metric, Imperial, Nautical], value: 1}\n"
          "  - name: Servers\n"
          "    components:\n"
          "      UiRect: {anchor: top_right, pos: [-100, 100], size: [520, 130]}\n"
          "      ServerSelectionElement: {dropdown: Dropdown-Server}\n"
          "    children:\n"
          "      - {name: Dropdown-Server, use: ui/kit/dropdown, anchor: top_left}\n"
          "  - {name: Elsewhere, components: {UiRect: {anchor: bottom_right, size: [200, 200]},"
          " UiButton: {}, UiPlate: {fill: panel}}}\n");
    screen_ = Ui().Open<DropdownScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
    units_ = screen_->GameObject()->Find("Units")->GetComponent<UiDropdown>();
    units_->changed += {screen_, [this](int v) { chosen_.push_back(v); }};
    Frames(2);
  }
  // A click, then the fifth of a second the input module waits before it takes another press.
  void Press(SceneObject* o) {
    Click(o);
    Frames(15);
  }
  SceneObject* Item(const std::string& name) {
    return screen_->GameObject()->Find("Units/Dropdown List/Viewport/Content/" + name);
  }
  DropdownScreen* screen_ = nullptr;
  UiDropdown* units_ = nullptr;
  std::vector<int> chosen_;
};

TEST_F(DropdownTest, AClickOpensTheListAndAnItemChoosesAndCloses) {
  EXPECT_EQ(units_->caption->Text(), "Imperial");
  Press(units_->GameObject());
  ASSERT_TRUE(units_->Expanded());
  ASSERT_NE(Item("Item 0: Metric"), nullptr);
  ASSERT_NE(Item("Item 2: Nautical"), nullptr);
  EXPECT_TRUE(Item("Item 1: Imperial")->Find("Check")->ActiveSelf());
  EXPECT_FALSE(Item("Item 0: Metric")->Find("Check")->ActiveSelf());
  Press(Item("Item 2: Nautical"));
  Frame();
  EXPECT_FALSE(units_->Expanded());
  EXPECT_EQ(units_->Value(), 2);
  EXPECT_EQ(units_->caption->Text(), "Nautical");
  EXPECT_EQ(chosen_, std::vector<int>{2});
  // The same choice again changes nothing.
  Press(units_->GameObject());
  Press(Item("Item 2: Nautical"));
  EXPECT_EQ(chosen_, std::vector<int>{2});
  // A second click on the control closes it.
  Press(units_->GameObject());
  Press(units_->GameObject());
  EXPECT_FALSE(units_->Expanded());
}

TEST_F(DropdownTest, APressOutsideOrTheBackKeyClosesItUnchangedAndNoScreenGoesBack) {
  Press(units_->GameObject());
  ASSERT_TRUE(units_->Expanded());
  Press(screen_->GameObject()->Find("Elsewhere"));
  EXPECT_FALSE(units_->Expanded());
  Press(units_->GameObject());
  ASSERT_TRUE(units_->Expanded());
  Escape();
  Frame();
  EXPECT_FALSE(units_->Expanded());
  EXPECT_EQ(screen_->backs, 0);
  EXPECT_TRUE(chosen_.empty());
  // Closed, the key is the screen's again.
  Escape();
  Frame();
  EXPECT_EQ(screen_->backs, 1);
}

TEST_F(DropdownTest, KeysOpenTheListOnTheChosenItemAndPickAnother) {
  Ui().InputModule()->SetSelected(units_->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(units_->Expanded());
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected()->Name(), "Item 1: Imperial");
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected()->Name(), "Item 2: Nautical");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frame();
  EXPECT_FALSE(units_->Expanded());
  EXPECT_EQ(chosen_, std::vector<int>{2});
  // The selection comes back to the control.
  EXPECT_EQ(Ui().InputModule()->Selected(), units_->GameObject());
}

// The ring round the item the keys stand on is whole: the list's cut leaves it room on every side,
// and the next item is drawn under it, not over its lower line.
TEST_F(DropdownTest, TheKeysRingOnAnItemIsWholeAndDrawnOverTheItemsBesideIt) {
  Ui().InputModule()->SetSelected(units_->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(units_->Expanded());
  // The room lies beside the items, which keep the control's width less the list's margins.
  Frames(2);
  EXPECT_NEAR(Item("Item 2: Nautical")->GetComponent<UiRect>()->WorldRect().Width(),
              units_->GetComponent<UiRect>()->WorldRect().Width() - 16, 1);
  for (const char* name : {"Item 1: Imperial", "Item 0: Metric"}) {
    Frames(12);  // the chosen item grows to its focus scale
    SceneObject* item = Ui().InputModule()->Selected();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Name(), name);
    const UiPlate* plate = item->GetComponent<UiPlate>();
    ASSERT_TRUE(plate && plate->ring) << name;
    UiCanvas* canvas = Ui().Canvas();
    const ui::Image picture = Render();
    const ui::Rect row = item->GetComponent<UiRect>()->WorldRect();
    const ui::Rect& cut = item->GetComponent<UiRect>()->ClipRect();
    const float reach = plate->ring_outset;
    EXPECT_GE(row.x0 - reach, cut.x0) << name;
    EXPECT_LE(row.x1 + reach, cut.x1) << name;
    EXPECT_GE(row.y0 - reach, cut.y0) << name;
    EXPECT_LE(row.y1 + reach, cut.y1) << name;
    // The ring's lower line, halfway along the row: white, over the next item's plate.
    const float line = row.y1 + plate->RingLineReach() - plate->ring_width / 2;
    const glm::vec2 at = canvas->ToPixels({row.Center().x, line});
    const uint32_t drawn = picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LE(ui::testing::ChannelGap(drawn, 0xFFFFFFFF), 40)
        << name << std::hex << " drew 0x" << drawn;
    Tap(SDL_SCANCODE_UP, SDLK_UP);
  }
}

TEST_F(DropdownTest, TheServerSelectorListsTheEnvironmentsAndSwitchesTheClient) {
  auto* element = screen_->GameObject()->Find("Servers")->GetComponent<ServerSelectionElement>();
  Options::SetHostTag("QA");
  Options::SetCustomHost("not a host");
  element->Init(false);
  EXPECT_FALSE(element->GameObject()->ActiveSelf());

  Options::SetCustomHost("10.0.0.7:7000");
  element->Init(true);
  ASSERT_TRUE(element->GameObject()->ActiveSelf());
  auto* dropdown = element->dropdown.get();
  EXPECT_EQ(dropdown->options, (std::vector<std::string>{"LIVE", "DEV", "QA", "STAGE", "QA-LIVE",
                                                         "LOCAL", "OFFLINE", "CUSTOM"}));
  // The stored tag is chosen, and choosing it was no switch.
  EXPECT_EQ(dropdown->CaptionText(), "QA");
  EXPECT_EQ(Options::HostTag(), "QA");

  dropdown->SetValue(7);
  EXPECT_EQ(Options::HostTag(), "CUSTOM");
  EXPECT_EQ(Options::Host(), "10.0.0.7:7000");
  auto client = DependencyInjector::Resolve<Client>();
  EXPECT_EQ(client->Host, "10.0.0.7");
  EXPECT_EQ(client->Port, 7000);
  // Ignored: an index past the list, and the tag in use.
  element->OnHostSelected(99);
  element->OnHostSelected(7);
  EXPECT_EQ(Options::HostTag(), "CUSTOM");
}

}  // namespace
