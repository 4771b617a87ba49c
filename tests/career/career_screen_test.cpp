// The career screen as it opens after a won race: the won race ticks over while the input is
// locked, and the back key the player presses meanwhile still takes them to the stage list.
#include "career/career_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/glm.hpp>

#include "career/career_tiles.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_requests_manager.h"
#include "offline_lobby_fixture.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/planimator.h"
#include "wire/Career.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/CareerState.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"

namespace {

class CareerScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // Loads the lobby with the career open at the first stage's race list, as after winning its
  // first race; `left` counts the calls of the back override (the way to the lobby).
  CareerScreen* OpenAfterWonRace(int& left) {
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    profile->Career->SetCurrentRaceNr(1);
    profile->Session->CareerPrevStageIndex = 0;
    profile->Session->CareerRaceCompleted = true;
    Ui().LoadScene<CareerScreen>(SceneName::Lobby,
                                 {{&Ui(), [this, &left](CareerScreen* screen) {
                                     screen->OpenRaceListAfterRace({{&Ui(), [&left] { ++left; }}});
                                   }}});
    CareerScreen* career = nullptr;
    EXPECT_TRUE(Until([&] {
      career = Ui().GetScreen<CareerScreen>();
      return career && career->Shown() && !career->RaceTiles().empty();
    }));
    return career;
  }

  // Loads the lobby with the career open at the first stage's race list, as after winning the
  // race that closed it: the second stage is now due.
  CareerScreen* OpenAfterClosingTheFirstStage(int& left) {
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    auto& career = *profile->Career;
    EXPECT_TRUE(career.CurrentStage() && career.UncompletedStages() &&
                career.UncompletedStages()->Count() > 0);
    profile->Session->CareerPrevStage = career.CurrentStage();
    profile->Session->CareerPrevStageIndex = 0;
    profile->Session->CareerRaceCompleted = true;
    career.SetCurrentStage((*career.UncompletedStages())[0]);
    career.UncompletedStages()->RemoveAt(0);
    career.SetCurrentStageNr(1);
    career.SetCurrentRaceNr(0);
    Ui().LoadScene<CareerScreen>(SceneName::Lobby,
                                 {{&Ui(), [this, &left](CareerScreen* screen) {
                                     screen->OpenRaceListAfterRace({{&Ui(), [&left] { ++left; }}});
                                   }}});
    CareerScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<CareerScreen>();
      return screen && screen->Shown() && !screen->RaceTiles().empty();
    }));
    return screen;
  }

  // Opens the career from the lobby with race `due` of the first stage due, and that stage's
  // races by Return on its tile; gives the race list's window and the due race's rectangle and
  // whether the ring stands on the due race.
  void OpenTheDueStageByKeys(int due, ui::Rect& view, ui::Rect& at, std::string& ringed) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    ASSERT_TRUE(Ui().InputModule()->KeysInUse());
    DependencyInjector::Resolve<Settings>()->Profile()->Career->SetCurrentRaceNr(due);
    auto* screen = Ui().Open<CareerScreen>();
    ASSERT_TRUE(Until([&] {
      return screen && screen->Shown() && !screen->StageTiles().empty() && Ui().IsInputEnabled();
    }));
    Frames(30);
    CanvasInputModule* input = Ui().InputModule();
    ASSERT_NE(input->Selected(), nullptr);
    ASSERT_EQ(input->Selected()->Name(), "Element-Career-StageTile-0");
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    CareerScreenSkeleton* skeleton = screen->Skeleton();
    ASSERT_TRUE(Until([&] { return skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }));
    Frames(60);
    ASSERT_GT(screen->RaceTiles().size(), static_cast<size_t>(due));
    CareerRaceTile* tile = screen->RaceTiles()[static_cast<size_t>(due)].get();
    SceneObject* s = input->Selected();
    ringed = s && s->Parent() && s->Parent()->Name() == tile->GameObject()->Name()
                 ? "the due race"
                 : (s && s->Parent() ? s->Parent()->Name() : std::string("none"));
    Ui().Canvas()->Rebuild();
    view = skeleton->RaceList->GetComponent<UiRect>()->WorldRect();
    at = tile->GameObject()->GetComponent<UiRect>()->WorldRect();
  }
};

