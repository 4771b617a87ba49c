// The free gifts popup over the lobby played by the arrow keys: they walk its watch buttons and
// its close button and stay on the popup, though the top bar stands over it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "player/config.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "services/video_offers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/pixels.h"
#include "ui/screens/ui_manager.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

class FreeGiftsKeysTest : public career_testing::OfflineLobbyTest {
 protected:
  // The popup opened from the hub's gift button by the mouse, on top and taking input.
  FreeGiftScreen* OpenByMouse() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    EXPECT_TRUE(Until([&] { return lobby && lobby->Shown() && Ui().IsInputEnabled(); }));
    if (!lobby) return nullptr;
    Frames(20);
    Click(lobby->GameObject()->Find("Pages/Page-Home/Hub/Button-FreeGift"));
    FreeGiftScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<FreeGiftScreen>();
      return popup && popup->Shown() && Ui().ActiveScreen() == popup && Ui().IsInputEnabled();
    }));
    Frames(20);
    return popup;
  }
  // Where the keys stand, from the popup's own object, or the path of a control elsewhere.
  std::string Chosen(FreeGiftScreen* popup) {
    SceneObject* o = Ui().InputModule()->Selected();
    std::string path;
    for (; o && o != popup->GameObject(); o = o->Parent())
      path = path.empty() ? o->Name() : o->Name() + "/" + path;
    if (!o && !path.empty()) return "outside the popup: " + path;
    return path.empty() ? "(none)" : path;
  }
  // The drawn middle of a small leaning mark or badge: what it shows on its fill, inside the
  // corners its lean leaves clear.
  std::vector<uint32_t> MiddleDrawn(SceneObject& mark) {
    const ui::Image frame = Render();
    const ui::Rect whole = mark.GetComponent<UiRect>()->WorldRect();
    const float dx = whole.Width() / 4, dy = whole.Height() / 4;
    return ui::testing::PixelsIn(frame,
                                 {whole.x0 + dx, whole.y0 + dy, whole.x1 - dx, whole.y1 - dy},
                                 Ui().Canvas()->Scale());
  }
  void Key(SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(5);
  }
  // The keys' ring, reached by one arrow from `from` onto `target` and `wait` frames old, leaves
  // what `drawn` takes as it was drawn with no ring.
  void ExpectDrawnAsBareUnderTheRing(SceneObject* from, SDL_Scancode code, SDL_Keycode sym,
                                     SceneObject* target, int wait,
                                     const std::function<std::vector<uint32_t>()>& drawn,
                                     const char* what) {
    Ui().InputModule()->SetSelected(nullptr);
    Frames(2);
    const std::vector<uint32_t> bare = drawn();
    Ui().InputModule()->SetSelected(from);
    Frames(2);
    Tap(code, sym);
    Frames(wait);
    ASSERT_EQ(Ui().InputModule()->Selected(), target);
    const std::vector<uint32_t> ringed = drawn();
    ASSERT_EQ(bare.size(), ringed.size());
    ASSERT_FALSE(bare.empty());
    EXPECT_EQ(ui::testing::PixelsChanged(bare, ringed, 24), 0)
        << "of " << bare.size() << " pixels of " << what;
  }
};

TEST_F(FreeGiftsKeysTest, TheArrowsWalkThePopupAndStayOnIt) {
  FreeGiftScreen* popup = OpenByMouse();
  ASSERT_NE(popup, nullptr);
  // The first arrow takes the popup's own choice, the gold's watch button.
  Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_EQ(Chosen(popup), "Panel/Tiles/Gold/Watch");
  // Up from each tile's watch button is the popup's close button, above the tiles.
  for (const char* watch : {"Panel/Tiles/Gold/Watch", "Panel/Tiles/Kit/Watch",
                            "Panel/Tiles/Cash/Watch", "Panel/Tiles/Survey/Button"}) {
    SCOPED_TRACE(watch);
    Ui().InputModule()->SetSelected(popup->GameObject()->Find(watch));
    Key(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_EQ(Chosen(popup), "Panel/Close");
  }
  // From the close button, up, right and left lead nowhere off the popup; down goes back to
  // the tile below it.
  for (auto [code, sym] : {std::pair{SDL_SCANCODE_UP, SDLK_UP},
                           {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                           {SDL_SCANCODE_LEFT, SDLK_LEFT}}) {
    Ui().InputModule()->SetSelected(popup->GameObject()->Find("Panel/Close"));
    Key(code, sym);
    EXPECT_EQ(Chosen(popup), "Panel/Close") << SDL_GetScancodeName(code);
  }
  Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Chosen(popup), "Panel/Tiles/Survey/Button");
  // Along the row and down from it the keys stay on the popup too.
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Chosen(popup), "Panel/Tiles/Cash/Watch");
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Chosen(popup), "Panel/Tiles/Kit/Watch");
  Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Chosen(popup), "Panel/Tiles/Kit/Watch");
  // Return on the close button closes the popup.
  Ui().InputModule()->SetSelected(popup->GameObject()->Find("Panel/Close"));
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<FreeGiftScreen>(); }));
}

