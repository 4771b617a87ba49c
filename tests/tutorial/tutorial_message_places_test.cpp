// Where the first hour's tutorial messages stand over the real screens of the offline player:
// each leaves what it speaks of in sight, the control it frames and the words and figures
// around it (the career's stages and race cards, the lobby's captions, the shop's tabs and VIP
// bar, the upgrades' car card).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "career/car_series_screen.h"
#include "career/career_screen.h"
#include "career/career_tiles.h"
#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "lobby/top_panel.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorial_view.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/TutorialType.h"

namespace {

using TT = wire::TutorialType;

struct Target {
  std::string name;
  SceneObject* object;
};

class TutorialMessagePlacesTest : public career_testing::OfflineLobbyTest {
 protected:
  TutorialsManager& Tutorials() { return *DependencyInjector::Resolve<TutorialsManager>(); }
  LobbyScreen* Lobby() { return Ui().GetScreen<LobbyScreen>(); }

  // Starts the stage over the screen that is up and waits until its message stands still.
  UiRect* ShowStage(TT type, int32_t stage) {
    EXPECT_TRUE(Tutorials().ForceStartTutorial(type, stage));
    TutorialView* view = Tutorials().View();
    EXPECT_NE(view, nullptr);
    if (!view || !view->messagePopup) return nullptr;
    UiRect* popup = view->messagePopup->GetComponent<UiRect>();
    EXPECT_NE(popup, nullptr);
    if (!popup) return nullptr;
    ui::Rect last{};
    int still = 0;
    EXPECT_TRUE(Until([&] {
      if (!popup->GameObject()->ActiveInHierarchy()) return false;
      const ui::Rect now = popup->WorldRect();
      still = now.x0 == last.x0 && now.y0 == last.y0 && now.x1 == last.x1 && now.y1 == last.y1
                  ? still + 1
                  : 0;
      last = now;
      return still >= 20;
    }));
    return popup;
  }

  // Each target in sight lies wholly clear of the message.
  void ExpectClear(UiRect* popup, const std::vector<Target>& targets) {
    ASSERT_NE(popup, nullptr);
    const ui::Rect box = popup->WorldRect();
    for (const Target& t : targets) {
      ASSERT_NE(t.object, nullptr) << t.name;
      UiRect* rect = t.object->GetComponent<UiRect>();
      ASSERT_NE(rect, nullptr) << t.name;
      if (!t.object->ActiveInHierarchy()) continue;
      const ui::Rect r = rect->WorldRect();
      const ui::Rect over = box.Intersect(r);
      EXPECT_TRUE(over.Empty()) << "the message [" << box.x0 << ", " << box.y0 << " - " << box.x1
                                << ", " << box.y1 << "] lies over " << t.name << " [" << r.x0
                                << ", " << r.y0 << " - " << r.x1 << ", " << r.y1 << "]";
    }
  }

  // Every text of the screen that is up which shows something, but the message's own.
  void ScreenTexts(std::vector<Target>& out) {
    ScreenController* active = Ui().ActiveScreen();
    ASSERT_NE(active, nullptr);
    Texts(active->GameObject(), "the text", out);
  }
  // The controls the stage frames.
  static void Framed(SceneObject* root, std::vector<Target>& out) {
    for (TutorialElement* e : root->GetComponentsInChildren<TutorialElement>())
      if (e->IsActive()) out.push_back({"the framed " + e->GameObject()->Name(), e->GameObject()});
  }

