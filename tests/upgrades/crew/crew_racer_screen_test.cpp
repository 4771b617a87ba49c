// The crew racer as the offline player meets it from the lobby's crew panel: the two works with
// their durations and chances, the car the racer takes, sending the racer off, the count down,
// the claim when the work is over and the rest that follows, by mouse and by keys.
#include "upgrades/crew/crew_racer_screen.h"
#include "cars/tiles/car_tiles.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/ui_picture.h"

#include "../../career/offline_lobby_fixture.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "teams/teams_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/drawn_glyphs.h"
#include "ui/sentence_case.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/crew_racer_tile.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SyncResponse.h"
#include "wire/TeamBonus.h"
#include "wire/TutorialType.h"
#include "wire/network_common_constants.h"

namespace {

using Tile = CrewRacerTile;
using wire::CrewRacerWorkType;

class CrewRacerScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // The racer takes a car the player is not driving: the offline garage gets two more.
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    for (int i = 0; i < 2; ++i)
      ThePlayer()->PlayerCars->Add(
          DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>()));
  }
  Ptr<Settings> TheSettings() { return DependencyInjector::Resolve<Settings>(); }
  Ptr<Profile> ThePlayer() { return TheSettings()->Profile(); }
  wire::CrewMember& Racer() {
    return *ThePlayer()->Thrift()->Crew()->At(wire::CrewSpeciality::RACER);
  }
  Ptr<wire::CrewRacerWorkConfig> WorkConfig(CrewRacerWorkType type) {
    return TheSettings()->Config()->GetThriftData()->RacerConfig()->WorksConfig()->At(type);
  }
  SceneObject* LobbyObject(const char* name) {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby ? lobby->GameObject()->FindDeep(name) : nullptr;
  }
  CrewRacerScreen* UntilRacerScreen() {
    CrewRacerScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<CrewRacerScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  // The racer screen as the lobby's racer button opens it.
  CrewRacerScreen* OpenFromLobby() {
    SceneObject* button = LobbyObject("Racer");
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    Press(button);
    return UntilRacerScreen();
  }
  // Sends the racer out on one work for ten minutes from the lobby's racer screen, then chooses
  // the other work's tile.
  CrewRacerScreen* SendOneWorkThenChooseTheOther(CrewRacerWorkType sent) {
    const bool first = sent == CrewRacerWorkType::RACE_ONE;
    WorkConfig(sent)->SetWorkTimeInSeconds(600);
    CrewRacerScreen* screen = OpenFromLobby();
    if (!screen) return nullptr;
    Press(Find(screen, first ? "EventContent/Event3h" : "EventContent/Event8h"));
    Frames(3);
    Press(Find(screen, "LowMenu/AdditionalBtns/Button_START"));
    Frames(6);
    Press(Find(screen, first ? "EventContent/Event8h" : "EventContent/Event3h"));
    Frames(3);
    return screen;
  }
  std::string TextOf(SceneObject* o) {
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("(no label)");
  }
  SceneObject* Find(ScreenController* s, const std::string& path) {
    return s ? s->GameObject()->Find(path) : nullptr;
  }
  static bool Visible(SceneObject* o) { return o && o->ActiveInHierarchy(); }
  static bool OnScreen(ScreenController* s, SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == s->GameObject()) return true;
    return false;
  }
  // A press right after another is taken for a double tap and dropped: wait a moment first.
  void Press(SceneObject* o) {
    Frames(20);
    Click(o);
    Frames(3);
  }
};