// After a race, once the race list has come in, the goods due at the career's races open.
TEST_F(CareerScreenTest, AfterARaceTheCareersDueGoodsOpenOverTheRaceList) {
  auto goods = New<wire::PurchaseGoods>();
  auto good = New<wire::PurchaseGood>();
  good->SetId("pack");
  goods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  goods->Goods()->Add(good);
  auto popup = New<wire::GoodPopup>();
  popup->SetGoodId("pack");
  popup->SetConditions(New<wire::GoodPopupConditions>());
  popup->Conditions()->SetActive(true);
  popup->Conditions()->SetShowTimesTotal(3);
  auto place = New<wire::GoodPopPlaceConfig>();
  place->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
  place->Popups()->Add(popup);
  goods->SetPopPlaces(New<wire::GoodPopPlacesConfig>());
  goods->PopPlaces()->SetPlaces(
      New<Map<wire::GoodPopupPlacement, Ptr<wire::GoodPopPlaceConfig>>>());
  goods->PopPlaces()->Places()->Set(wire::GoodPopupPlacement::CAREER_RACES, place);
  DependencyInjector::Resolve<ShopScrollManager>()->UpdateGoods(goods);
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(Until([&] { return career->showingRacesAnimationEnded; }));
  BundleOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(offer->PurchaseGood()->Id(), "pack");
  EXPECT_EQ(offer->placement, wire::GoodPopupPlacement::CAREER_RACES);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<BundleOfferScreen>() && career->Shown(); }));
  EXPECT_EQ(left, 0);
}

TEST_F(CareerScreenTest, ABackPressWhileTheWonRaceTicksOverReturnsToTheStageList) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(career->Skeleton()->IsRacesListOpened());
  ASSERT_FALSE(Ui().IsInputEnabled());  // the race list's animation holds the input
  Escape();
  ASSERT_TRUE(Until([&] { return !career->Skeleton()->IsRacesListOpened(); }));
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  // One press, one step back: the screen stays at its stage list.
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Ui().GetScreen<CareerScreen>(), career);
  Escape();
  Frames(3);
  EXPECT_EQ(left, 1);
}

TEST_F(CareerScreenTest, TheParkedStageTileKeepsTheMarginAndNoRaceCardPassesUnderIt) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  CareerScreenSkeleton* skeleton = career->Skeleton();
  const ui::Rect tile = skeleton->StagePlaceholderTargetPos->WorldRect();
  const ui::Rect list = skeleton->RaceList->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect first =
      career->RaceTiles().front()->GameObject()->GetComponent<UiRect>()->WorldRect();
  // A card leaning 12 degrees reaches past its box by half its height times tan 12 each side.
  auto overhang = [](const ui::Rect& r) { return r.Height() * std::tan(glm::radians(12.0f)) / 2; };
  EXPECT_GE(tile.x0 - overhang(tile), 48.0f);
  // The race list's clip starts right of the tile's top corner, and its first card's bottom
  // corner is inside the clip.
  EXPECT_GE(list.x0, tile.x1 + overhang(tile));
  EXPECT_GE(first.x0 - overhang(first), list.x0);
}

TEST_F(CareerScreenTest, ABackPressOnceTheInputIsFreeIsHandledOnce) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !career->Skeleton()->IsRacesListOpened(); }));
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(left, 0);
}

}  // namespace

namespace {

// Along the race cards the arrows go from card to card; up and down keep the card chosen
// rather than jumping to the top bar's shop button far to the side.
TEST_F(CareerScreenTest, ArrowsOnTheRaceCardsStayOnThem) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  auto tile = [&] {
    SceneObject* s = input->Selected();
    return s && s->Parent() ? s->Parent()->Name() : std::string("none");
  };
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  const std::string third = tile();
  ASSERT_EQ(third.rfind("Element-Career-RaceTile", 0), 0u) << third;
  for (auto [scan, key] : {std::pair{SDL_SCANCODE_UP, SDLK_UP}, {SDL_SCANCODE_DOWN, SDLK_DOWN}}) {
    Tap(scan, key);
    Frames(20);
    EXPECT_EQ(tile(), third) << SDL_GetKeyName(key);
  }
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(20);
  EXPECT_NE(tile(), third);
  EXPECT_EQ(tile().rfind("Element-Career-RaceTile", 0), 0u) << tile();
}

