// Popups over the screen they open on, read from the drawn picture: a screen whose root is a
// see-through scrim shows a screen of its layer that draws its own ground through it, as a popup
// marked in its template does, without any mark (one over the 3D scene hides as before); a
// screen that takes the whole view hides it; and a popup that comes back once such a screen has
// closed lies over its screen again.
#include <gtest/gtest.h>

#include <filesystem>

#include "cars/dealer/vm_filter_screen.h"
#include "customization/screens/draft_saved_alert_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "events/clan/clan_race_standings_screen.h"
#include "events/underground/list_style/underground_confirmation_popup.h"
#include "events/weekly/weekly_events_prizes_screen.h"
#include "shop/market/buy_slot_popup_controller.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/offers/offer_blueprint_controller.h"
#include "shop/offers/offer_popups.h"
#include "teams/screens/team_popups.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/screens/view_model_abstract.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "upgrades/inventory/inventory_filters.h"
#include "upgrades/inventory/storage_sell_views.h"
#include "wire/BlueprintOffer.h"
#include "wire/ServerNotification.h"
#include "wire/SpecialOffer.h"

namespace {

class StreetScreen : public ScreenController {
  REFLECTED;
};
class NoticeScreen : public ScreenController {
  REFLECTED;
};
class GardenScreen : public ScreenController {
  REFLECTED;
};
class BannerScreen : public ScreenController {
  REFLECTED;
};
class LoungeScreen : public ScreenController {
  REFLECTED;
};
REFLECT(StreetScreen, ScreenController);
REFLECT(NoticeScreen, ScreenController);
REFLECT(GardenScreen, ScreenController);
REFLECT(BannerScreen, ScreenController);
REFLECT(LoungeScreen, ScreenController);
class PagedScreen : public ScreenController {
  REFLECTED;
};
class AskScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PagedScreen, ScreenController);
REFLECT(AskScreen, ScreenController);
// A screen of the toolkit layer with a ground of its own, as the market and the storage are.
class YardController : public ToolkitScreenController {
  REFLECTED;
};
REFLECT(YardController, ToolkitScreenController);
// One without a ground, whose panels lie over the UI's backdrop, as the inventory's do.
class ShedController : public ToolkitScreenController {
  REFLECTED;
};
REFLECT(ShedController, ToolkitScreenController);
// Popups under the shown top bar: one of the toolkit with a choice for the keys, one of the
// canvas without.
class QuizController : public ToolkitScreenController {
  REFLECTED;
};
REFLECT(QuizController, ToolkitScreenController);
class PollScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PollScreen, ScreenController);

class ScreenBelowInSightTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // A red street with a button, a popup that is only a scrim and a panel, and a blue garden
    // over the whole view.
    Write("test/Screen-Street.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: \"#E02020\"}\n"
          "  CanvasGroup: {}\n"
          "  StreetScreen: {}\n"
          "children:\n"
          "  - name: Button\n"
          "    use: ui/kit/button\n"
          "    anchor: bottom_left\n"
          "    pos: [60, -60]\n"
          "    text: Go\n");
    Write("test/Screen-Notice.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
          "  UiPlate: {fill: \"ink@0.78\"}\n"
          "  CanvasGroup: {}\n"
          "  NoticeScreen: {}\n"
          "children:\n"
          "  - name: Panel\n"
          "    components:\n"
          "      UiRect: {anchor: center, size: [400, 240]}\n"
          "      UiPlate: {fill: panel}\n");
    // A popup marked so in its template.
    Write("test/Screen-Banner.yaml",
          "components:\n"
          "  ScreenBelowInSight: {}\n"
          "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
          "  UiPlate: {fill: \"ink@0.78\"}\n"
          "  CanvasGroup: {}\n"
          "  BannerScreen: {}\n");
    // A screen drawn over the 3D scene, without a ground of its own.
    Write("test/Screen-Lounge.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  CanvasGroup: {}\n"
          "  LoungeScreen: {}\n");
    Write("test/Screen-Garden.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: \"#2040E0\"}\n"
          "  CanvasGroup: {}\n"
          "  GardenScreen: {}\n");
    // A screen with pages the arrows turn and a list they scroll, and a popup with one button
    // and no top bar, so that an arrow on it finds nothing further to go to.
    std::string pages, rows;
    for (int i = 0; i < 3; ++i) {
      pages +=
          "          - {name: Page-" + std::to_string(i) +
          ", components: {UiRect: {size: [400, 200]}, UiPlate: {fill: panel}, UiButton: {}}}\n";
    }
    for (int i = 0; i < 8; ++i) {
      rows += "          - {name: Row-" + std::to_string(i) +
              ", components: {UiRect: {size: [300, 100]}, UiPlate: {fill: panel}, UiButton: {}}}\n";
    }
    Write("test/Screen-Paged.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: \"#E02020\"}\n"
          "  CanvasGroup: {}\n"
          "  PagedScreen: {}\n"
          "children:\n"
          "  - name: Pages\n"
          "    components:\n"
          "      UiRect: {anchor: top, pos: [0, 200], size: [400, 200], clip: true}\n"
          "      UiScrollRect: {content: Content, horizontal: true, vertical: false}\n"
          "      ScrollSnapRect: {}\n"
          "      ScrollSnapGamepadNavigation: {snapScroll: .}\n"
          "    children:\n"
          "      - name: Content\n"
          "        components:\n"
          "          UiRect: {anchor: top_left, size: [400, 200]}\n"
          "        children:\n" +
              pages +
              "  - name: List\n"
              "    components:\n"
              "      UiRect: {anchor: left, pos: [200, 0], size: [300, 300], clip: true}\n"
              "      UiScrollRect: {content: Content, horizontal: false, vertical: true}\n"
              "      ScrollRectGamepadNavigation: {scroll: .}\n"
              "    children:\n"
              "      - name: Content\n"
              "        components:\n"
              "          UiRect: {anchor: top_left, size: [300, 10]}\n"
              "          UiLayout: {kind: column, gap: 10, fit: height}\n"
              "        children:\n" +
              rows);
    Write("test/Screen-Ask.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
          "  UiPlate: {fill: \"ink@0.78\"}\n"
          "  CanvasGroup: {}\n"
          "  AskScreen: {topPanelType: None, SelectedItem: Panel/Ok}\n"
          "children:\n"
          "  - name: Panel\n"
          "    components:\n"
          "      UiRect: {anchor: center, size: [400, 240]}\n"
          "      UiPlate: {fill: panel}\n"
          "    children:\n"
          "      - {name: Ok, use: ui/kit/button, anchor: center, text: OK}\n");
    Write("test/View-Yard.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: \"#E02020\"}\n"
          "  CanvasGroup: {}\n"
          "  YardController: {}\n");
    Write("test/View-Shed.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  CanvasGroup: {}\n"
          "  ShedController: {}\n"
          "children:\n"
          "  - name: Panel\n"
          "    components:\n"
          "      UiRect: {anchor: stretch}\n"
          "      UiPlate: {fill: \"#E02020\"}\n");
    const std::string twoButtons =
        "children:\n"
        "  - name: Panel\n"
        "    components:\n"
        "      UiRect: {anchor: center, size: [700, 300]}\n"
        "      UiPlate: {fill: panel}\n"
        "    children:\n"
        "      - {name: Yes, use: ui/kit/button, anchor: left, pos: [60, 0], text: 'Yes'}\n"
        "      - {name: No, use: ui/kit/button, anchor: right, pos: [-60, 0], text: 'No'}\n";
    Write("test/View-Quiz.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
          "  UiPlate: {fill: \"ink@0.78\"}\n"
          "  CanvasGroup: {}\n"
          "  QuizController: {SelectedItem: Panel/Yes}\n" +
              twoButtons);
    Write("test/Screen-Poll.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
          "  UiPlate: {fill: \"ink@0.78\"}\n"
          "  CanvasGroup: {}\n"
          "  PollScreen: {}\n" +
              twoButtons);
    for (const char* folder : {"customization", "crew", "dealer", "events", "inventory", "shop",
                               "teams", "upgrades", "cars", "rewards", "lobby"}) {
      const std::string from = ui::testing::SourceDir() + "/assets/" + folder;
      if (std::filesystem::exists(from) && !std::filesystem::exists(root_ / folder))
        std::filesystem::copy(from, root_ / folder, std::filesystem::copy_options::recursive);
    }
    Ui();
  }

  // The colour at the lower right of the view, away from every panel and the top bar.
  glm::vec4 Corner() {
    ui::Image img = Render();
    return ui::Unpack(img.At(img.width - 40, img.height - 40));
  }
  // The street's red shows there, darkened by a scrim or not.
  static bool StreetShows(glm::vec4 c) { return c.x > 0.12f && c.x > 1.5f * c.z; }

  template <class T>
  T* OpenShown() {
    Ui().Open<T>();
    T* screen = WaitShown<T>();
    Frames(2);
    return screen;
  }
};