TEST_F(CrewRacerScreenTest, TheRacerButtonOpensBothWorksWithTheirTimesAndChancesAndACar) {
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Tile* one = screen->raceOneTile.get();
  Tile* two = screen->raceTwoTile.get();
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->WorkType(), CrewRacerWorkType::RACE_ONE);
  EXPECT_EQ(two->WorkType(), CrewRacerWorkType::RACE_TWO);
  EXPECT_EQ(one->State(), Tile::WorkState::AVAILABLE);
  // The durations the configuration gives, and, without any bonus, its box chance.
  EXPECT_EQ(one->WorkDurationSeconds(),
            WorkConfig(CrewRacerWorkType::RACE_ONE)->WorkTimeInSeconds());
  EXPECT_FALSE(TextOf(Find(screen, "EventContent/Event3h/Duration/Value")).empty());
  // Both works name their races, the chosen one and the other.
  EXPECT_FALSE(TextOf(Find(screen, "EventContent/Event3h/Label-Name")).empty());
  EXPECT_FALSE(TextOf(Find(screen, "EventContent/Event8h/Label-Name")).empty());
  EXPECT_NE(TextOf(Find(screen, "EventContent/Event8h/Label-Name")),
            TextOf(Find(screen, "EventContent/Event3h/Label-Name")));
  // The offline player owns several cars: the racer takes one that is not the current car.
  ASSERT_GT(screen->PlayerCars().size(), 1u);
  ASSERT_TRUE(screen->SelectedCar());
  EXPECT_NE(screen->SelectedCar()->Id(), ThePlayer()->PlayerCars->CurrentCar()->Id());
  EXPECT_EQ(TextOf(Find(screen, "Car/Info/CarName/Text-CarModel")),
            screen->SelectedCar()->ModelName());
  // Its maker, though the catalogue names it by number alone, and its picture.
  const Ptr<Cars::Car>& stock = screen->SelectedCar()->StockCar();
  ASSERT_TRUE(stock);
  EXPECT_FALSE(CarInfoView::BrandText(*stock).empty());
  EXPECT_EQ(TextOf(Find(screen, "Car/Info/CarName/Text-CarBrand")), CarInfoView::BrandText(*stock));
  const Ptr<Texture2D> picture =
      DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(screen->SelectedCar());
  ASSERT_TRUE(picture && !picture->name.empty());
  UiPicture* shown = Find(screen, "Car/Info/Icon-Car")->GetComponent<UiPicture>();
  EXPECT_EQ(shown->Picture(), UiPictureAtlas::RuntimeName(picture->name));
  EXPECT_TRUE(Visible(Find(screen, "LowMenu/AdditionalBtns/Button_START")));
  EXPECT_FALSE(Visible(Find(screen, "LowMenu/AdditionalBtns/Button_Finish")));
  EXPECT_FALSE(ThePlayer()->CrossSessionData->CrewMemberRacerReadyMark());
  // The car's class and league rating come from the main atlas, a work's background from its
  // own pictures.
  EXPECT_NE(screen->carClassIcon->Picture().find("Class_"), std::string::npos);
  EXPECT_NE(screen->carRatingIcon->Picture().find("League_"), std::string::npos);
  EXPECT_EQ(one->bgImage->Picture().rfind("RacerWorkBgs/", 0), 0u);
  // Every prize chance's caption reads whole.
  Ui().Canvas()->Rebuild();
  for (const char* prize : {"Money-1", "chest-wood", "chest-star"}) {
    UiText* caption =
        Find(screen, std::string("Prizes/") + prize + "/Caption")->GetComponent<UiText>();
    EXPECT_FALSE(caption->Mesh().truncated) << caption->Text();
  }
  Click(two->GameObject());
  EXPECT_TRUE(
      Until([&] { return !TextOf(Find(screen, "EventContent/Event8h/Label-Name")).empty(); }));
}

TEST_F(CrewRacerScreenTest, PrizeChancesFollowTheCarBonus) {
  // With the bonus b and the box probability p: funds (1-b)(100-p), box (1-b)(100-funds)
  // and the next-level box the rest, each cut to a whole number.
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Tile* one = screen->raceOneTile.get();
  struct Case {
    int32_t favouriteBonus, box, funds, boxOut, next;
  } cases[] = {{0, 30, 70, 30, 0}, {20, 30, 56, 35, 9}, {10, 50, 45, 49, 6}};
  for (const Case& c : cases) {
    auto config = WorkConfig(CrewRacerWorkType::RACE_ONE);
    config->SetPrizeboxProbability(c.box);
    config->SetFavoriteClassBonusPercent(c.favouriteBonus);
    config->SetBonusPercentByCarRating(nullptr);
    // The racer favours the class of the chosen car.
    const auto& car = screen->SelectedCar();
    auto work = Racer().RacerDetails()->Works()->At(CrewRacerWorkType::RACE_ONE);
    const auto& codes = wire::network_commonConstants::CAR_CLASS_TIER_CODE();
    work->SetFavoriteClass(codes->At(car->Tier())->At(car->Class()));
    one->UpdateState();
    one->SetSelectedCar(car);
    const Tile::Chances got = one->PrizeChances();
    EXPECT_EQ(got.funds, c.funds) << c.favouriteBonus << "/" << c.box;
    EXPECT_EQ(got.box, c.boxOut) << c.favouriteBonus << "/" << c.box;
    EXPECT_EQ(got.nextLevelBox, c.next) << c.favouriteBonus << "/" << c.box;
  }
}

