// A popup opened by keys takes the keys: its main button wears the ring from the first frame it
// can be pressed, and nothing on the screen below it stays chosen. The storage-slot offer, which
// comes up between prizes taken by Return, starts them on its cancel instead of its price.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cars/purchase_slots_screen.h"
#include "lobby/popups/rate_us_popup_screen.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

// The screen below: one button that opens the popup under test.
class PopupOpenerScreen : public ScreenController {
  REFLECTED;

 public:
  std::function<void()> open;
  void OpenPopup() {
    if (open) open();
  }
};
REFLECT(PopupOpenerScreen, ScreenController, METHOD(OpenPopup));

// A popup whose main button is hidden today: the keys take the one control left.
class HiddenChoiceScreen : public ScreenController {
  REFLECTED;
};
REFLECT(HiddenChoiceScreen, ScreenController);

struct PopupCase {
  const char* name;
  const char* file;     // under assets/
  const char* control;  // the main button, below the popup's root
  std::function<ScreenController*(UIManager&)> open;
};

class PopupsKeysTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards",
                                              root_ / "rewards");
    Write("test/Screen-PopupOpener.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: backdrop}\n"
          "  PopupOpenerScreen: {SelectedItem: Button-Open}\n"
          "children:\n"
          "  - name: Button-Open\n"
          "    use: ui/kit/button\n"
          "    on_click: OpenPopup\n"
          "    anchor: bottom_left\n"
          "    pos: [72, -64]\n"
          "    text: Open\n");
    Write(
        "test/Screen-HiddenChoice.yaml",
        "components:\n"
        "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
        "  UiPlate: {fill: \"ink@0.82\"}\n"
        "  HiddenChoiceScreen: {SelectedItem: Panel/Watch}\n"
        "children:\n"
        "  - name: Panel\n"
        "    components:\n"
        "      UiRect: {anchor: center, size: [800, 500]}\n"
        "      UiPlate: {fill: panel}\n"
        "    children:\n"
        "      - {name: Close, use: ui/kit/button, anchor: top_right, text: X}\n"
        "      - {name: Watch, use: ui/kit/button, active: false, anchor: bottom, text: Watch}\n");
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    auto offers = New<wire::VideoOfferConfig>();
    offers->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
    auto gold = New<wire::VideoOfferTypeConfig>();
    gold->SetType(static_cast<wire::VideoOfferType>(24));
    gold->SetActive(true);
    gold->SetCooldownInSeconds(600);
    gold->SetGoldCount(5);
    offers->TypeConfigs()->Set(gold->Type(), gold);
    settings->Config()->GetThriftData()->SetVideoOfferConfig(offers);
  }
  Ptr<Settings> settings;
};

TEST_F(PopupsKeysTest, APopupOpenedByReturnStartsTheKeysOnItsMainButton) {
  const PopupCase cases[] = {
      {"hidden choice", nullptr, "Panel/Close",
       [](UIManager& ui) -> ScreenController* { return ui.Open<HiddenChoiceScreen>(); }},
      {"free gifts", "rewards/Screen-FreeGift.yaml", "Panel/Tiles/Gold/Watch",
       [](UIManager& ui) -> ScreenController* { return ui.Open<FreeGiftScreen>(); }},
      {"storage slot", "rewards/Screen-PurchaseSlots.yaml", "Panel/Cancel",
       [](UIManager& ui) -> ScreenController* {
         auto* s = ui.Open<PurchaseSlotsScreen>();
         auto won = New<List<Ptr<wire::InventoryItem>>>();
         won->Add(New<wire::InventoryItem>());
         if (s) s->Init(won, true);
         return s;
       }},
  };
  for (const PopupCase& c : cases) {
    if (!c.file) continue;
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/" + c.file,
                               root_ / "test" / std::filesystem::path(c.file).filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* opener = Ui().Open<PopupOpenerScreen>();
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(Until([&] { return opener->Shown() && Ui().IsInputEnabled(); }));
    ScreenController* popup = nullptr;
    opener->open = [&] { popup = c.open(Ui()); };
    // The keys come into use on the opener's button, and Return opens the popup.
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    ASSERT_TRUE(Ui().InputModule()->KeysInUse());
    ASSERT_EQ(Ui().InputModule()->Selected(), opener->GameObject()->Find("Button-Open"));
    Frames(20);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
    Frames(5);
    SceneObject* main = popup->GameObject()->Find(c.control);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->ActiveInHierarchy());
    EXPECT_EQ(Ui().InputModule()->Selected(), main);
    const TypeInfo& type = popup->Type();
    popup->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist(type); }));
    opener->CloseScreen();
    Frames(30);
  }
}

}  // namespace

namespace {

// The rate-us prompt answers a key press by showing another of its blocks: the keys go on to
// that block's button, so that the ring stays in sight and the next Return presses it.
TEST_F(PopupsKeysTest, TheRateUsPromptsNextBlockTakesTheKeys) {
  std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/lobby/Screen-RateUsPopup.yaml",
                             root_ / "test" / "Screen-RateUsPopup.yaml",
                             std::filesystem::copy_options::overwrite_existing);
  const struct {
    const char* press;  // the question's button the keys go to first
    const char* next;   // the button of the block it shows
  } cases[] = {{"Button-RateNow", "Dialog/Block-RateNow/Button-Store"},
               {"Button-NoThanks", "Dialog/Block-NoThanks/Button-Close"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    auto* opener = Ui().Open<PopupOpenerScreen>();
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(Until([&] { return opener->Shown() && Ui().IsInputEnabled(); }));
    RateUsPopupScreen* popup = nullptr;
    opener->open = [&] { popup = Ui().Open<RateUsPopupScreen>(); };
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
    Frames(5);
    SceneObject* first =
        popup->GameObject()->Find(std::string("Dialog/Block-Question/Buttons/") + c.press);
    ASSERT_NE(first, nullptr);
    while (Ui().InputModule()->Selected() != first) {
      SceneObject* was = Ui().InputModule()->Selected();
      Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
      Frames(2);
      ASSERT_NE(Ui().InputModule()->Selected(), was) << "the keys cannot reach " << c.press;
    }
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(5);
    SceneObject* next = popup->GameObject()->Find(c.next);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
    EXPECT_EQ(Ui().InputModule()->Selected(), next);
    popup->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RateUsPopupScreen>(); }));
    opener->CloseScreen();
    Frames(30);
  }
}

}  // namespace