  // The texts under an object that show something.
  static void Texts(SceneObject* root, const std::string& prefix, std::vector<Target>& out) {
    for (UiText* text : root->GetComponentsInChildren<UiText>()) {
      if (!text->GameObject()->ActiveInHierarchy() || text->Text().empty()) continue;
      out.push_back({prefix + " \"" + text->Text() + "\"", text->GameObject()});
    }
  }
};

// The nitro tutorial's messages on the lobby, on its way to the store's Shop, back from the shop
// with the kit on the store page, and to the garage page's Upgrades tile ("Tap Upgrades to fit it
// to your car"): no word of the page, nor of the crew and the ad quest beside the bottom bar, is
// under the message, the bottom bar's page buttons among them, nor is the control it frames.
TEST_F(TutorialMessagePlacesTest, TheLobbysMessagesLeaveItsWordsInSight) {
  LobbyScreen* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  struct Case {
    TT type;
    int32_t stage;
    LobbyPageType page;
  };
  for (const Case& c : {Case{TT::UPGRADE_NITRO, 1, LobbyPageType::Home},
                        Case{TT::UPGRADE_NITRO, 2, LobbyPageType::Store},
                        Case{TT::UPGRADE_NITRO, 4, LobbyPageType::Store},
                        Case{TT::UPGRADE_NITRO, 5, LobbyPageType::Garage},
                        Case{TT::CAR_SERIES, 0, LobbyPageType::Home}}) {
    SCOPED_TRACE(std::string(wire::EnumName(c.type)) + " stage " + std::to_string(c.stage));
    Tutorials().EndTutorial();
    lobby->GoToPageByType(c.page);
    ASSERT_TRUE(Until([&] { return !lobby->scrollSnapRect->Gliding() && Ui().IsInputEnabled(); }));
    Frames(10);
    UiRect* popup = ShowStage(c.type, c.stage);
    EXPECT_EQ(lobby->CurrentLobbyPageType(), c.page);
    std::vector<Target> targets;
    Framed(lobby->GameObject(), targets);
    ScreenTexts(targets);
    ExpectClear(popup, targets);
  }
  Tutorials().EndTutorial();
}

// "A stage is a ladder of rivals": the first two stages' tiles stay whole in sight, names,
// numbers and progress.
TEST_F(TutorialMessagePlacesTest, TheCareersStageMessageLeavesTheFirstStagesInSight) {
  auto* career = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return career && career->Shown() && career->StageTiles().size() >= 2 && Ui().IsInputEnabled();
  }));
  Frames(30);
  UiRect* popup = ShowStage(TT::FIRST_CAREER_RACE, 2);
  ASSERT_TRUE(career->StageTiles()[0]->GameObject()->GetComponent<TutorialElement>()->IsActive());
  ExpectClear(popup, {{"stage 1", career->StageTiles()[0]->GameObject()},
                      {"stage 2", career->StageTiles()[1]->GameObject()}});
  // "Your first rival is waiting" and the nitro tutorial's race: the race cards of the first
  // stage, its parked tile and the class warning under them stay whole in sight.
  for (auto [type, stage] :
       {std::pair{TT::FIRST_CAREER_RACE, 3}, std::pair{TT::UPGRADE_NITRO, 7}}) {
    SCOPED_TRACE(std::string(wire::EnumName(type)) + " stage " + std::to_string(stage));
    Tutorials().EndTutorial();
    if (!career->Skeleton()->IsRacesListOpened()) {
      career->StageTiles()[0]->button->Press();
      ASSERT_TRUE(Until([&] { return !career->RaceTiles().empty() && Ui().IsInputEnabled(); }));
      Frames(30);
    }
    popup = ShowStage(type, stage);
    std::vector<Target> targets;
    Framed(career->GameObject(), targets);
    EXPECT_FALSE(targets.empty()) << "nothing framed";
    ScreenTexts(targets);
    ExpectClear(popup, targets);
  }
  // The upgrades tutorial hands over to stage 7 with the top bar's car-rank tooltip, which says
  // what the figure the kit just raised is and hangs where the message stands: the tooltip is
  // read first, the message is not drawn over it, and it comes once the tooltip has gone.
  Tutorials().EndTutorial();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->carRankTooltipCanvasGroup);
  bar->ShowCarRankTooltip();
  popup = ShowStage(TT::UPGRADE_NITRO, 7);
  ASSERT_NE(popup, nullptr);
  SceneObject* tip = bar->carRankTooltipCanvasGroup->GameObject();
  ASSERT_TRUE(tip->ActiveInHierarchy());
  EXPECT_GT(bar->carRankTooltipCanvasGroup->Alpha(), 0.99f);
  const bool over = !tip->GetComponent<UiRect>()->WorldRect().Intersect(popup->WorldRect()).Empty();
  if (over) EXPECT_LE(popup->FinalAlpha(), 0.01f) << "the message is drawn over the tooltip";
  ASSERT_TRUE(Until([&] { return !tip->ActiveInHierarchy(); }));
  Frames(20);
  EXPECT_GE(popup->FinalAlpha(), 0.99f) << "the message did not come after the tooltip";
}

// "Open the free box": the box it frames, and above it the shop's tabs and the VIP bar.
TEST_F(TutorialMessagePlacesTest, TheFreeBoxMessageLeavesTheBoxTheTabsAndTheVipBarInSight) {
  auto* shop = Ui().Open<ShopScrollMainScreen>();
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady() && Ui().IsInputEnabled(); }));
  UiRect* popup = ShowStage(TT::UPGRADE_NITRO, 3);
  std::vector<Target> targets{{"the tabs", shop->GameObject()->Find("Tabs")},
                              {"the VIP bar", shop->GameObject()->Find("Element-VipProgressBar")}};
  for (TutorialElement* e : shop->GameObject()->GetComponentsInChildren<TutorialElement>())
    if (e->IsActive())
      targets.push_back({"the framed " + e->GameObject()->Name(), e->GameObject()});
  ASSERT_GE(targets.size(), 3u) << "nothing framed";
  ExpectClear(popup, targets);
}

// "Nitro gives a burst of speed": the nitro category it frames, and the car card with the
// car's name and figures.
TEST_F(TutorialMessagePlacesTest, TheNitroCategoryMessageLeavesTheCarCardInSight) {
  UpgradeCategoriesScreen::LoadInGarage();
  UpgradeCategoriesScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<UpgradeCategoriesScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  Frames(30);
  UiRect* popup = ShowStage(TT::UPGRADE_NITRO, 6);
  ExpectClear(popup, {{"the car card", screen->GameObject()->Find("Info")},
                      {"the nitro category", screen->GameObject()->Find("Categories/NITRO")}});
}

// The car series' "Start with this series" and "This race is next": the screen's title, the
// series cards with their classes and progress, and the race cards stay in sight, as does the
// card each stage frames.
TEST_F(TutorialMessagePlacesTest, TheCarSeriesMessagesLeaveTheTitleAndTheCardsInSight) {
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_TRUE(Until([&] {
    return screen && screen->Shown() && !screen->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  Frames(30);
  for (int32_t stage : {1, 2}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    if (stage == 2) {
      Tutorials().EndTutorial();
      screen->StageTiles()[0]->button->Press();
      ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
      Frames(60);
    }
    UiRect* popup = ShowStage(TT::CAR_SERIES, stage);
    std::vector<Target> targets;
    Framed(screen->GameObject(), targets);
    EXPECT_FALSE(targets.empty()) << "nothing framed";
    ScreenTexts(targets);
    ExpectClear(popup, targets);
  }
}

}  // namespace