TEST_F(CrewRacerScreenTest, ATeamCooldownBonusShortensTheShownDuration) {
  WorkConfig(CrewRacerWorkType::RACE_ONE)->SetWorkTimeInSeconds(3600);
  auto bonus = New<wire::TeamBonus>();
  bonus->SetType(wire::TeamBonusType::CREW_COOLDOWN);
  bonus->SetPercent(25);
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->raceOneTile->WorkDurationSeconds(), 3600);
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  teams->CurrentProfileActiveTeamBonuses = New<List<Ptr<wire::TeamBonus>>>();
  teams->CurrentProfileActiveTeamBonuses->Add(bonus);
  EXPECT_EQ(screen->raceOneTile->WorkDurationSeconds(), 2700);
}

TEST_F(CrewRacerScreenTest, SendingTheRacerCountsDownClaimsTheRewardAndRests) {
  WorkConfig(CrewRacerWorkType::RACE_ONE)->SetWorkTimeInSeconds(5);
  WorkConfig(CrewRacerWorkType::RACE_ONE)->SetCooldownInSeconds(60);
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Tile* one = screen->raceOneTile.get();
  Press(Find(screen, "EventContent/Event3h"));
  Frames(3);
  ASSERT_EQ(screen->SelectedTile(), one);
  const int64_t car = screen->SelectedCar()->Id();
  const int32_t funds = ThePlayer()->Funds();
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_START"));
  Frames(3);
  Frames(3);
  EXPECT_EQ(one->State(), Tile::WorkState::IN_RACE);
  EXPECT_EQ(DependencyInjector::Resolve<CrewManager>()->CrewRacerActiveCarId(), car);
  EXPECT_FALSE(Visible(Find(screen, "LowMenu/Button_ChangeCar")));
  EXPECT_TRUE(Visible(Find(screen, "EventContent/Event3h/EventImage/UnlockAnimation/RaceContent")));
  EXPECT_FALSE(
      TextOf(Find(screen, "EventContent/Event3h/EventImage/UnlockAnimation/Label-Timer")).empty());
  EXPECT_TRUE(Visible(Find(screen, "LowMenu/AdditionalBtns/Button_Finish")));
  // Five seconds later the work is over: the reward is claimed and shown.
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<MultiRewardPopupScreen>() != nullptr; }));
  EXPECT_EQ(ThePlayer()->Funds(), funds + 1000);
  EXPECT_EQ(DependencyInjector::Resolve<CrewManager>()->CrewRacerActiveCarId(), 0);
  // The top bar's wallet follows.
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel);
  const std::string cash = Format("{0:n0}", funds + 1000);
  EXPECT_TRUE(Until([&] { return bar->fundsLabel->Text().find(cash) != std::string::npos; }))
      << bar->fundsLabel->Text() << " against " << cash;
  Frames(5);
  one->UpdateState();
  EXPECT_EQ(one->State(), Tile::WorkState::COOLDOWN);
  EXPECT_FALSE(one->tileBtn->Interactable());
  // Resting, the work's tile cannot be chosen and looks so; the other work's stays bright.
  const auto* resting = one->GameObject()->GetComponent<UiStyled>();
  const auto* other = screen->raceTwoTile->GameObject()->GetComponent<UiStyled>();
  ASSERT_TRUE(resting && other);
  EXPECT_EQ(resting->State(), "disabled");
  EXPECT_NE(other->State(), "disabled");
  EXPECT_NE(resting->GameObject()->GetComponent<UiPlate>()->fill,
            other->GameObject()->GetComponent<UiPlate>()->fill);
  EXPECT_TRUE(screen->raceTwoTile->IsSelected());
}