TEST_F(ScreenBelowInSightTest, APopupsScrimShowsTheScreenBelowThroughIt) {
  auto* street = OpenShown<StreetScreen>();
  ASSERT_TRUE(street);
  const glm::vec4 alone = Corner();
  ASSERT_TRUE(StreetShows(alone));
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "a popup marked in its template" : "a popup that is only a scrim");
    ScreenController* popup = marked ? static_cast<ScreenController*>(OpenShown<BannerScreen>())
                                     : OpenShown<NoticeScreen>();
    ASSERT_TRUE(popup);
    const glm::vec4 under = Corner();
    EXPECT_TRUE(StreetShows(under))
        << "the popup lies on a bare backdrop: " << under.x << "," << under.y << "," << under.z;
    EXPECT_LT(under.x, alone.x * 0.5f) << "the scrim does not darken the street";
    EXPECT_FALSE(street->Shown());
    EXPECT_FALSE(CanvasGroup::TakesInput(street->GameObject()->Find("Button")))
        << "the street behind the popup takes input";
    Escape();
    ASSERT_TRUE(Until([&] {
      return !Ui().GetScreen<NoticeScreen>() && !Ui().GetScreen<BannerScreen>() && street->Shown();
    }));
    EXPECT_TRUE(CanvasGroup::TakesInput(street->GameObject()->Find("Button")));
  }
}

TEST_F(ScreenBelowInSightTest, TheGamesPopupsNeedNoMarkToLieOverTheirScreen) {
  ASSERT_TRUE(OpenShown<StreetScreen>());
  ASSERT_TRUE(OpenShown<STV::DraftSavedAlertScreen>());
  EXPECT_TRUE(StreetShows(Corner())) << "the draft alert lies on a bare backdrop";
}