// With a tile's video switched off its tile is gone: down from the close button reaches the
// watch button of the nearest tile still shown, and only that way leads off the cross.
TEST_F(FreeGiftsKeysTest, DownFromTheCrossReachesTheNearestTileShown) {
  using Type = wire::VideoOfferType;
  struct Case {
    std::vector<Type> off;
    const char* watch;
  };
  // The survey tile, which stands last while surveys are on, is switched off here.
  DependencyInjector::Resolve<Settings>()->Config()->SetPollfishEnabled(false);
  const Case cases[] = {{{}, "Panel/Tiles/Cash/Watch"},
                        {{Type::FREE_CASH}, "Panel/Tiles/Kit/Watch"},
                        {{Type::FREE_CASH, Type::CONSUMABLE}, "Panel/Tiles/Gold/Watch"}};
  auto videos = DependencyInjector::Resolve<VideoOffersManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watch);
    for (Type type : {Type::FREE_CASH, Type::CONSUMABLE}) {
      auto entry = videos->GetVideoOfferConfigByType(type);
      ASSERT_NE(entry, nullptr);
      entry->SetActive(std::find(c.off.begin(), c.off.end(), type) == c.off.end());
    }
    FreeGiftScreen* popup = OpenByMouse();
    ASSERT_NE(popup, nullptr);
    Ui().InputModule()->SetSelected(popup->GameObject()->Find("Panel/Close"));
    Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(Chosen(popup), c.watch);
    Ui().InputModule()->SetSelected(popup->GameObject()->Find("Panel/Close"));
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(Chosen(popup), "Panel/Close");
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<FreeGiftScreen>(); }));
    Frames(20);
  }
}

// The keys' ring round the hub's gift button and its glow leave the middle of the button's "!"
// mark as it reads without them. The button pulses, its gift hops and glints: the two pictures
// are taken a whole number of all three rounds apart (1.2 s, 0.9 s and 1.8 s: 216 frames).
TEST_F(FreeGiftsKeysTest, TheGiftButtonsMarkStaysReadableUnderTheKeysRing) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(Until([&] { return lobby && lobby->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  SceneObject* hub = lobby->GameObject()->Find("Pages/Page-Home/Hub");
  ASSERT_NE(hub, nullptr);
  SceneObject* gift = hub->Find("Button-FreeGift");
  SceneObject* mark = hub->Find("Button-FreeGift/Mark");
  ASSERT_TRUE(gift && mark && mark->ActiveInHierarchy());
  Ui().InputModule()->SetSelected(nullptr);
  Frames(2);
  auto drawn = [&] { return MiddleDrawn(*mark); };
  const std::vector<uint32_t> bare = drawn();
  // Left from the online events' button, whose own ring stood on the mark, is the gift button.
  Ui().InputModule()->SetSelected(hub->Find("NavigationButtons/Button-4"));
  Frames(2);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(212);
  ASSERT_EQ(Ui().InputModule()->Selected(), gift);
  const std::vector<uint32_t> ringed = drawn();
  ASSERT_EQ(bare.size(), ringed.size());
  ASSERT_FALSE(bare.empty());
  EXPECT_EQ(ui::testing::PixelsChanged(bare, ringed, 24), 0)
      << "of " << bare.size() << " pixels of the mark";
}

// The same for the top bar's "+": the keys' ring round it leaves the middle of its count badge
// as it reads without the ring. The button's special-offer glow runs in rounds of 1.6 s: the two
// pictures are taken two rounds (192 frames) apart.
TEST_F(FreeGiftsKeysTest, TheShopButtonsCountStaysReadableUnderTheKeysRing) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(Until([&] { return lobby && lobby->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  ASSERT_NE(Ui().GetTopPanel(), nullptr);
  SceneObject* bar = Ui().GetTopPanel()->GameObject()->Find("MainPanel/Panel-BG");
  ASSERT_NE(bar, nullptr);
  SceneObject* shop = bar->Find("Button-PremiumShop");
  SceneObject* count = bar->Find("Button-PremiumShop/Notification");
  ASSERT_TRUE(shop && count);
  ASSERT_TRUE(count->ActiveInHierarchy());
  // The keys come to the "+" by Right along the bar, from its nearest control shown on the left.
  SceneObject* from = Ui().GetTopPanel()->GameObject()->Find("MainPanel/Button-CarInfo");
  for (const char* name : {"Button-Custom", "Button-Mail", "Button-Vip"})
    if (SceneObject* o = bar->Find(name); o && o->ActiveInHierarchy()) from = o;
  ASSERT_NE(from, nullptr);
  ExpectDrawnAsBareUnderTheRing(
      from, SDL_SCANCODE_RIGHT, SDLK_RIGHT, shop, 188, [&] { return MiddleDrawn(*count); },
      "the count");
}

// The car plate fills the top bar's height, so the keys' ring comes in from the window's top
// over it: its line passes above the car's maker, not through it.
TEST_F(FreeGiftsKeysTest, TheCarPlatesMakerStaysClearOfTheKeysRing) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(Until([&] { return lobby && lobby->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  ASSERT_NE(Ui().GetTopPanel(), nullptr);
  SceneObject* top = Ui().GetTopPanel()->GameObject();
  SceneObject* plate = top->Find("MainPanel/Button-CarInfo");
  SceneObject* maker = top->Find("MainPanel/Button-CarInfo/Brand");
  ASSERT_TRUE(plate && maker);
  ASSERT_FALSE(maker->GetComponent<UiText>()->Text().empty());
  // The keys come to the plate by Left along the bar, from its nearest control on the right.
  SceneObject* from = nullptr;
  for (const char* name : {"Button-Vip", "Button-Mail", "Button-Custom"})
    if (SceneObject* o = top->Find(std::string("MainPanel/Panel-BG/") + name);
        o && o->ActiveInHierarchy())
      from = o;
  ASSERT_NE(from, nullptr);
  ExpectDrawnAsBareUnderTheRing(
      from, SDL_SCANCODE_LEFT, SDLK_LEFT, plate, 20,
      [&] {
        return ui::testing::PixelsIn(Render(), maker->GetComponent<UiRect>()->WorldRect(),
                                     Ui().Canvas()->Scale());
      },
      "the maker's line");
}

}  // namespace