TEST_F(CrewRacerScreenTest, FinishingNowCostsGoldPerHourBegunAndAShortfallOpensThePopup) {
  // An hourly speed-up price of 7 gold in the price list.
  constexpr int32_t kSpeedUp = 4242;
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto hourly = New<wire::Price>();
  hourly->SetPremiumAmount(7);
  list->Items()->Set(kSpeedUp, hourly);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  TheSettings()->Update(sync);
  for (auto type : {CrewRacerWorkType::RACE_ONE, CrewRacerWorkType::RACE_TWO}) {
    WorkConfig(type)->SetSpeedUpPriceId(kSpeedUp);
    WorkConfig(type)->SetWorkTimeInSeconds(3700);
  }
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_START"));
  Frames(3);
  Tile* tile = screen->SelectedTile();
  ASSERT_EQ(tile->State(), Tile::WorkState::IN_RACE);
  // More than an hour left: two hours begun.
  EXPECT_EQ(tile->ForceFinishPremiumAmount(), 14);
  EXPECT_EQ(TextOf(Find(screen, "LowMenu/AdditionalBtns/Button_Finish/PriceInside/Sv-Price")),
            "14");
  ThePlayer()->Thrift()->SetPremiumFunds(10);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_Finish"));
  NoEnoughCurrency* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughPremiumScreen>();
    return popup && popup->Shown();
  }));
  EXPECT_EQ(popup->NotEnoughAmount(), 4);
  EXPECT_EQ(tile->State(), Tile::WorkState::IN_RACE);
  EXPECT_EQ(ThePlayer()->PremiumFunds(), 10);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>(); }));
  // With the gold at hand the work ends at once and its reward is shown.
  ThePlayer()->Thrift()->SetPremiumFunds(20);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_Finish"));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<MultiRewardPopupScreen>() != nullptr; }));
  EXPECT_EQ(ThePlayer()->PremiumFunds(), 6);
}

// An hour of speed-up that the server prices below zero makes finishing now not for sale:
// the button says so and a press ends nothing and pays out no gold.
TEST_F(CrewRacerScreenTest, FinishingNowPricedBelowZeroIsNotForSaleAndEndsNothing) {
  constexpr int32_t kSpeedUp = 4243;
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto hourly = New<wire::Price>();
  hourly->SetPremiumAmount(-7);
  list->Items()->Set(kSpeedUp, hourly);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  TheSettings()->Update(sync);
  for (auto type : {CrewRacerWorkType::RACE_ONE, CrewRacerWorkType::RACE_TWO}) {
    WorkConfig(type)->SetSpeedUpPriceId(kSpeedUp);
    WorkConfig(type)->SetWorkTimeInSeconds(3700);
  }
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_START"));
  Frames(3);
  Tile* tile = screen->SelectedTile();
  ASSERT_EQ(tile->State(), Tile::WorkState::IN_RACE);
  EXPECT_EQ(TextOf(Find(screen, "LowMenu/AdditionalBtns/Button_Finish/PriceInside/Sv-Price")),
            Localize("labelShopNotForSale"));
  ThePlayer()->Thrift()->SetPremiumFunds(10);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_Finish"));
  Frames(30);
  EXPECT_EQ(tile->State(), Tile::WorkState::IN_RACE);
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  EXPECT_EQ(ThePlayer()->PremiumFunds(), 10);
}

