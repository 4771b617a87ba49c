// The season screen as the offline player opens it from the lobby: the last finished stage, the
// running one (the qualification while it lasts) with its rules and race button, the coming
// stages, and the way back.
#include "events/league/league_tournament_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../career/offline_lobby_fixture.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "events/season_manager.h"
#include "events/tickets/event_tickets_controller.h"
#include "lobby/top_panel.h"
#include "offline/shop/offline_holiday_and_tickets.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/leaderboards/season_stage_header_controller.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/ClientResource.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/EventTicket.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Profile.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeague.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UnixTimeInterval.h"
#include "wire/codec.h"

namespace {

class LeagueTournamentScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  LeagueTournamentScreen* Open(bool drift) {
    DependencyInjector::Resolve<SeasonManager>()->OpenLeagueTournamentScreen(drift);
    LeagueTournamentScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<LeagueTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  template <class T>
  static int Count(const LeagueTournamentScreen& screen) {
    int n = 0;
    for (const auto& tile : screen.Tiles()) {
      BaseLTStageTile* t = tile.get();
      n += t && typeid(*t) == typeid(T) && t->GameObject()->ActiveInHierarchy();
    }
    return n;
  }
};

}  // namespace

TEST_F(LeagueTournamentScreenTest, TheDragTrackShowsTheLastTheRunningAndTheComingStages) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  EXPECT_EQ(Count<FinishedLTStageTile>(*screen), 1);  // only the last finished stage
  EXPECT_EQ(Count<ActiveLTStageTile>(*screen), 1);
  EXPECT_EQ(Count<NonFinishedLTStageTile>(*screen), 5);
  EXPECT_FALSE(screen->GameObject()->Find("Templates")->ActiveSelf());

  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->StageInfo(), seasons->GetActiveStage(false));
  // An unnamed stage is titled by its track's season.
  EXPECT_EQ(screen->activeStageNameLabel->text,
            active->Title().empty() ? Localize("SEASON") : active->Title());
  EXPECT_TRUE(active->distanceImage->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(active->stageRestrictions->GameObject()->ActiveInHierarchy());
  ASSERT_TRUE(active->Restrictions());
  EXPECT_TRUE(active->stageRestrictions->powerRestriction->GameObject()->ActiveSelf());
  IconRestriction& classes = *active->stageRestrictions->carClassRestriction;
  EXPECT_TRUE(classes.GameObject()->ActiveSelf());
  // One picture a class asked for, each a shown copy of the row's template beside it.
  ASSERT_EQ(classes.Items().size(), active->Restrictions()->CarClassesRequired.size());
  for (const auto& item : classes.Items()) {
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(item->Parent(), classes.picture->GameObject()->Parent());
    EXPECT_NE(item->GetComponent<UiPicture>()->Picture(), "");
  }

  auto* finished = dynamic_cast<FinishedLTStageTile*>(screen->Tiles().front().get());
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->rewardLabel->text,
            "+ª" + std::to_string(seasons->GetPrevStage(false)->CollectedSeasonPoints()));
  // The player is in a numbered group of the running stage: its standings are a button away.
  EXPECT_TRUE(screen->leaderboardButtonRoot->ActiveSelf());

  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
}

TEST_F(LeagueTournamentScreenTest, ADriftStageIsRacedForATimeNotOverADistance) {
  auto* screen = Open(true);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->IsDrift());
  EXPECT_FALSE(active->distanceImage->GameObject()->ActiveSelf());
  if (active->raceTimeGo) EXPECT_FALSE(active->raceTimeGo->ActiveSelf());
  EXPECT_EQ(active->driftRaceTime->text,
            DateUtils::FormatTime(60, DateUtils::TimeFormat::HMS, false));
  EXPECT_TRUE(active->driftRaceTime->GameObject()->ActiveInHierarchy());
  // Beside the race time the stage counts down to its end, as the drag stage's does.
  ASSERT_TRUE(active->timer);
  EXPECT_TRUE(active->timer->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(active->timer->Ticking());
  EXPECT_EQ(active->timer->EndTime(),
            static_cast<int32_t>(active->StageInfo()->ActiveInterval()->Ends()));
  EXPECT_NE(active->timer->GetLeftTime(), active->driftRaceTime->text);
  // Closing twice closes once.
  screen->CloseSeasonScreen();
  screen->CloseSeasonScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
}