// A stage still ahead opened by the keys has no race due: the keys stand on its first race and
// the arrows walk its races, rather than falling to the top bar.
TEST_F(CareerScreenTest, TheKeysWalkTheRacesOfAStageAhead) {
  auto* career = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return career && career->Shown() && !career->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  const int32_t current =
      DependencyInjector::Resolve<Settings>()->Profile()->Career->CurrentStageNr();
  ASSERT_GT(career->StageTiles().size(), static_cast<size_t>(current + 1));
  career->StageTiles()[static_cast<size_t>(current + 1)]->button->Press();
  ASSERT_TRUE(Until([&] { return !career->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  auto tile = [&] {
    SceneObject* s = input->Selected();
    return s && s->Parent() ? s->Parent()->Name() : std::string("none");
  };
  EXPECT_EQ(tile(), Format("Element-Career-RaceTile-{0}-0", current + 1));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  EXPECT_EQ(tile(), Format("Element-Career-RaceTile-{0}-1", current + 1));
}

// Each race card names the rank of the rival its race brings, as the race's result then shows
// it: the later races' rivals are stronger, not all of rank 0.
TEST_F(CareerScreenTest, EachRaceCardShowsTheRankOfTheRivalItsRaceBrings) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto requests = DependencyInjector::Resolve<LobbyRequestsManager>();
  const int32_t current = profile->Career->CurrentRaceNr();
  int32_t strongest = 0;
  for (int32_t race : {0, 3, 6}) {
    ASSERT_LT(static_cast<size_t>(race), career->RaceTiles().size());
    profile->Career->SetCurrentRaceNr(race);
    int32_t rank = -1;
    requests->StartRaceCareer(
        0,
        {{&Ui(),
          [&rank](Ptr<wire::CareerRaceStartResponse> answer) {
            rank = answer->State()->OpponentGame()->OpponentCar()->PotentialRank();
          }}},
        {});
    strongest = std::max(strongest, rank);
    CareerRaceTile* tile = career->RaceTiles()[static_cast<size_t>(race)].get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->opponentRankLabel->Text(),
              std::string(UiFormat::CPR_ICON_SDF) + std::to_string(rank))
        << race;
  }
  profile->Career->SetCurrentRaceNr(current);
  EXPECT_GT(strongest, 0);
}

}  // namespace

// After the race that closed a stage the input is free while the won race ticks over. A player
// who goes back meanwhile is not sent back a second time by the stage's end, and the end is
// still told once.
TEST_F(CareerScreenTest, LeavingAFinishedStagesRacesBeforeItsEndSendsNobodyBackTwice) {
  int left = 0;
  CareerScreen* screen = OpenAfterClosingTheFirstStage(left);
  ASSERT_NE(screen, nullptr);
  CareerScreenSkeleton* skeleton = screen->Skeleton();
  int hides = 0, ends = 0;
  skeleton->HidingRaceListStarted += {skeleton, [&hides] { ++hides; }};
  skeleton->OnStageCompleteAnimated += {skeleton, [&ends] { ++ends; }};
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  ASSERT_TRUE(skeleton->IsRacesListOpened());
  Escape();
  ASSERT_TRUE(Until([&] { return !skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }));
  Frames(180);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(skeleton->IsRacesListOpened());
  EXPECT_EQ(left, 0);
}

// Once the closed stage's races have folded back into the stage list, the keys stand on the
// stage now due: the Return that follows opens its races, where on the finished stage it did
// nothing.
TEST_F(CareerScreenTest, AfterAStageEndReturnOpensTheRacesOfTheStageNowDue) {
  int left = 0;
  CareerScreen* screen = OpenAfterClosingTheFirstStage(left);
  ASSERT_NE(screen, nullptr);
  CareerScreenSkeleton* skeleton = screen->Skeleton();
  int ends = 0;
  skeleton->OnStageCompleteAnimated += {skeleton, [&ends] { ++ends; }};
  ASSERT_TRUE(Until([&] { return ends == 1 && Ui().IsInputEnabled(); }));
  ASSERT_FALSE(skeleton->IsRacesListOpened());
  Frames(10);
  SceneObject* ringed = Ui().InputModule()->Selected();
  ASSERT_NE(ringed, nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }))
      << "Return on " << ringed->Name() << " opened no race list";
  ASSERT_FALSE(screen->RaceTiles().empty());
  EXPECT_EQ(screen->RaceTiles().front()->GameObject()->Name(), "Element-Career-RaceTile-1-0");
  Escape();
  ASSERT_TRUE(Until([&] { return !skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }));
  Frames(20);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Ui().ActiveScreen(), screen);
}