// Offline, finishing a work now is charged from the offline price list, and the video button
// says how much of the work it takes off and takes it off.
TEST_F(CrewRacerScreenTest, OfflineFinishingNowCostsGoldAndTheVideoTakesHalfAnHourOff) {
  for (auto type : {CrewRacerWorkType::RACE_ONE, CrewRacerWorkType::RACE_TWO})
    WorkConfig(type)->SetWorkTimeInSeconds(3700);
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_START"));
  Frames(3);
  Tile* tile = screen->SelectedTile();
  ASSERT_EQ(tile->State(), Tile::WorkState::IN_RACE);
  // Two hours begun at 10 gold each.
  EXPECT_EQ(tile->ForceFinishPremiumAmount(), 20);
  EXPECT_EQ(TextOf(Find(screen, "LowMenu/AdditionalBtns/Button_Finish/PriceInside/Sv-Price")),
            "20");
  SceneObject* video = Find(screen, "LowMenu/AdditionalBtns/Button_Video");
  ASSERT_TRUE(Visible(video));
  EXPECT_EQ(TextOf(Find(screen, "LowMenu/AdditionalBtns/Button_Video/Label")),
            DateUtils::FormatTime(1800, DateUtils::TimeFormat::TwoNumbersOnly, false));
  Press(video);
  ASSERT_TRUE(Until([&] { return tile->ForceFinishPremiumAmount() == 10; }));
  EXPECT_EQ(tile->State(), Tile::WorkState::IN_RACE);
}

TEST_F(CrewRacerScreenTest, KeysAloneOpenAndCloseTheCarRowAndSendTheRacer) {
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  const int64_t first = screen->SelectedCar()->Id();
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  // The keys start on the send button; left goes along the lower menu to the car change.
  SceneObject* change = Find(screen, "LowMenu/Button_ChangeCar");
  for (int i = 0; i < 6 && selected() != change; ++i) {
    Frames(15);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  }
  ASSERT_EQ(selected(), change);
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  ASSERT_TRUE(screen->IsCarsListShown());
  EXPECT_FALSE(Visible(Find(screen, "LowMenu")));
  // Back closes the row and leaves the car as it was.
  Frames(15);
  Escape();
  ASSERT_TRUE(Until([&] { return !screen->IsCarsListShown(); }));
  EXPECT_TRUE(Visible(Find(screen, "LowMenu")));
  EXPECT_EQ(screen->SelectedCar()->Id(), first);
  // Return on the send button sends the racer with that car.
  SceneObject* start = Find(screen, "LowMenu/AdditionalBtns/Button_START");
  for (int i = 0; i < 6 && selected() != start; ++i) {
    Frames(15);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  }
  ASSERT_EQ(selected(), start);
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(DependencyInjector::Resolve<CrewManager>()->CrewRacerActiveCarId(),
            screen->SelectedCar()->Id());
  // The send button is gone: the keys go on from the chosen work's tile, not from the finish
  // button in its place, which pays at once: a Return pressed again spends nothing, and the
  // arrows stay on the racer's screen.
  Frames(15);
  EXPECT_EQ(selected(), screen->SelectedTile()->tileBtn->GameObject())
      << (selected() ? selected()->Name() : "nothing");
  ThePlayer()->Thrift()->SetPremiumFunds(100);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  EXPECT_EQ(ThePlayer()->PremiumFunds(), 100);
  EXPECT_GT(screen->SelectedTile()->TimeLeft(), 0) << "the work was finished by a second Return";
  for (auto [code, sym] :
       {std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT}, std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT}}) {
    Frames(15);
    Tap(code, sym);
    EXPECT_TRUE(OnScreen(screen, selected())) << (selected() ? selected()->Name() : "nothing");
  }
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CrewRacerScreen>(); }));
}

// Up from the lower menu's buttons goes to the work tiles above them, never to the top bar over
// the screen, and down from a tile comes back to the lower menu.
TEST_F(CrewRacerScreenTest, UpFromTheLowerMenuGoesToTheWorkTiles) {
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  auto name = [&] { return selected() ? selected()->Name() : std::string("nothing"); };
  SceneObject* start = Find(screen, "LowMenu/AdditionalBtns/Button_START");
  SceneObject* change = Find(screen, "LowMenu/Button_ChangeCar");
  for (SceneObject* from : {start, change}) {
    SCOPED_TRACE(from->Name());
    Ui().InputModule()->SetSelected(from);
    Frames(15);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
    EXPECT_TRUE(selected() == Find(screen, "EventContent/Event3h") ||
                selected() == Find(screen, "EventContent/Event8h"))
        << (OnScreen(screen, selected()) ? "" : "off the screen: ") << name();
  }
  Ui().InputModule()->SetSelected(start);
  Frames(15);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(15);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  EXPECT_TRUE(selected() == start || selected() == change) << name();
}