// The running stage's countdown, and a drift stage's race time above it, stand clear of the race
// button, whose glow marks it when the keys are on it: a long countdown is not drawn under it.
TEST_F(LeagueTournamentScreenTest, TheRunningStagesTimesStandClearOfItsRaceButton) {
  for (bool drift : {false, true}) {
    auto* screen = Open(drift);
    ASSERT_TRUE(screen);
    ActiveLTStageTile* active = screen->ActiveTile();
    ASSERT_TRUE(active && active->raceButton && active->timer);
    const ui::Rect button = active->raceButton->GetComponent<UiRect>()->WorldRect();
    std::vector<UiText*> rows = {active->timer->GetComponent<UiText>()};
    if (drift) rows.push_back(active->driftRaceTime.get());
    for (UiText* row : rows) {
      ASSERT_TRUE(row);
      row->SetText("29D 23H 59M");
      const ui::Rect r = row->GetComponent<UiRect>()->WorldRect();
      const bool apart = r.y1 <= button.y0 || button.y1 <= r.y0 || r.x1 <= button.x0 ||
                         button.x0 >= r.x0 + row->Measure(0).x;
      EXPECT_TRUE(apart) << (drift ? "drift: " : "drag: ") << row->GameObject()->Parent()->Name()
                         << " rows " << r.y0 << ".." << r.y1 << ", button " << button.y0 << ".."
                         << button.y1;
    }
    screen->CloseSeasonScreen();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
  }
}

// The tiles lean: the bottom of each plate reaches left of its box by half its height times the
// lean. The strip clips its row at its own left edge, which must not cut the first tile's slant.
TEST_F(LeagueTournamentScreenTest, TheStripShowsTheFirstTilesSlantedEdgeWhole) {
  for (bool drift : {false, true}) {
    auto* screen = Open(drift);
    ASSERT_TRUE(screen && screen->stagesRoot && screen->tilesRoot);
    const ui::Rect strip = screen->stagesRoot->GetComponent<UiRect>()->WorldRect();
    int tiles = 0;
    for (const Ptr<SceneObject>& tile : screen->tilesRoot->Children()) {
      if (!tile->ActiveSelf()) continue;
      const UiPlate* plate = tile->GetComponent<UiPlate>();
      const ui::Rect box = tile->GetComponent<UiRect>()->WorldRect();
      ASSERT_TRUE(plate);
      const float reach = std::tan(plate->lean * 3.14159265f / 180) * box.Size().y / 2;
      EXPECT_GE(box.x0 - reach, strip.x0)
          << (drift ? "drift " : "drag ") << tile->Name() << " reaches " << box.x0 - reach
          << ", the strip starts at " << strip.x0;
      ++tiles;
    }
    EXPECT_GT(tiles, 0);
    screen->CloseSeasonScreen();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
  }
}

TEST_F(LeagueTournamentScreenTest, TheHeaderShowsTheQualificationOrThePlayersLeagueAndGroup) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  SeasonStageHeaderController* header = screen->headerController.get();
  ASSERT_TRUE(header);
  // In the qualification the player has no league yet: the badge alone.
  EXPECT_TRUE(header->leagueIconImage->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(header->leagueIconBackgroundImage->color, header->qualificationColor);
  EXPECT_FALSE(header->leagueNameRoot->ActiveSelf());
  EXPECT_FALSE(header->playerRoot->ActiveSelf());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));

  // Past the qualification, in the third silver group.
  auto season = DependencyInjector::Resolve<SeasonManager>()->Season();
  season->SetQualification(nullptr);
  season->Group()->SetLeague(wire::SeasonLeague::SILVER);
  season->Group()->SetGroupNumber(3);
  Frames(20);
  screen = Open(false);
  ASSERT_TRUE(screen);
  header = screen->headerController.get();
  EXPECT_TRUE(header->leagueNameRoot->ActiveSelf());
  EXPECT_EQ(header->leagueNameText->text, Localize("labelLeagueName2"));
  EXPECT_EQ(header->leagueIconBackgroundImage->color,
            header->GetLeagueOrQualificationColor(wire::SeasonLeague::SILVER));
  EXPECT_NE(header->leagueIconBackgroundImage->color, header->qualificationColor);
  // The rank and the group come with the standings, not with the stages.
  EXPECT_FALSE(header->playerRoot->ActiveSelf());
  EXPECT_FALSE(header->playerGroupRoot->ActiveSelf());

  // From the standings: the player's place and group.
  auto entry = New<wire::LeaderboardEntry>();
  entry->SetRank(12);
  header->Init(wire::SeasonLeague::SILVER, entry, season->Group());
  EXPECT_TRUE(header->playerRoot->ActiveSelf());
  EXPECT_EQ(header->playerRankText->text, "12");
  EXPECT_TRUE(header->playerGroupRoot->ActiveSelf());
  EXPECT_EQ(header->playerGroupText->text, Localize("labelSeasonGroup", 3));
}