// Once the race list has scrolled, a card leaving its window on the left fades out towards the
// window's edge instead of being cut upright there; the fade stays clear of the cards' tops and
// bottoms, so a card fully in the window is drawn whole.
TEST_F(CareerScreenTest, ACardLeavingTheRaceListFadesOutAtItsEdge) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  CareerScreenSkeleton* skeleton = career->Skeleton();
  SceneObject* listObject = skeleton->RaceList->GameObject();
  UiRect* list = listObject->GetComponent<UiRect>();
  auto* scroll = listObject->GetComponent<UiScrollRect>();
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(scroll->content.get(), nullptr);
  UiRect* first = career->RaceTiles().front()->GameObject()->GetComponent<UiRect>();
  Frames(2);
  // Park the list with its first card's middle on the window's left edge.
  scroll->StopMovement();
  scroll->MoveRelative({list->ClipRect().x0 - first->WorldRect().Center().x, 0});
  scroll->SetEnabled(false);
  Frames(2);
  UiCanvas* canvas = Ui().Canvas();
  canvas->Rebuild();
  const ui::Rect clip = list->ClipRect();
  const ui::Rect card = first->WorldRect();
  ASSERT_LT(card.x0, clip.x0);
  ASSERT_GT(card.x1, clip.x0);
  const float scale = canvas->Scale();
  for (const auto& tile : career->RaceTiles()) {
    const ui::Rect r = tile->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(r.y0 - clip.y0, list->clip_softness) << tile->GameObject()->Name();
    EXPECT_GE(clip.y1 - r.y1, list->clip_softness) << tile->GameObject()->Name();
  }

  // The same columns drawn three ways: as the screen draws them, cut hard at the list's edge,
  // and with no cards at all.
  const ui::Image drawn = Render();
  const float softness = list->clip_softness;
  list->clip_softness = 0;
  list->MarkLayoutDirty();
  const ui::Image cut = Render();
  list->clip_softness = softness;
  list->MarkLayoutDirty();
  scroll->content->SetAlpha(0);
  const ui::Image bare = Render();
  scroll->content->SetAlpha(1);
  // How far the cards change a column of pixels of `image` from what lies under them.
  auto change = [&](const ui::Image& image, float x) {
    const int px = static_cast<int>(x * scale);
    long sum = 0;
    for (int py = static_cast<int>(card.y0 * scale); py < static_cast<int>(card.y1 * scale); ++py) {
      const uint32_t a = image.At(px, py), b = bare.At(px, py);
      for (int shift = 8; shift < 32; shift += 8) {
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      }
    }
    return sum;
  };
  const float edge = clip.x0 + 1 / scale;
  ASSERT_GT(change(cut, edge), 0);
  EXPECT_LT(change(drawn, edge) * 4, change(cut, edge)) << "the card is cut upright at the edge";
  // Past the fade the card is drawn whole.
  const float past = clip.x0 + softness + 2 / scale;
  EXPECT_EQ(change(drawn, past), change(cut, past));
}