// The popups of the toolkit layer lie over the screen they open on as the canvas popups do,
// whether that screen is of the canvas layer below theirs (the lobby, an event) or of their own
// (the team screens), and the screen below takes no input meanwhile. Those over the inventory
// and the club tournament keep them in sight though these have no ground of their own.
TEST_F(ScreenBelowInSightTest, TheToolkitPopupsLieOverTheirScreenToo) {
  struct Case {
    const char* name;
    const TypeInfo& type;
    bool overScreenWithoutGround;
  };
  const Case popups[] = {
      {"crew manager", VMCrewManager::StaticType(), false},
      {"promoter", PromoterController::StaticType(), false},
      {"dealer filters", VMFilterScreen::StaticType(), false},
      {"clan race standings", ClanRaceStandingsController::StaticType(), true},
      {"underground confirmation", VMUndergroundConfirmationPopup::StaticType(), false},
      {"weekly prizes", WeeklyEventsPrizesController::StaticType(), false},
      {"auction sell", VMAuctionSell::StaticType(), true},
      {"market filter", FilterMarketController::StaticType(), true},
      {"storage filter", FilterStorageController::StaticType(), true},
      {"upgrade card filter", FilterUpgradeCardController::StaticType(), true},
      {"storage sell", VMStorageSell::StaticType(), true},
      {"buy slot", BuySlotPopupController::StaticType(), true},
      {"customizable offer", CustomizableOfferPopupController::StaticType(), false},
      {"blueprint offer", OfferBlueprintController::StaticType(), false},
      {"big message", BigMessagePopupController::StaticType(), false},
      {"confirm time pay", ConfirmTimePayPopupController::StaticType(), false},
  };
  enum Below { kCanvas, kToolkit, kToolkitWithoutGround };
  for (Below kind : {kCanvas, kToolkit, kToolkitWithoutGround}) {
    ScreenController* below =
        kind == kCanvas    ? static_cast<ScreenController*>(OpenShown<StreetScreen>())
        : kind == kToolkit ? static_cast<ScreenController*>(OpenShown<YardController>())
                           : static_cast<ScreenController*>(OpenShown<ShedController>());
    ASSERT_TRUE(below);
    const glm::vec4 alone = Corner();
    ASSERT_TRUE(StreetShows(alone));
    for (const Case& c : popups) {
      if (kind == kToolkitWithoutGround && !c.overScreenWithoutGround) continue;
      SCOPED_TRACE(std::string(c.name) + (kind == kCanvas    ? ""
                                          : kind == kToolkit ? " over a toolkit screen"
                                                             : " over a screen without ground"));
      ScreenController* popup = Ui().Open(c.type);
      ASSERT_TRUE(popup);
      // The offers show only with what they offer.
      if (auto* offer = dynamic_cast<CustomizableOfferPopupController*>(popup))
        offer->notification = New<wire::ServerNotification>();
      if (auto* offer = dynamic_cast<OfferBlueprintController*>(popup)) {
        auto special = New<wire::SpecialOffer>();
        special->SetBlueprintOffer(New<wire::BlueprintOffer>());
        offer->Init(special);
      }
      ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
      // The clan's standings ask a server this game has not got: its alert goes first.
      if (Ui().GetAlert()->Shown()) Ui().GetAlert()->CloseImmediate();
      Frames(2);
      const glm::vec4 under = Corner();
      EXPECT_TRUE(StreetShows(under))
          << "the popup lies on a bare backdrop: " << under.x << "," << under.y << "," << under.z;
      EXPECT_LT(under.x, alone.x * 0.5f) << "the scrim does not darken the screen below";
      EXPECT_FALSE(below->Shown());
      EXPECT_FALSE(CanvasGroup::TakesInput(below->GameObject()))
          << "the screen behind the popup takes input";
      popup->CloseScreen();
      ASSERT_TRUE(Until([&] { return !Ui().GetScreen(c.type) && below->Shown(); }));
      EXPECT_TRUE(CanvasGroup::TakesInput(below->GameObject()));
    }
    below->CloseScreen();
    ASSERT_TRUE(Until([&] { return Ui().Screens().empty(); }));
  }
}