// The season screen grants the free tickets that are already due, a restore time past or no
// ticket record yet, and shows them held instead of a countdown that ended long ago.
TEST_F(LeagueTournamentScreenTest, FreeTicketsThatAreAlreadyDueAreGrantedByTheScreen) {
  auto* tickets = dynamic_cast<OfflineEventTicketsManager*>(
      DependencyInjector::Resolve<EventTicketsManager>().get());
  ASSERT_TRUE(tickets);
  auto settings = DependencyInjector::Resolve<Settings>();
  for (bool withRecord : {true, false}) {
    SCOPED_TRACE(withRecord ? "restore time past" : "no ticket record");
    tickets->SetupTicketsForEvent(wire::EventType::SEASON, false, 600);
    auto map = settings->Profile()->Thrift()->EventTickets();
    if (withRecord)
      map->Get(wire::EventType::SEASON)
          ->SetNextRestoreTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 30));
    else
      map->Erase(wire::EventType::SEASON);
    auto* screen = Open(false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::SEASON), 5);
    EventTicketsController* widget = screen->eventsTicketsController.get();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->countWidget->ActiveSelf());
    EXPECT_FALSE(widget->timerWidget->ActiveSelf());
    screen->CloseSeasonScreen();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
  }
}

// The countdown to the next free tickets reads whole beside the ticket picture: its text starts
// right of the picture and ends inside the widget's plate.
TEST_F(LeagueTournamentScreenTest, TheTicketCountdownStandsClearOfTheTicketPicture) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  EventTicketsController* widget = screen->eventsTicketsController.get();
  ASSERT_TRUE(widget);
  const auto now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  // Offline the season asks no tickets and the screen hides the widget; it is laid out alike.
  widget->GameObject()->SetActive(true);
  widget->InitWithTimer(static_cast<int32_t>(now + 23 * 3600 + 59 * 60 + 59), false, {});
  Frames(2);
  UiText* text = widget->timer->GameObject()->GetComponent<UiText>();
  ASSERT_TRUE(text && widget->timerWidget->ActiveInHierarchy());
  ASSERT_NE(text->Text().find("23"), std::string::npos) << text->Text();
  Ui().Canvas()->Rebuild();
  const ui::Rect box = text->GetComponent<UiRect>()->WorldRect();
  const float width = text->Measure(0).x;
  const float start = text->align == text::HAlign::Left    ? box.x0
                      : text->align == text::HAlign::Right ? box.x1 - width
                                                           : (box.x0 + box.x1 - width) / 2;
  const ui::Rect icon = widget->ticketIcon->GetComponent<UiRect>()->WorldRect();
  const ui::Rect plate = widget->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(start, icon.x1) << "the countdown runs under the ticket picture";
  EXPECT_LE(start + width, plate.x1) << "the countdown runs off the widget's plate";
}