// The stage tile parked beside the race list shows its picture, the licences the stage pays and
// its reward each whole: the picture shrinks above the reward column instead of running under it.
TEST_F(CareerScreenTest, TheParkedStageTileShowsItsPictureLicenceAndRewardApart) {
  int left = 0;
  CareerScreen* career = OpenAfterWonRace(left);
  ASSERT_NE(career, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(2);
  SceneObject* header = career->Skeleton()->Header();
  ASSERT_NE(header, nullptr);
  Ui().Canvas()->Rebuild();
  auto rect = [&](const char* path) {
    SceneObject* o = header->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->ActiveInHierarchy() ? o->GetComponent<UiRect>()->WorldRect() : ui::Rect{};
  };
  const ui::Rect tile = header->GetComponent<UiRect>()->WorldRect();
  const ui::Rect picture = rect("Picture");
  const ui::Rect reward = rect("Reward");
  const ui::Rect licence = rect("Reward/License");
  const ui::Rect car = rect("Reward/PrizeCar");
  ASSERT_FALSE(licence.Empty()) << "the first stage licenses a class";
  EXPECT_GE(picture.y0, tile.y0);
  EXPECT_GE(picture.Height(), reward.Height()) << "the picture still reads";
  EXPECT_LE(picture.y1, licence.y0);
  EXPECT_LE(licence.y1, reward.y0);
  if (!car.Empty()) EXPECT_LE(picture.y1, car.y0);
  EXPECT_LE(reward.y1, tile.y1);
  // The picture keeps the tile's middle.
  EXPECT_NEAR(picture.Center().x, tile.Center().x, 1.0f);
}

// A finished career has no stage due: the keys stand on its first stage, where the list stands,
// and the arrows walk the finished stages, rather than ringing the whole list and going nowhere.
TEST_F(CareerScreenTest, TheKeysWalkTheStagesOfAFinishedCareer) {
  auto& career = *DependencyInjector::Resolve<Settings>()->Profile()->Career;
  auto& ahead = *career.UncompletedStages();
  ASSERT_GT(ahead.Count(), 0);
  career.SetCurrentStage(ahead[static_cast<size_t>(ahead.Count() - 1)]);
  while (ahead.Count() > 0) ahead.RemoveAt(0);
  career.SetCurrentStageNr(career.StagesCount());
  career.SetCurrentRaceNr(0);
  auto* screen = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return screen && screen->Shown() && !screen->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  auto ringed = [&] {
    SceneObject* s = input->Selected();
    return s ? s->Name() : std::string("none");
  };
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  EXPECT_EQ(ringed(), "Element-Career-StageTile-1");
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(20);
  EXPECT_EQ(ringed(), "Element-Career-StageTile-0");
  // Return on a finished stage opens nothing, and back still leads out.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(60);
  EXPECT_FALSE(screen->Skeleton()->IsRacesListOpened());
}

// Played by keys, the race that closed a stage opens its races on that stage's boss race, which
// keeps the ring while it ticks over: the list stays on it until it folds back, rather than
// running back to the first race and ticking the boss off out of sight.
TEST_F(CareerScreenTest, ByKeysTheBossRaceThatClosedAStageTicksOverInSight) {
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  int left = 0;
  CareerScreen* screen = OpenAfterClosingTheFirstStage(left);
  ASSERT_NE(screen, nullptr);
  CareerScreenSkeleton* skeleton = screen->Skeleton();
  CareerRaceTile* boss = screen->RaceTiles().back().get();
  ASSERT_NE(boss, nullptr);
  const std::string bossName = boss->GameObject()->Name();
  std::string ringed;
  ui::Rect view, tile;
  bool seen = false;
  skeleton->HidingRaceListStarted +=
      {skeleton, [&] {
         seen = true;
         Ui().Canvas()->Rebuild();
         SceneObject* s = Ui().InputModule()->Selected();
         ringed = s && s->Parent() ? s->Parent()->Name() : "none";
         view = skeleton->RaceList->GetComponent<UiRect>()->WorldRect();
         tile = boss->GameObject()->GetComponent<UiRect>()->WorldRect();
       }};
  ASSERT_TRUE(Until([&] { return seen; }));
  EXPECT_EQ(ringed, bossName);
  // The last race cannot reach the middle of the list; it stands whole inside it.
  EXPECT_GE(tile.x0, view.x0) << "the boss race stood left of the list";
  EXPECT_LE(tile.x1, view.x1) << "the boss race stood right of the list";
}

// Played by keys, a race won further down the stage opens the list on the race just won, which
// ticks over there before the list moves on to the race now due, rather than the list running
// ahead to the due race and ticking the won one at its edge.
TEST_F(CareerScreenTest, ByKeysTheWonRaceTicksOverInTheMiddleBeforeTheListMovesOn) {
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->Career->SetCurrentRaceNr(6);
  profile->Session->CareerPrevStageIndex = 0;
  profile->Session->CareerRaceCompleted = true;
  Ui().LoadScene<CareerScreen>(
      SceneName::Lobby, {{&Ui(), [](CareerScreen* screen) { screen->OpenRaceListAfterRace({}); }}});
  CareerScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<CareerScreen>();
    return screen && screen->Shown() && screen->RaceTiles().size() > 6;
  }));
  CareerScreenSkeleton* skeleton = screen->Skeleton();
  CareerRaceTile* won = screen->RaceTiles()[5].get();
  CareerRaceTile* due = screen->RaceTiles()[6].get();
  // How far a tile stands from the list's middle, in canvas units.
  auto offCentre = [&](CareerRaceTile* tile) {
    Ui().Canvas()->Rebuild();
    const ui::Rect view = skeleton->RaceList->GetComponent<UiRect>()->WorldRect();
    return std::abs(tile->GameObject()->GetComponent<UiRect>()->WorldRect().Center().x -
                    view.Center().x);
  };
  Planimator* wonLook = won->TileSkeleton()->planimator.get();
  ASSERT_NE(wonLook, nullptr);
  float whileTicking = -1;
  ASSERT_TRUE(Until([&] {
    if (whileTicking < 0 && wonLook->Playing()) whileTicking = offCentre(won);
    return whileTicking >= 0;
  }));
  EXPECT_LT(whileTicking, 40.0f) << "the won race ticked over away from the list's middle";
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_LT(offCentre(due), 40.0f) << "the list did not move on to the race now due";
  SceneObject* ringed = Ui().InputModule()->Selected();
  ASSERT_NE(ringed, nullptr);
  EXPECT_EQ(ringed->Parent()->Name(), due->GameObject()->Name());
}