// A popup of the canvas over a screen of the toolkit (not enough gold over the storage) lies
// over it as well, the screen kept in sight under its scrim whether it has a ground or not; and
// so does a second popup of the canvas opened over the first.
TEST_F(ScreenBelowInSightTest, ACanvasPopupLiesOverAToolkitScreenToo) {
  for (bool ground : {true, false}) {
    SCOPED_TRACE(ground ? "over a toolkit screen" : "over a toolkit screen without ground");
    ScreenController* below = ground ? static_cast<ScreenController*>(OpenShown<YardController>())
                                     : OpenShown<ShedController>();
    ASSERT_TRUE(below);
    const glm::vec4 alone = Corner();
    ASSERT_TRUE(StreetShows(alone));
    auto liesOver = [&](const char* what) {
      const glm::vec4 under = Corner();
      EXPECT_TRUE(StreetShows(under))
          << what << " lies on a bare backdrop: " << under.x << "," << under.y << "," << under.z;
      EXPECT_LT(under.x, alone.x * 0.5f) << what << " is drawn under the screen it covers";
      EXPECT_FALSE(CanvasGroup::TakesInput(below->GameObject())) << "behind " << what;
    };
    auto* notice = Ui().Open<NoticeScreen>();
    ASSERT_TRUE(Until([&] { return notice->Shown() && Ui().IsInputEnabled(); }));
    Frames(2);
    liesOver("a scrim");
    auto* gold = Ui().Open<NotEnoughPremiumScreen>();
    ASSERT_TRUE(gold);
    gold->Init(2, {}, {}, false);
    ASSERT_TRUE(Until([&] { return gold->Shown() && Ui().IsInputEnabled(); }));
    Frames(2);
    liesOver("not enough gold over the scrim");
    gold->CloseScreen();
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>() && notice->Shown(); }));
    Frames(2);
    liesOver("the scrim shown again");
    notice->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<NoticeScreen>() && below->Shown(); }));
    EXPECT_TRUE(CanvasGroup::TakesInput(below->GameObject()));
    below->CloseScreen();
    ASSERT_TRUE(Until([&] { return Ui().Screens().empty(); }));
  }
}

// The keys stay on a popup of the toolkit: none of the arrows reaches the top bar shown over it,
// nor the screen below. A popup of the canvas without a choice of its own takes the first arrow
// on its own controls, not on the top bar's.
TEST_F(ScreenBelowInSightTest, TheKeysStayOnThePopupAndStartOnIt) {
  ASSERT_TRUE(OpenShown<StreetScreen>());
  struct Case {
    const char* name;
    const TypeInfo& type;
    bool toolkit;
  };
  for (const Case& c : {Case{"canvas popup", PollScreen::StaticType(), false},
                        Case{"toolkit popup", QuizController::StaticType(), true}}) {
    SCOPED_TRACE(c.name);
    ScreenController* popup = Ui().Open(c.type);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
    Frames(30);
    auto onPopup = [&] {
      for (SceneObject* o = Ui().InputModule()->Selected(); o; o = o->Parent())
        if (o == popup->GameObject()) return true;
      return false;
    };
    auto selectedName = [&] {
      SceneObject* o = Ui().InputModule()->Selected();
      return o ? o->Name() : std::string("<none>");
    };
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
    EXPECT_TRUE(onPopup()) << "the first arrow went to " << selectedName();
    if (c.toolkit) {
      for (auto [code, sym] : {std::pair{SDL_SCANCODE_UP, SDLK_UP},
                               {SDL_SCANCODE_LEFT, SDLK_LEFT},
                               {SDL_SCANCODE_UP, SDLK_UP},
                               {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                               {SDL_SCANCODE_UP, SDLK_UP},
                               {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                               {SDL_SCANCODE_UP, SDLK_UP}}) {
        Tap(code, sym);
        Frames(3);
        EXPECT_TRUE(onPopup()) << "an arrow went to " << selectedName();
      }
    }
    popup->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen(c.type); }));
    Frames(30);
  }
}

TEST_F(ScreenBelowInSightTest, AScreenOverTheSceneHidesUnderAScrimAsBefore) {
  auto* lounge = OpenShown<LoungeScreen>();
  ASSERT_TRUE(lounge);
  ASSERT_TRUE(OpenShown<NoticeScreen>());
  EXPECT_FALSE(lounge->GameObject()->ActiveInHierarchy());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<NoticeScreen>() && lounge->Shown(); }));
}