// By keys: the first Return shows the running stage's race button, Down reaches the footer,
// Up from there comes back, Up again the top bar's back button, and Down from the bar returns.
TEST_F(LeagueTournamentScreenTest, TheKeysStartOnTheRaceButtonAndReachEveryControl) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen && screen->ActiveTile() && screen->ActiveTile()->raceButton);
  SceneObject* race = screen->ActiveTile()->raceButton->GameObject();
  SceneObject* board = screen->leaderboardButton->GameObject();
  SceneObject* back = screen->GameObject()->Find("Footer/Button-Back");
  ASSERT_TRUE(back);
  auto* top = Ui().GetTopPanel<TopPanel>();
  ASSERT_TRUE(top && top->backButton);
  SceneObject* barBack = top->backButton->GameObject();
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  auto press = [&](SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(3);
  };
  press(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(selected(), race) << "the first key starts on the race button";
  press(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(selected(), board);
  press(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(selected(), back);
  press(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(selected(), race);
  press(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(selected(), barBack);
  press(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(selected(), race) << "down from the bar comes back to the screen";
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
}

// A tip that needs two lines is wrapped evenly in a box no wider than the designed one, its left
// edge kept: the narrowest box that still takes no more lines. A tip of one line keeps the box.
TEST_F(LeagueTournamentScreenTest, TheTipsWrapEvenlyWithinTheirBox) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen && screen->tipLabel);
  UiText& tip = *screen->tipLabel;
  const float designed = 780;
  for (const std::string& key : screen->tips) {
    tip.SetText(Localize(key));
    const float lines = tip.Measure(designed).y;
    const float width = LeagueTournamentScreen::EvenWrapWidth(tip, designed);
    EXPECT_LE(width, designed) << key;
    EXPECT_EQ(tip.Measure(width).y, lines) << key;
    if (tip.Measure(0).x > designed)
      EXPECT_GT(tip.Measure(width - 4).y, lines) << key << ": a narrower box takes a line more";
    else
      EXPECT_EQ(width, designed) << key;
  }
  // The tip the screen shows stands where the designed box began.
  const ui::Rect box = tip.GetComponent<UiRect>()->WorldRect();
  const ui::Rect footer = screen->GameObject()->Find("Footer")->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(box.x0, footer.x0 + 300, 1);
}

// Every way back leaves the screen: the top bar's back button, the footer's and Escape.
TEST_F(LeagueTournamentScreenTest, EveryBackButtonLeavesTheScreen) {
  const char* ways[] = {"bar", "footer", "escape"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    auto* screen = Open(false);
    ASSERT_TRUE(screen);
    auto* top = Ui().GetTopPanel<TopPanel>();
    ASSERT_TRUE(top && top->backButton);
    Frames(15);
    if (std::string(way) == "bar")
      Click(top->backButton->GameObject());
    else if (std::string(way) == "footer")
      Click(screen->GameObject()->Find("Footer/Button-Back"));
    else
      Escape();
    EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
    Frames(15);
  }
}

// Every stage tile is laid on the season picture its stage names (the first when it names none);
// a stage naming a picture the game does not have keeps the tile's bare plate, with nothing
// drawn over it.
TEST_F(LeagueTournamentScreenTest, EachStageTileLiesOnTheSeasonPictureItsStageNames) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  ASSERT_FALSE(screen->Tiles().empty());
  for (const auto& tile : screen->Tiles()) {
    const Ptr<wire::SeasonStageInfo>& stage = tile->StageInfo();
    ASSERT_TRUE(stage && tile->background);
    const wire::ClientResource id = stage->HasBackgroundResourceId()
                                        ? stage->BackgroundResourceId()
                                        : wire::ClientResource::SEASON_BACK_1;
    EXPECT_EQ(tile->background->Picture(), "sprites/Seasons/" + std::string(wire::EnumName(id)));
    EXPECT_GT(tile->background->Color().rgba & 0xFFu, 0u) << "the picture is drawn see-through";
    EXPECT_TRUE(tile->background->GameObject()->ActiveInHierarchy());
  }
  BaseLTStageTile* tile = screen->Tiles().back().get();
  auto unknown = wire::Clone(tile->StageInfo());
  unknown->SetBackgroundResourceId(wire::ClientResource::SEASON_BACK_28);
  tile->Init(unknown);
  EXPECT_EQ(tile->background->Picture(), "");
}

// The offline season's stages ask for a model the catalogue lacks: the row of models names only
// the cars it has, with a bar between them and none after the last, and is left out when it has
// none to name.
TEST_F(LeagueTournamentScreenTest, TheModelsRowNamesOnlyCarsTheCatalogueHas) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->Restrictions());
  LTStageRestrictions& restrictions = *active->stageRestrictions;
  BrandModelRestriction& models = *restrictions.brandModelRestriction;
  ASSERT_TRUE(active->Restrictions()->CarModelRestricted);
  EXPECT_FALSE(models.GameObject()->ActiveSelf());
  EXPECT_TRUE(models.Items().empty());

  auto drawn = [&] {
    std::vector<std::string> texts;
    for (const auto& item : models.Items()) {
      auto* entry = item->GetComponent<BrandModelEntry>();
      texts.push_back(entry->brandLabel->text + "/" + entry->modelLabel->text);
    }
    return texts;
  };
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto all = settings->Cars()->All();
  ASSERT_FALSE(all.empty());
  // A small catalogue may hold one car: it is then asked for twice.
  const auto cars = std::vector{all.front(), all.back()};
  EventRestrictions r;
  r.FillRestrictions(active->StageInfo()->Restrictions(), *settings);
  r.CarModelsRequired = {-1, cars[0]->Id(), -1, cars[1]->Id(), -1};
  restrictions.Init(r);
  EXPECT_TRUE(models.GameObject()->ActiveSelf());
  const std::vector<std::string> items = drawn();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].substr(items[0].find('/') + 1), cars[0]->ModelName() + " | ");
  EXPECT_EQ(items[1].substr(items[1].find('/') + 1), cars[1]->ModelName());
  EXPECT_NE(items[0].substr(0, items[0].find('/')), "");

  r.CarModelsRequired = {-1};
  restrictions.Init(r);
  EXPECT_FALSE(models.GameObject()->ActiveSelf());
  EXPECT_TRUE(drawn().empty());
}