TEST_F(CrewRacerScreenTest, TheArrowsWalkTheCarRowAndReturnChoosesTheCar) {
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  const int64_t first = screen->SelectedCar()->Id();
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  SceneObject* change = Find(screen, "LowMenu/Button_ChangeCar");
  for (int i = 0; i < 6 && selected() != change; ++i) {
    Frames(15);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  }
  ASSERT_EQ(selected(), change);
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return screen->IsCarsListShown(); }));
  Frames(15);
  SceneObject* before = selected();
  ASSERT_NE(before, nullptr);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(15);
  SceneObject* after = selected();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_NE(after->GetComponentInParent<CarTileBase>(), nullptr) << after->Path();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !screen->IsCarsListShown(); }));
  EXPECT_NE(screen->SelectedCar()->Id(), first);
}

TEST_F(CrewRacerScreenTest, TheCarRowMarksOnlyTheCarsWithABlownEngine) {
  auto cars = ThePlayer()->PlayerCars;
  ASSERT_GT(cars->Count(), 2);
  Ptr<PlayerCar> broken = cars->Items().back();
  broken->SetEngineBlown(true);
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "LowMenu/Button_ChangeCar"));
  ASSERT_TRUE(Until([&] { return screen->IsCarsListShown(); }));
  const auto& row = screen->PlayerCars();
  int marked = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    SceneObject* mark = Find(screen, "PlayerCars/SupportObject/Content/Element-CarTile-Racer-" +
                                         std::to_string(i) + "/Icons-Layer/BrokenCar");
    ASSERT_NE(mark, nullptr) << i;
    EXPECT_EQ(mark->ActiveSelf(), row[i]->EngineBlown()) << i;
    marked += mark->ActiveSelf();
  }
  EXPECT_EQ(marked, 1);
}

// Each tile of the car row names its car by maker and model; an offline car carries its maker as
// a brand number alone.
TEST_F(CrewRacerScreenTest, TheCarRowNamesEachCarByItsMakerAndModel) {
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "LowMenu/Button_ChangeCar"));
  ASSERT_TRUE(Until([&] { return screen->IsCarsListShown(); }));
  const auto& row = screen->PlayerCars();
  ASSERT_FALSE(row.empty());
  for (size_t i = 0; i < row.size(); ++i) {
    const std::string tile =
        "PlayerCars/SupportObject/Content/Element-CarTile-Racer-" + std::to_string(i) + "/";
    const Cars::Car& car = *row[i]->StockCar();
    ASSERT_TRUE(car.Thrift()->BrandName().empty()) << i;
    EXPECT_FALSE(CarInfoView::BrandText(car).empty()) << i;
    EXPECT_EQ(TextOf(Find(screen, tile + "Label-Brand")), CarInfoView::BrandText(car)) << i;
    EXPECT_EQ(TextOf(Find(screen, tile + "Label-Model")), car.ShortModelName()) << i;
  }
}

// The racer first takes the car the player chose for him last; never the current car, and not
// one whose engine is blown, where the next tile's car stands in.
TEST_F(CrewRacerScreenTest, TheFirstChoiceIsTheLastChosenCarUnlessItIsDrivenOrBroken) {
  const std::vector<Ptr<PlayerCar>> cars = ThePlayer()->PlayerCars->Items();
  ASSERT_GE(cars.size(), 3u);
  struct Case {
    const char* what;
    size_t current;
    std::optional<size_t> stored;
    std::optional<size_t> blown;
    size_t chosen;
  };
  const Case cases[] = {
      {"the car chosen last", 0, 2, std::nullopt, 2},
      {"the car chosen last is now driven: the first, or else the second", 0, 0, std::nullopt, 1},
      {"nothing chosen before: the first tile's car", 2, std::nullopt, std::nullopt, 0},
      {"the first tile's car is broken: the second's", 2, std::nullopt, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Ptr<PlayerCar>& car : cars) car->SetEngineBlown(false);
    if (c.blown) cars[*c.blown]->SetEngineBlown(true);
    ThePlayer()->PlayerCars->SelectCar(cars[c.current]);
    ThePlayer()->CrossSessionData->SetCrewRacerLastSelectedCarId(c.stored ? cars[*c.stored]->Id()
                                                                          : 0);
    CrewRacerScreen* screen = OpenFromLobby();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->SelectedCar(), nullptr);
    EXPECT_EQ(screen->SelectedCar()->Id(), cars[c.chosen]->Id());
    Escape();
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return !Ui().GetScreen<CrewRacerScreen>() && lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
  }
}