// A won race keeps the tick it got as it was won: opened again later, every race won before the
// due one shows it, and the due race and those ahead show none.
TEST_F(CareerScreenTest, RacesWonEarlierKeepTheirTickWhenTheListOpensAgain) {
  ui::Rect view, at;
  std::string ringed;
  OpenTheDueStageByKeys(2, view, at, ringed);
  CareerScreen* screen = Ui().GetScreen<CareerScreen>();
  ASSERT_NE(screen, nullptr);
  const auto& tiles = screen->RaceTiles();
  ASSERT_GT(tiles.size(), static_cast<size_t>(3));
  for (size_t r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    SceneObject* tick = tiles[r]->GameObject()->Find("RaceContent/Tick");
    ASSERT_NE(tick, nullptr);
    auto* group = tick->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha(), r < 2 ? 1.0f : 0.0f);
  }
}

namespace {

// The list's first tile stands in from the view's left edge, and its last from the right edge,
// by its margin at most: never by half a tile or more of empty list.
void ExpectNoGapAtTheEnds(UiScrollRect* list, const char* what) {
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  ASSERT_NE(root, nullptr);
  std::vector<SceneObject*> tiles;
  for (const Ptr<SceneObject>& c : root->Children())
    if (c->ActiveSelf()) tiles.push_back(c.get());
  ASSERT_FALSE(tiles.empty());
  const ui::Rect view = list->GetComponent<UiRect>()->WorldRect();
  const ui::Rect first = tiles.front()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect last = tiles.back()->GetComponent<UiRect>()->WorldRect();
  if (first.x0 >= view.x0)
    EXPECT_LT(first.x0 - view.x0, first.Size().x / 2)
        << what << ": an empty stretch before the first tile";
  if (last.x1 <= view.x1)
    EXPECT_LT(view.x1 - last.x1, last.Size().x / 2)
        << what << ": an empty stretch after the last tile";
}

}  // namespace

// Opened by keys from the stage list, the stage now due opens its races on the race due: the
// ring stands on it, in the middle of the list where the list reaches that far, not on the first
// race with the due one out of sight. The first race and the boss race stand at the list's ends,
// with no empty stretch beside them.
class CareerScreenDueRaceTest : public CareerScreenTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(CareerScreenDueRaceTest, ByKeysTheDueStageOpensOnItsDueRace) {
  ui::Rect view, at;
  std::string ringed;
  OpenTheDueStageByKeys(GetParam(), view, at, ringed);
  EXPECT_EQ(ringed, "the due race");
  EXPECT_GE(at.x0, view.x0) << "the due race stands cut at the list's left";
  EXPECT_LE(at.x1, view.x1) << "the due race stands cut at the list's right";
  if (GetParam() == 0 || GetParam() == 9) {
    CareerScreen* screen = Ui().GetScreen<CareerScreen>();
    ASSERT_NE(screen, nullptr);
    ExpectNoGapAtTheEnds(screen->Skeleton()->RaceList.get(), "the race list");
  } else {
    EXPECT_LT(std::abs(at.Center().x - view.Center().x), 40.0f)
        << "the due race stood away from the list's middle";
  }
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleAndBoss, CareerScreenDueRaceTest,
                         ::testing::Values(0, 1, 5, 9));