// A stage that asks for several models lists them all within its block of rules, one under the
// other, and the rows below it start after the last: a long list is not drawn past the tile's
// edge or over the next rule.
TEST_F(LeagueTournamentScreenTest, TheModelsRowKeepsEveryModelItNamesWithinItsRules) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->Restrictions());
  LTStageRestrictions& restrictions = *active->stageRestrictions;
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto all = settings->Cars()->All();
  ASSERT_FALSE(all.empty());
  EventRestrictions r;
  r.FillRestrictions(active->StageInfo()->Restrictions(), *settings);
  r.CarModelRestricted = true;
  r.CarModelPassed = false;
  // A small catalogue may hold one car: it is then asked for three times.
  r.CarModelsRequired = {all.front()->Id(), all.back()->Id(), all.front()->Id()};
  r.CarPowerRestricted = true;
  r.CarPowerPassed = true;
  r.CarPowerRestriction = "100 kW - 900 kW";
  restrictions.Init(r);
  UiRect* block = restrictions.GetComponent<UiRect>();
  ASSERT_TRUE(block && block->Canvas());
  block->Canvas()->Rebuild();
  BrandModelRestriction& models = *restrictions.brandModelRestriction;
  ASSERT_TRUE(models.GameObject()->ActiveSelf());
  ASSERT_EQ(models.Items().size(), 3u);
  const ui::Rect rules = block->WorldRect();
  const ui::Rect power = restrictions.powerRestriction->GetComponent<UiRect>()->WorldRect();
  for (const auto& item : models.Items()) {
    UiText* model = item->GetComponent<BrandModelEntry>()->modelLabel.get();
    const ui::Rect drawn = model->GetComponent<UiRect>()->WorldRect();
    const std::string name = model->text;
    EXPECT_LE(drawn.x1, rules.x1 + 0.5f)
        << name << " ends at " << drawn.x1 << ", the rules at " << rules.x1;
    EXPECT_LE(drawn.y1, power.y0 + 0.5f)
        << name << " ends at " << drawn.y1 << ", the power rule starts at " << power.y0;
  }
  EXPECT_TRUE(models.nonPassedGO->ActiveSelf());
}