TEST_F(CrewRacerScreenTest, APlayerWithOneCarIsToldSoAndCannotSendTheRacer) {
  auto cars = ThePlayer()->PlayerCars;
  while (cars->Count() > 1) cars->RemoveCar(cars->Items().back()->Id());
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Visible(Find(screen, "Car/Info")));
  EXPECT_FALSE(Visible(Find(screen, "LowMenu/AdditionalBtns")));
  EXPECT_FALSE(Visible(Find(screen, "LowMenu/Button_ChangeCar")));
  EXPECT_EQ(TextOf(Find(screen, "Car/Text-WrongCar")), Localize("labelCrewRacerOneCarHint"));
}

// The crew racer's tutorial by Return alone, for a player past the lobby's earlier tutorials:
// each Return presses the framed control (the racer button, a work, the change-car button, a
// car, the send button) and the racer goes off.
TEST_F(CrewRacerScreenTest, ReturnAloneWalksTheRacersTutorial) {
  using TT = wire::TutorialType;
  wire::Bytes bits = ThePlayer()->Thrift()->CompletedTutorials();
  for (TT type : {TT::FIRST_CAREER_RACE, TT::UPGRADE_NITRO, TT::CAR_SERIES, TT::UPGRADE_CAR,
                  TT::FIRST_SWITCH_CAR, TT::RTB_EVENT}) {
    const auto bit = static_cast<size_t>(type);
    if (bits.size() <= bit / 8) bits.resize(bit / 8 + 1, 0);
    bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | (1u << (bit % 8)));
  }
  ThePlayer()->Thrift()->SetCompletedTutorials(bits);
  ThePlayer()->CompletedTutorialsValidator->InitPassedTutorialsSet(bits);
  ThePlayer()->Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return tutorials->IsTutorialActiveByType(TT::RACER); }))
      << "active: " << wire::EnumName(tutorials->CurrentTutorialType());
  int presses = 0;
  while (presses < 8 && !tutorials->IsTutorialCompleted(TT::RACER)) {
    Frames(40);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ++presses;
    Until([&] { return tutorials->IsTutorialCompleted(TT::RACER); });
  }
  EXPECT_TRUE(tutorials->IsTutorialCompleted(TT::RACER)) << presses << " presses";
  EXPECT_EQ(presses, 5);
  EXPECT_TRUE(DependencyInjector::Resolve<CrewManager>()->IsActivated());
}

}  // namespace

// A work under way covers its tile with the racing mark and the time left, below the work's
// name: the mark and the name never meet, on a common screen and on a wide one.
TEST_F(CrewRacerScreenTest, ARunningWorksRacingMarkStandsClearOfItsName) {
  WorkConfig(CrewRacerWorkType::RACE_ONE)->SetWorkTimeInSeconds(600);
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Press(Find(screen, "EventContent/Event3h"));
  Frames(3);
  Press(Find(screen, "LowMenu/AdditionalBtns/Button_START"));
  Frames(6);
  ASSERT_TRUE(Visible(Find(screen, "EventContent/Event3h/EventImage/UnlockAnimation/RaceContent")));
  for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{2340, 1080}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    Ui().Canvas()->SetScreen({size.x, size.y});
    Frames(3);
    Ui().Canvas()->Rebuild();
    SceneObject* name = Find(screen, "EventContent/Event3h/Label-Name");
    ASSERT_TRUE(name && !TextOf(name).empty());
    for (const char* above : {"Label-Name", "Favourite"}) {
      const ui::Rect top = Find(screen, std::string("EventContent/Event3h/") + above)
                               ->GetComponent<UiRect>()
                               ->WorldRect();
      for (const char* part : {"Icon", "Label"}) {
        SceneObject* o = Find(screen, std::string("EventContent/Event3h/EventImage/UnlockAnimation/"
                                                  "RaceContent/") +
                                          part);
        ASSERT_NE(o, nullptr);
        const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
        const bool meet = r.x0 < top.x1 && top.x0 < r.x1 && r.y0 < top.y1 && top.y0 < r.y1;
        EXPECT_FALSE(meet) << part << " meets " << above;
      }
    }
  }
  Ui().Canvas()->SetScreen({1280, 720});
}