TEST_F(ScreenBelowInSightTest, AWholeViewScreenHidesItAndThePopupBringsItBack) {
  auto* street = OpenShown<StreetScreen>();
  ASSERT_TRUE(street);
  auto* notice = OpenShown<BannerScreen>();
  ASSERT_TRUE(notice);
  auto* garden = OpenShown<GardenScreen>();
  ASSERT_TRUE(garden);
  const glm::vec4 blue = Corner();
  EXPECT_GT(blue.z, 0.7f);
  EXPECT_FALSE(street->GameObject()->ActiveInHierarchy()) << "the street is drawn under the garden";
  garden->CloseScreen();
  ASSERT_TRUE(Until(
      [&] { return !Ui().GetScreen<GardenScreen>() && notice->Shown() && Ui().IsInputEnabled(); }));
  Frames(2);
  const glm::vec4 back = Corner();
  EXPECT_TRUE(StreetShows(back)) << "the popup came back on a bare backdrop: " << back.x << ","
                                 << back.y << "," << back.z;
  EXPECT_FALSE(CanvasGroup::TakesInput(street->GameObject()->Find("Button")));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<BannerScreen>() && street->Shown(); }));
  EXPECT_TRUE(CanvasGroup::TakesInput(street->GameObject()->Find("Button")));
}

TEST_F(ScreenBelowInSightTest, ArrowsOnAPopupLeaveThePagesAndListsBelowItAlone) {
  auto* paged = OpenShown<PagedScreen>();
  ASSERT_TRUE(paged);
  auto* pages = paged->GameObject()->Find("Pages")->GetComponent<ScrollSnapRect>();
  auto* list = paged->GameObject()->Find("List/Content")->GetComponent<UiRect>();
  ASSERT_TRUE(OpenShown<AskScreen>());
  ASSERT_TRUE(StreetShows(Corner())) << "the paged screen is not kept in sight";
  const glm::vec2 listAt = list->Pos();
  // The popup's one button keeps the keys: each arrow after the first finds nothing to go to.
  for (auto [code, sym] : {std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                           {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                           {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                           {SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_DOWN, SDLK_DOWN}}) {
    Tap(code, sym);
    Frames(3);
  }
  ASSERT_TRUE(Ui().InputModule()->Selected());
  EXPECT_EQ(Ui().InputModule()->Selected()->Name(), "Ok");
  Frames(60);
  EXPECT_EQ(pages->CurrentPage(), 0) << "the arrows on the popup turned the page below it";
  EXPECT_EQ(list->Pos(), listAt) << "the arrows on the popup scrolled the list below it";
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AskScreen>() && paged->Shown(); }));
}

// A whole-view screen that opens a popup once it has closed (a briefing opening its confirmation)
// leaves the popup over the screen it uncovered, which stays hidden and takes no input until the
// popup has gone.
TEST_F(ScreenBelowInSightTest, APopupOpenedAsAScreenClosesLiesOverTheScreenItUncovered) {
  auto* street = OpenShown<StreetScreen>();
  ASSERT_TRUE(street);
  for (const TypeInfo* type : {&NoticeScreen::StaticType(), &BannerScreen::StaticType(),
                               &VMUndergroundConfirmationPopup::StaticType()}) {
    SCOPED_TRACE(std::string(type->Name()));
    auto* garden = OpenShown<GardenScreen>();
    ASSERT_TRUE(garden);
    ASSERT_GT(Corner().z, 0.7f);
    garden->CloseScreen({{&Ui(), [this, type] { Ui().Open(*type); }}});
    ScreenController* popup = nullptr;
    ASSERT_TRUE(Until([&] {
      popup = Ui().GetScreen(*type);
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    Frames(2);
    const glm::vec4 under = Corner();
    EXPECT_TRUE(StreetShows(under))
        << "the popup lies on a bare backdrop: " << under.x << "," << under.y << "," << under.z;
    EXPECT_FALSE(street->Shown());
    EXPECT_FALSE(CanvasGroup::TakesInput(street->GameObject()->Find("Button")))
        << "the street behind the popup takes input";
    popup->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen(*type) && street->Shown(); }));
    EXPECT_TRUE(CanvasGroup::TakesInput(street->GameObject()->Find("Button")));
  }
}

}  // namespace