// The career opens its stage list on the stage due, with the keys on it, brought towards the
// list's middle as far as the list goes: the first stage stands at the list's start and the last
// at its end, with no empty stretch wider than the list's own margin before or after them. With
// the stage open, its races start beside the parked stage tile in the same way.
class CareerScreenDueStageTest : public CareerScreenTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(CareerScreenDueStageTest, TheStageListOpensOnTheDueStageWithNoGapAtItsEnds) {
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  auto& career = *DependencyInjector::Resolve<Settings>()->Profile()->Career;
  auto& ahead = *career.UncompletedStages();
  const int due = GetParam() < 0 ? career.StagesCount() - 1 : GetParam();
  ASSERT_GT(due, -1);
  ASSERT_GE(ahead.Count(), due);
  for (int s = 0; s < due; ++s) {
    career.SetCurrentStage(ahead[0]);
    ahead.RemoveAt(0);
  }
  career.SetCurrentStageNr(due);
  career.SetCurrentRaceNr(0);
  auto* screen = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return screen && screen->Shown() && !screen->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  Frames(30);
  const std::string name = "Element-Career-StageTile-" + std::to_string(due);
  SceneObject* ringed = Ui().InputModule()->Selected();
  ASSERT_NE(ringed, nullptr);
  EXPECT_EQ(ringed->Name(), name);
  Ui().Canvas()->Rebuild();
  CareerScreenSkeleton* skeleton = screen->Skeleton();
  const ui::Rect view = skeleton->StageList->GetComponent<UiRect>()->WorldRect();
  SceneObject* tile = CareerScreenSkeleton::ContentRoot(skeleton->StageList.get())->Find(name);
  ASSERT_NE(tile, nullptr);
  const ui::Rect at = tile->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(at.x0, view.x0) << "the due stage stands cut at the list's left";
  EXPECT_LE(at.x1, view.x1) << "the due stage stands cut at the list's right";
  ExpectNoGapAtTheEnds(skeleton->StageList.get(), "the stage list");
  if (due != 0) return;
  // The first stage opened by keys: race 01 starts beside the parked stage tile.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }));
  Frames(30);
  Ui().Canvas()->Rebuild();
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/career_first_stage_open.png");
  ExpectNoGapAtTheEnds(skeleton->RaceList.get(), "the race list");
}

// -1: the last stage.
INSTANTIATE_TEST_SUITE_P(FirstSecondAndLast, CareerScreenDueStageTest, ::testing::Values(0, 1, -1));

// The boss race ends every stage's race list, however many lists the player opened before: by
// keys, a look at the stage ahead and back, then the stage now due opens on its boss race due.
TEST_F(CareerScreenTest, TheBossRaceEndsTheRaceListOpenedAfterAnother) {
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  DependencyInjector::Resolve<Settings>()->Profile()->Career->SetCurrentRaceNr(9);
  auto* screen = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return screen && screen->Shown() && !screen->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  Frames(30);
  CareerScreenSkeleton* skeleton = screen->Skeleton();
  auto open = [&](SDL_Scancode scan, SDL_Keycode key) {
    Tap(scan, key);
    Frames(20);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    return Until([&] { return skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); });
  };
  ASSERT_TRUE(open(SDL_SCANCODE_RIGHT, SDLK_RIGHT));
  ASSERT_FALSE(screen->RaceTiles().empty());
  EXPECT_EQ(screen->RaceTiles().back()->GameObject()->Name(), "Element-Career-RaceTile-1-9");
  Escape();
  ASSERT_TRUE(Until([&] { return !skeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }));
  Frames(20);
  ASSERT_TRUE(open(SDL_SCANCODE_LEFT, SDLK_LEFT));
  Frames(60);
  ASSERT_EQ(screen->RaceTiles().size(), 10u);
  CareerRaceTile* boss = screen->RaceTiles().back().get();
  EXPECT_EQ(boss->GameObject()->Name(), "Element-Career-RaceTile-0-9");
  EXPECT_TRUE(boss->GameObject()->ActiveInHierarchy());
  SceneObject* ringed = Ui().InputModule()->Selected();
  EXPECT_EQ(ringed && ringed->Parent() ? ringed->Parent()->Name() : std::string("none"),
            boss->GameObject()->Name());
}