// The racer screen writes its notes as sentences, not in capitals, and each work's name stands
// on its tile a small space clear of the leaning border the chosen tile wears.
TEST_F(CrewRacerScreenTest, TheWorksNamesStandOnTheirTilesAndTheNotesReadAsSentences) {
  CrewRacerScreen* screen = OpenFromLobby();
  ASSERT_NE(screen, nullptr);
  Frames(3);
  EXPECT_EQ(ui::testing::SentencesInCapitals(*screen->GameObject()), std::vector<std::string>{});
  for (const char* work : {"EventContent/Event3h", "EventContent/Event8h"}) {
    SCOPED_TRACE(work);
    SceneObject* tile = Find(screen, work);
    ASSERT_TRUE(Visible(tile));
    auto* name = Find(screen, std::string(work) + "/Label-Name")->GetComponent<UiText>();
    ASSERT_FALSE(name->Text().empty());
    // The chosen tile's frame is laid over the tile's own plate.
    auto* frame = tile->Find("Frame")->GetComponent<UiPlate>();
    auto* plate = tile->GetComponent<UiPlate>();
    EXPECT_EQ(ui::testing::GlyphCornersOff(*name, tile->GetComponent<UiRect>()->WorldRect(),
                                           plate->lean, frame->border + 8),
              0)
        << name->Text();
  }
}

// With the racer out on one work, the other work's tile says so in full instead of the send
// button, and says nothing of a car kept.
TEST_F(CrewRacerScreenTest, WhileOneWorkRunsTheOthersTileSaysSoInFull) {
  CrewRacerScreen* screen = SendOneWorkThenChooseTheOther(CrewRacerWorkType::RACE_ONE);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SelectedTile(), screen->raceTwoTile.get());
  EXPECT_FALSE(Visible(Find(screen, "LowMenu/AdditionalBtns/Button_START")));
  EXPECT_FALSE(Visible(Find(screen, "LowMenu/Text-RacerHoldTheCar")));
  SceneObject* busy = Find(screen, "LowMenu/Text-CanNotStartSecond");
  ASSERT_TRUE(Visible(busy));
  Ui().Canvas()->Rebuild();
  UiText* text = busy->GetComponent<UiText>();
  EXPECT_FALSE(text->Mesh().truncated) << text->Text();
}

// Opened by keys on a free work while the racer is out on the other, the screen has no send
// button to offer: the first arrow stands on the chosen work's tile, not on the top bar.
TEST_F(CrewRacerScreenTest, OpenedByKeysBesideARunningWorkTheFirstArrowStandsOnTheChosenWork) {
  CrewRacerScreen* screen = SendOneWorkThenChooseTheOther(CrewRacerWorkType::RACE_TWO);
  ASSERT_NE(screen, nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CrewRacerScreen>(); }));
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && Ui().IsInputEnabled();
  }));
  Frames(20);
  SceneObject* racer = LobbyObject("Racer");
  ASSERT_NE(racer, nullptr);
  Ui().InputModule()->SetSelected(racer);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  screen = UntilRacerScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->raceOneTile->IsSelected());
  ASSERT_FALSE(Visible(Find(screen, "LowMenu/AdditionalBtns/Button_START")));
  Frames(20);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  SceneObject* at = Ui().InputModule()->Selected();
  EXPECT_TRUE(OnScreen(screen, at)) << (at ? at->Path() : "nothing");
}
