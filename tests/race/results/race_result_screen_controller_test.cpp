// The older drag result and rewards screens, filled from the designed templates: the panels,
// the time table, the shift bar (with more shifts than markers), the record check and the way
// on to the rewards or the race's after-race step.
#include "race/results/race_result_screen_controller.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../stock_player_car.h"
#include "engine/ui/ui_graphic.h"
#include "race/rules/distance_utils.h"

#include "../../ui/ui_test_fixture.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "rewards/gifts/double_race_reward_ad_manager.h"
#include "rewards/gifts/double_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/BonusAward.h"
#include "wire/Car.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Platform.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

class RaceResultScreenControllerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    CopyGameFolder("race");
    Ui();
    settings = DependencyInjector::Resolve<Settings>();
    profile = New<Profile>(settings.get(), 7, "hash");
    settings->SetProfile(profile);
    screenObject = Resources::LoadTemplate("race/View-RaceResultScreen")
                       ->Instantiate(Ui().Canvas()->GameObject());
    screen = screenObject->GetComponent<RaceResultScreenController>();
    ASSERT_NE(screen, nullptr);
    shifts = screen->shiftStats.get();
    ASSERT_NE(shifts, nullptr);
    player = New<FullPlayerStatistics>();
    player->PlayerName = "NightOwl";
    player->RaceDistanceInMeters = 402.336f;
    opponent = New<FullStatistics>();
    opponent->PlayerName = "Vex_77";
    opponent->RaceDistanceInMeters = 402.336f;
  }
  void TearDown() override {
    DestroyImmediate(screenObject.get());
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }

  static void Shifts(FullStatistics& stats, int gears, bool nitro) {
    stats.SwitchDataList->Add(New<SwitchData>());
    (*stats.SwitchDataList)[0]->Type = SwitchType::START;
    for (int i = 0; i < gears; ++i) {
      auto s = New<SwitchData>();
      s->Type = SwitchType::GEAR;
      s->RelativePosition = 0.1f * (i + 1);
      stats.SwitchDataList->Add(s);
      if (nitro && i == 1) {
        auto n = New<SwitchData>();
        n->Type = SwitchType::NITRO;
        n->RelativePosition = 0.5f;
        stats.SwitchDataList->Add(n);
      }
    }
  }
  void Fill(bool checkRecord = false, bool carBoosters = false) {
    screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::TEAM_WARS, nullptr,
                 carBoosters, true, checkRecord, nullptr);
  }
  // The player's race award: a prize of that much cash.
  void AwardFunds(int32_t funds) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    auto award = New<wire::PrizeAwardResult>();
    award->SetCollectedPrize(prize);
    player->AwardResult = New<wire::RaceAwardResult>();
    player->AwardResult->SetRaceAwardIncludingBonusResult(award);
  }
  // The double-reward video offered for half the race award, in every event; with `reminder`,
  // the reminder popup comes once one offer was skipped.
  void OfferDoubleRewardVideo(bool reminder) {
    auto offer = New<wire::VideoOfferTypeConfig>();
    offer->SetActive(true);
    if (reminder) {
      offer->SetEnableReminderPopup(true);
      offer->SetSkipTimesToReminderPopup(1);
    }
    offer->SetRaceAwardInPercent(50);
    offer->SetExcludedEventTypes(New<List<wire::EventType>>());
    auto offers = New<wire::VideoOfferConfig>();
    offers->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
    offers->TypeConfigs()->Set(wire::VideoOfferType::FREE_MANAGER_USE, offer);
    settings->Config()->SetVideoOfferConfig(offers);
  }
  // The rewards screen from its template, on the canvas beside the result screen.
  RaceRewardsScreenController* SpawnRewardsScreen() {
    Ptr<SceneObject> object = Resources::LoadTemplate("race/View-RaceRewardsScreen")
                                  ->Instantiate(Ui().Canvas()->GameObject());
    return object->GetComponent<RaceRewardsScreenController>();
  }
  static std::string Text(const Ref<UiText>& t) { return t ? t->Text() : "<none>"; }
  static bool Active(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }
  static bool Active(const Ref<UiText>& t) { return t && t->GameObject()->ActiveSelf(); }

  Ptr<Settings> settings;
  Ptr<Profile> profile;
  Ptr<SceneObject> screenObject;
  RaceResultScreenController* screen = nullptr;
  RaceResultShiftStats* shifts = nullptr;
  Ptr<FullPlayerStatistics> player;
  Ptr<FullStatistics> opponent;
};

TEST_F(RaceResultScreenControllerTest, ShiftsAreSpacedAlongTheBarAndExtraOnesAreLeftOut) {
  // Four gear shifts and a nitro shot: six marks, numbered downwards, centred on the bar.
  Shifts(*player, 4, true);
  Fill();
  ASSERT_EQ(shifts->playerShiftGears.size(), 10u);
  std::vector<int> numbers;
  std::vector<float> xs;
  for (auto& g : shifts->playerShiftGears) {
    if (g->HasData()) numbers.push_back(g->Number()), xs.push_back(g->XPos());
  }
  ASSERT_TRUE(shifts->playerShiftNitro->HasData());
  EXPECT_EQ(numbers, (std::vector<int>{-1, -2, -3, -5, -6}));
  EXPECT_EQ(shifts->playerShiftNitro->Number(), -4);
  float spacing = std::min(shifts->maxInfosDistance, shifts->maxShiftInfoXPos / 5);
  EXPECT_FLOAT_EQ(xs[0], (shifts->maxShiftInfoXPos - spacing * 5) / 2);
  EXPECT_FLOAT_EQ(xs[1] - xs[0], spacing);
  EXPECT_TRUE(Active(shifts->commonStats));
  EXPECT_FALSE(Active(shifts->raceDriverStats));

  // More shifts than the bar has marks: the ones that fit are shown, nothing past the end.
  player->SwitchDataList = New<List<Ptr<SwitchData>>>();
  Shifts(*player, 14, false);
  Fill();
  int shown = 0;
  for (auto& g : shifts->playerShiftGears) shown += g->HasData();
  EXPECT_EQ(shown, 10);
  EXPECT_EQ(shifts->playerShiftGears.back()->Number(), -10);
  EXPECT_FALSE(shifts->playerShiftNitro->HasData());

  // A lone start mark sits in the middle.
  player->SwitchDataList = New<List<Ptr<SwitchData>>>();
  Shifts(*player, 0, false);
  Fill();
  EXPECT_FLOAT_EQ(shifts->playerShiftGears[0]->XPos(), shifts->maxShiftInfoXPos / 2);
  EXPECT_EQ(shifts->playerShiftGears[0]->Number(), -1);
}

// Each mark's time stands at the end of a line whose length its number sets, by a step that
// shrinks as the marks get more (6 under 6 marks, 5 for 6 or 7, 4 from 8 on): with seven marks
// hanging under the bar the third one's line runs from 2 inside the mark's bottom to 19 below
// it; with five marks standing above, mark 2's line runs from 2 inside its top to 16 above it.
// The time sits beyond the line's far end, so neighbouring times stand at different heights.
TEST_F(RaceResultScreenControllerTest, EachMarksTimeStandsOnALineAsLongAsItsNumberSays) {
  EXPECT_EQ(RaceStatsShiftInfo::StackStep(5), 6);
  EXPECT_EQ(RaceStatsShiftInfo::StackStep(6), 5);
  EXPECT_EQ(RaceStatsShiftInfo::StackStep(7), 5);
  EXPECT_EQ(RaceStatsShiftInfo::StackStep(8), 4);
  Shifts(*player, 5, true);  // the start, five shifts and a nitro shot: seven marks
  (*player->SwitchDataList)[2]->Time = 1.25f;
  Fill();
  Ui().Canvas()->Rebuild();
  RaceStatsShiftInfo* third = shifts->playerShiftGears[2].get();
  ASSERT_EQ(third->Number(), -3);
  ASSERT_TRUE(third->infoLineRect && third->anchorLineRect && third->timeLabel);
  auto box = [&] { return third->rect->WorldRect(); };
  auto line = [&] { return third->infoLineRect->WorldRect(); };
  auto figure = [&] { return third->anchorLineRect->WorldRect(); };
  EXPECT_NEAR(line().y0, box().y1 - 2, 0.01f);
  EXPECT_NEAR(line().y1, box().y1 + 19, 0.01f);
  EXPECT_NEAR(figure().y0, line().y1, 0.01f) << "the time hangs under the line";
  EXPECT_EQ(third->timeLabel->Text(), LocalizationExtensions::ToLocalizedSec(1.25f, 3, true));
  // The marks further on hang lower, by one step each.
  RaceStatsShiftInfo* fourth = shifts->playerShiftNitro.get();
  ASSERT_EQ(fourth->Number(), -4);
  EXPECT_NEAR(fourth->infoLineRect->WorldRect().y1 - line().y1, 5, 0.01f);

  third->SetNumberAndXPos(2, 5, third->XPos());
  Ui().Canvas()->Rebuild();
  EXPECT_NEAR(line().y0, box().y0 - 16, 0.01f);
  EXPECT_NEAR(line().y1, box().y0 + 2, 0.01f);
  EXPECT_NEAR(figure().y1, line().y0, 0.01f) << "the time stands over the line";
}

// The shift bar's plate holds every mark's time and grade, however many marks hang under the
// bar, and stands apart from the plates above it and from the way on below, which keeps the
// screen's bottom margin; the table of times ends inside its own plate.
TEST_F(RaceResultScreenControllerTest,
       TheShiftBarHoldsItsTimesAndStandsClearOfThePlatesAndTheWayOn) {
  constexpr float kGap = 16;
  struct Case {
    const char* name;
    int gears;
    bool nitro;
  };
  for (const Case& c : {Case{"a six-speed race with nitro", 5, true},
                        Case{"every mark the bar has, and nitro", 9, true}}) {
    SCOPED_TRACE(c.name);
    player->SwitchDataList = New<List<Ptr<SwitchData>>>();
    Shifts(*player, c.gears, c.nitro);
    Fill();
    Ui().Canvas()->Rebuild();
    auto rect = [&](const char* path) {
      SceneObject* o = screenObject->Find(path);
      return o ? o->GetComponent<UiRect>()->WorldRect() : ui::Rect{};
    };
    const ui::Rect bar = rect("Shifts");
    for (const char* above : {"Times", "Opponent"})
      EXPECT_GE(bar.y0 - rect(above).y1, kGap) << "the shift bar meets " << above;
    const ui::Rect way = rect("Footer/Label-BtnContinue");
    EXPECT_GE(way.y0 - bar.y1, kGap) << "the shift bar meets the continue button";
    EXPECT_GE(screenObject->GetComponent<UiRect>()->WorldRect().y1 - way.y1, 32)
        << "the continue button is off the screen's bottom margin";
    std::vector<RaceStatsShiftInfo*> marks;
    for (auto& g : shifts->playerShiftGears)
      if (g->HasData()) marks.push_back(g.get());
    if (shifts->playerShiftNitro->HasData()) marks.push_back(shifts->playerShiftNitro.get());
    ASSERT_EQ(marks.size(), static_cast<size_t>(c.gears + 1 + c.nitro));
    for (RaceStatsShiftInfo* m : marks)
      EXPECT_LE(m->gradeLabel->GameObject()->GetComponent<UiRect>()->WorldRect().y1, bar.y1 - 4)
          << "mark " << m->Number() << "'s grade hangs out of the bar's plate";
    const ui::Rect times = rect("Times");
    EXPECT_LE(rect("Times/Table/Split3").y1, times.y1 - kGap)
        << "the last time sits on the table's edge";
  }

  // The table's rows run along their plate's slanted sides: every corner of every row, and the
  // longest value there is (a rival's top speed to three decimals), stands well inside them, on
  // the result and on its MORE INFO popup alike.
  opponent->TopSpeed = 105.054f;
  player->TopSpeed = 152.66f;
  Fill();
  Ptr<SceneObject> popup = Resources::LoadTemplate("race/View-TemporaryRaceResultScreen")
                               ->Instantiate(Ui().Canvas()->GameObject());
  Ui().Canvas()->Rebuild();
  for (SceneObject* times : {screenObject->Find("Times"), popup->Find("Panel/Times")}) {
    ASSERT_TRUE(times);
    SCOPED_TRACE(times == screenObject->Find("Times") ? "the result" : "MORE INFO");
    const ui::Rect plate = times->GetComponent<UiRect>()->WorldRect();
    const float slope = std::tan(times->GetComponent<UiPlate>()->lean * 3.14159265f / 180.0f);
    // The plate's sides at a height: the top leans right about the plate's middle.
    const float middle = (plate.y0 + plate.y1) / 2;
    auto left = [&](float y) { return plate.x0 + slope * (middle - y); };
    auto right = [&](float y) { return plate.x1 + slope * (middle - y); };
    SceneObject* table = times->Find("Table");
    ASSERT_TRUE(table);
    for (int i = 0; i < table->ChildCount(); ++i) {
      SceneObject* row = table->Child(i);
      if (!row->ActiveSelf()) continue;
      SCOPED_TRACE(row->Name());
      const ui::Rect r = row->GetComponent<UiRect>()->WorldRect();
      const float over = slope * r.Height() / 2;
      EXPECT_GE(right(r.y1) - (r.x1 - over), kGap) << "the row's lower right runs off the plate";
      EXPECT_GE(right(r.y0) - (r.x1 + over), kGap) << "the row's upper right runs off the plate";
      EXPECT_GE((r.x0 - over) - left(r.y1), kGap) << "the row's lower left runs off the plate";
      EXPECT_GE((r.x0 + over) - left(r.y0), kGap) << "the row's upper left runs off the plate";
    }
    auto* speed = times->Find("Table/TopSpeed/Opponent")->GetComponent<UiText>();
    if (times == screenObject->Find("Times")) EXPECT_EQ(speed->Text(), "105.054 km/h");
    speed->SetText("105.054 km/h");
    Ui().Canvas()->Rebuild();
    const ui::Rect box = speed->GameObject()->GetComponent<UiRect>()->WorldRect();
    const float drawn = speed->Measure(10000).x;
    EXPECT_LE(drawn, box.Width()) << "the rival's top speed is wider than its place";
    EXPECT_GE(right(box.y1) - box.x1, kGap + 8) << "the rival's top speed runs to the edge";
  }
  DestroyImmediate(popup.get());
}

// However the marks are spread to keep their numbers apart, each one's tick stands on the bar
// where its shift or nitro shot was made.
TEST_F(RaceResultScreenControllerTest, EachMarksTickStandsWhereItsShiftWasMade) {
  Shifts(*player, 4, true);
  Fill();
  Ui().Canvas()->Rebuild();
  std::vector<std::pair<RaceStatsShiftInfo*, float>> marks;  // a mark and where it was made
  marks.push_back({shifts->playerShiftGears[0].get(), 0});
  for (int i = 0; i < 4; ++i)
    marks.push_back({shifts->playerShiftGears[static_cast<size_t>(i + 1)].get(), 0.1f * (i + 1)});
  marks.push_back({shifts->playerShiftNitro.get(), 0.5f});
  // The ticks measured from the start's, which stands at the bar's beginning.
  auto tickX = [](RaceStatsShiftInfo* mark) {
    SceneObject* tick = mark->GameObject()->Find("Anchor");
    EXPECT_TRUE(tick && tick->ActiveSelf());
    return tick ? tick->GetComponent<UiRect>()->WorldRect().Center().x : -1.0f;
  };
  const float start = tickX(marks[0].first);
  for (const auto& [mark, where] : marks) {
    SCOPED_TRACE(mark->Number());
    ASSERT_TRUE(mark->HasData());
    EXPECT_NEAR(tickX(mark) - start, where * shifts->maxShiftInfoXPos, 0.5f);
  }
}

// The ticks that show where each shift and nitro shot was made, and the strip of how long the
// shot burned, run through no mark's time or grade and no distance's name, in a race's bar and
// in a test drive's two.
TEST_F(RaceResultScreenControllerTest, NoTickOrNitroStripCrossesAWord) {
  for (bool testDrive : {false, true}) {
    SCOPED_TRACE(testDrive ? "test drive" : "race");
    player->SwitchDataList->clear();
    opponent->SwitchDataList->clear();
    opponent->IsTestDrive = testDrive;
    Shifts(*player, 5, true);
    Shifts(*opponent, 5, true);
    for (FullStatistics* stats : {static_cast<FullStatistics*>(player.get()), opponent.get()}) {
      for (const Ptr<SwitchData>& s : *stats->SwitchDataList) {
        s->Time = 1.7f;
        if (s->Type == SwitchType::NITRO) s->LengthPercents = 0.45f;
      }
    }
    Fill();
    Ui().Canvas()->Rebuild();
    std::vector<std::pair<std::string, ui::Rect>> words, ticks;
    auto visible = [](SceneObject* o) { return o && o->ActiveInHierarchy(); };
    auto rectOf = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
    std::vector<RaceStatsShiftInfo*> marks;
    for (const auto* list : {&shifts->playerShiftGears, &shifts->raceDrivePlayerShiftGears,
                             &shifts->raceDriveOpponentShiftGears})
      for (const Ref<RaceStatsShiftInfo>& m : *list) marks.push_back(m.get());
    for (RaceStatsShiftInfo* m :
         {shifts->playerShiftNitro.get(), shifts->raceDrivePlayerShiftNitro.get(),
          shifts->raceDriveOpponentShiftNitro.get()})
      marks.push_back(m);
    for (RaceStatsShiftInfo* m : marks) {
      if (!m || !visible(m->GameObject())) continue;
      const std::string name =
          m->GameObject()->Parent()->Parent()->Name() + " " + std::to_string(m->Number());
      for (const char* word : {"InfoLine/Time", "InfoLine/Time/Grade"}) {
        SceneObject* o = m->GameObject()->Find(word);
        if (visible(o)) words.push_back({name + " " + word, rectOf(o)});
      }
      for (const char* tick : {"Anchor", "Anchor/Duration"}) {
        SceneObject* o = m->GameObject()->Find(tick);
        if (visible(o)) ticks.push_back({name + " " + tick, rectOf(o)});
      }
    }
    for (RaceStatsDistanceMarks* marksRow :
         {shifts->raceStatsDistanceMarks.get(), shifts->raceDriverStatsDistanceMarks.get()}) {
      if (!marksRow || !visible(marksRow->GameObject())) continue;
      for (const Ptr<SceneObject>& mark : marksRow->GameObject()->Children()) {
        SceneObject* label = mark->Find("Label");
        if (visible(mark.get()) && visible(label))
          words.push_back({mark->Name(), rectOf(label).Inset(60, 6, 60, 6)});
      }
    }
    ASSERT_FALSE(words.empty());
    ASSERT_FALSE(ticks.empty());
    for (const auto& [tick, t] : ticks)
      for (const auto& [word, w] : words)
        EXPECT_TRUE(t.Intersect(w).Empty()) << tick << " crosses " << word;
  }
}

// The nitro mark draws how long the shot burned: a strip from its tick along the bar, as long
// as the shot's share of the bar.
TEST_F(RaceResultScreenControllerTest, TheNitroMarkDrawsHowLongTheShotBurned) {
  Shifts(*player, 4, true);
  (*player->SwitchDataList)[3]->LengthPercents = 0.25f;
  ASSERT_EQ((*player->SwitchDataList)[3]->Type, SwitchType::NITRO);
  Fill();
  Ui().Canvas()->Rebuild();
  SceneObject* nitro = shifts->playerShiftNitro->GameObject();
  SceneObject* strip = nitro->Find("Anchor/Duration");
  ASSERT_TRUE(strip) << "the nitro mark has a duration strip";
  EXPECT_TRUE(strip->ActiveInHierarchy());
  EXPECT_NE(strip->GetComponent<UiPlate>(), nullptr);
  const ui::Rect drawn = strip->GetComponent<UiRect>()->WorldRect();
  const ui::Rect tick = nitro->Find("Anchor")->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(drawn.Width(), static_cast<int>(0.25f * shifts->maxShiftAnchorXPos) + 2, 0.5f);
  EXPECT_NEAR(drawn.x0, tick.Center().x, 0.5f);
  // The gear marks have no such strip.
  EXPECT_EQ(shifts->playerShiftGears[1]->GameObject()->Find("Anchor/Duration"), nullptr);
}

TEST_F(RaceResultScreenControllerTest, ATestDriveShowsBothDriversShifts) {
  opponent->IsTestDrive = true;
  Shifts(*player, 3, false);
  Shifts(*opponent, 2, false);
  Fill();
  EXPECT_FALSE(Active(shifts->commonStats));
  EXPECT_TRUE(Active(shifts->raceDriverStats));
  EXPECT_EQ(shifts->raceDrivePlayerShiftGears[3]->Number(), -4);
  EXPECT_EQ(shifts->raceDriveOpponentShiftGears[2]->Number(), 3);
  EXPECT_FALSE(shifts->raceDriveOpponentShiftGears[3]->HasData());
  // The distance marks follow the quarter mile, each at its share of it.
  RaceStatsDistanceMarks* marks = shifts->raceDriverStatsDistanceMarks.get();
  ASSERT_TRUE(marks);
  using D = wire::Distance;
  for (D d : {D::DISTANCE_60FT, D::DISTANCE_165FT, D::DISTANCE_330FT, D::DISTANCE_1_8,
              D::DISTANCE_1000FT, D::DISTANCE_1_4}) {
    ASSERT_TRUE(marks->Mark(d));
    EXPECT_TRUE(marks->Mark(d)->GameObject()->ActiveSelf());
    EXPECT_NEAR(marks->Mark(d)->pos.x,
                DistanceUtils::Meters(d) / DistanceUtils::Meters(D::DISTANCE_1_4) * marks->maxXPos,
                0.01f);
  }
  EXPECT_FALSE(marks->Mark(D::DISTANCE_1_2)->GameObject()->ActiveSelf());
  EXPECT_FALSE(marks->Mark(D::DISTANCE_1)->GameObject()->ActiveSelf());
}

TEST_F(RaceResultScreenControllerTest, DistanceMarksOfEachRaceLengthAndShiftGradesColourTheMarks) {
  using D = wire::Distance;
  Shifts(*player, 3, false);
  Fill();
  RaceStatsDistanceMarks* marks = shifts->raceStatsDistanceMarks.get();
  ASSERT_TRUE(marks);
  ASSERT_GE(shifts->playerShiftGears.size(), 2u);
  for (D d : {D::DISTANCE_60FT, D::DISTANCE_1}) ASSERT_TRUE(marks->Mark(d));
  auto shown = [&] {
    std::vector<D> on;
    for (D d : {D::DISTANCE_60FT, D::DISTANCE_165FT, D::DISTANCE_330FT, D::DISTANCE_1_8,
                D::DISTANCE_1000FT, D::DISTANCE_1_4, D::DISTANCE_1_2, D::DISTANCE_1}) {
      if (marks->Mark(d)->GameObject()->ActiveSelf()) on.push_back(d);
    }
    return on;
  };
  marks->SetDistanceMarks(D::DISTANCE_1);
  EXPECT_EQ(shown(), (std::vector<D>{D::DISTANCE_60FT, D::DISTANCE_1_8, D::DISTANCE_1_4,
                                     D::DISTANCE_1_2, D::DISTANCE_1}));
  marks->SetDistanceMarks(D::DISTANCE_1_8);
  EXPECT_EQ(shown(), (std::vector<D>{D::DISTANCE_60FT, D::DISTANCE_165FT, D::DISTANCE_330FT,
                                     D::DISTANCE_1_8}));
  EXPECT_FLOAT_EQ(marks->Mark(D::DISTANCE_1_8)->pos.x, marks->maxXPos);
  // Shorter races than the 60 ft mark show no mark at all.
  marks->SetDistanceMarks(D::DISTANCE_0);
  EXPECT_TRUE(shown().empty());
  struct Case {
    Grade grade;
    UiColor color;
  };
  for (Case c : {Case{Grade::PERFECT, RaceStatsShiftInfo::COLOR_PERFECT},
                 Case{Grade::GOOD, RaceStatsShiftInfo::COLOR_GOOD},
                 Case{Grade::OVERREV, RaceStatsShiftInfo::COLOR_BAD},
                 Case{Grade::EARLY, RaceStatsShiftInfo::COLOR_NA}}) {
    RaceStatsShiftInfo* marker = shifts->playerShiftGears[1].get();
    marker->SetData(*SwitchData::Gear(0.3f, 2.5f, 80, 6500, c.grade), shifts->maxShiftInfoXPos);
    SceneObject* lamp = marker->GameObject()->Find("Grade");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->GetComponent<UiGraphic>()->color, c.color);
  }
}

// Each mark names its grade in words under its time, not by colour alone, and with the most
// marks the bar holds the lowest of those words still stands inside the bar's panel.
TEST_F(RaceResultScreenControllerTest, EachMarkNamesItsGradeUnderItsTimeInsideThePanel) {
  Shifts(*player, 9, true);  // the start, nine shifts and a nitro shot: eleven marks
  const Grade grades[] = {Grade::EARLY, Grade::PERFECT, Grade::GOOD, Grade::OVERREV};
  for (int i = 0; i < player->SwitchDataList->Count(); ++i)
    (*player->SwitchDataList)[i]->Grade = grades[i % 4];
  Fill();
  Ui().Canvas()->Rebuild();
  const ui::Rect panel = shifts->GameObject()->GetComponent<UiRect>()->WorldRect();
  std::vector<RaceStatsShiftInfo*> marks;
  for (auto& g : shifts->playerShiftGears) marks.push_back(g.get());
  marks.push_back(shifts->playerShiftNitro.get());
  int shown = 0;
  for (RaceStatsShiftInfo* mark : marks) {
    SCOPED_TRACE(mark->Number());
    ASSERT_TRUE(mark->HasData());
    ++shown;
    ASSERT_TRUE(mark->gradeLabel) << "the mark has no grade label";
    EXPECT_FALSE(mark->gradeLabel->Text().empty());
    const ui::Rect grade = mark->gradeLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect time = mark->anchorLineRect->WorldRect();
    EXPECT_GE(grade.y0, time.y1 - 0.01f) << "the grade stands under the time";
    EXPECT_LE(grade.y1, panel.y1 + 0.01f) << "the grade runs out of the panel";
  }
  EXPECT_EQ(shown, 11);
  // The panel, grown for the words, keeps clear of the way on below it.
  const ui::Rect next = screen->continueBtn->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(panel.y1, next.y0 + 0.01f) << "the panel runs into the continue button";
  auto graded = [&](size_t i) { return marks[i]->gradeLabel->Text(); };
  EXPECT_EQ(graded(0), Localize("labelNA"));
  EXPECT_EQ(graded(1), Localize("labelPerfect"));
  EXPECT_EQ(graded(2), Localize("labelGood"));
}

TEST_F(RaceResultScreenControllerTest, NewRecordIsJudgedWithoutThisRunWhenBoostersWereUsed) {
  struct Case {
    float best, time, oldRecord;
    bool boosters, record;
    float difference;
  } cases[] = {
      {0, 10.2f, 10.5f, false, true, 0.3f},      // this run beat the record
      {0, 10.2f, 10.5f, true, false, 0},         // boosters: this run does not count
      {10.1f, 10.2f, 10.5f, true, true, 0.4f},   // the server's best does
      {0, 10.4995f, 10.5f, false, false, 0},     // under a millisecond is no record
      {0, 10.499f, 10.5f, false, true, 0.001f},  // a millisecond is one
      {0, 59.998f, 59.999f, false, true, 0.001f},
      {0, -1, 10.5f, false, false, 0},  // no time at all
  };
  for (const Case& c : cases) {
    FullPlayerStatistics s;
    s.BestTime = c.best;
    s.Time = c.time;
    s.OldRecord = c.oldRecord;
    float difference = -1;
    EXPECT_EQ(RaceResultScreenController::CheckNewRecord(s, c.boosters, difference), c.record)
        << c.time << " boosters " << c.boosters;
    if (c.record) EXPECT_NEAR(difference, c.difference, 1e-4);
  }
}

// In an active real-time league the player's card shows the league's mark and counts its points
// from before the race to after it.
TEST_F(RaceResultScreenControllerTest, TheLeagueMarkAndPointsCountOnThePlayersCard) {
  player->HasActiveRTMLeague = true;
  player->RTMLeagueRatingBefore = 100;
  player->RTMLeagueRatingAfter = 160;
  Fill();
  RaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  me->ShowLeagueRating();
  ASSERT_TRUE(me->leagueIcon) << "the card has the league's mark";
  EXPECT_TRUE(Active(me->leagueIcon));
  EXPECT_TRUE(Active(me->leagueLabel));
  EXPECT_EQ(Text(me->leagueLabel), "100");
  // The points count over the card's own count time, as its rank does.
  me->rankCountDuration = 3;
  me->ShowLeagueRating();
  Ui().Canvas()->Rebuild();
  Frames(90);
  const int half = std::stoi(Text(me->leagueLabel));
  EXPECT_GT(half, 100);
  EXPECT_LT(half, 160);
  Frames(60);
  EXPECT_LT(std::stoi(Text(me->leagueLabel)), 160) << "two seconds of three";
  Frames(40);
  EXPECT_EQ(Text(me->leagueLabel), "160");
}

TEST_F(RaceResultScreenControllerTest, PanelsAndTimeTableOfAWinAndALoss) {
  player->Winner = true;
  player->Time = 10.482f;
  player->OldRecord = 10.696f;
  player->ReactionTime = 0.25f;
  player->Time60 = 4.5f;
  player->TopSpeed = 0.5f;
  player->SetDistanceTime(wire::Distance::DISTANCE_60FT, 1.75f);
  opponent->DNF = true;
  Fill(true);
  auto* main = screen->resultMain.get();
  RaceResultPlayerInfo* me = main->playerResultInfo.get();
  EXPECT_EQ(Text(me->playerName), "NightOwl");
  EXPECT_EQ(Text(me->time), "10.482" + Localize("labelSEC"));
  EXPECT_TRUE(Active(me->timeContainer));
  EXPECT_EQ(Text(me->newRecord), "-0.214" + Localize("labelSEC"));
  EXPECT_FALSE(Active(me->failTime));
  PlayerTimeStats* mine = screen->timeStats->playerTimeStats.get();
  EXPECT_TRUE(Active(mine->newRecordGO));
  EXPECT_EQ(Text(mine->opponentReactionTime), "0.25 " + Localize("labelSEC"));
  EXPECT_EQ(Text(mine->opponentTopSpeed), Localize("labelNA"));
  EXPECT_EQ(Text(mine->opponent60ftTime), "1.750");
  EXPECT_EQ(Text(mine->opponent330ftTime), Localize("labelNA"));
  // A DNF opponent: "labelNA" all through its block, its panel's time too.
  OpponentTimeStats* theirs = screen->timeStats->opponentTimeStats.get();
  for (const Ref<UiText>* t : {&theirs->opponentTotalTime, &theirs->opponentReactionTime,
                               &theirs->opponentTopSpeed, &theirs->opponent14MileTime})
    EXPECT_EQ(Text(*t), Localize("labelNA"));
  EXPECT_EQ(Text(main->opponentResultInfo->time), Localize("labelNA"));
  EXPECT_EQ(main->PlayedAnimation(), main->winAnimation.get());
  Shifts(*player, 5, true);
  Fill(true);
  Frames(10);
  EXPECT_TRUE(main->winAnimation->ActiveSelf());

  // A loss shows the deficit, a blown engine its message.
  player->Winner = false;
  opponent->DNF = false;
  opponent->Time = 10.917f;
  Fill(true);
  EXPECT_EQ(Text(me->failTime), "+0.435" + Localize("labelSEC"));
  EXPECT_FALSE(Active(me->newRecord));
  EXPECT_EQ(Text(main->opponentResultInfo->time), "10.917" + Localize("labelSEC"));
  EXPECT_EQ(main->PlayedAnimation(), main->looseAnimation.get());
  // Against an opponent without a time there is no deficit to show.
  opponent->Time = 0;
  Fill(true);
  EXPECT_FALSE(Active(me->timeContainer));
  opponent->Time = 10.917f;
  player->EngineBlown = true;
  Fill(true);
  EXPECT_TRUE(Active(me->engineProblem));
  EXPECT_EQ(Text(me->engineProblem), Localize("labelSRMEngineBlown"));
}

// The winner's WINNER badge rides on the top edge of the player's card: all of it stands under
// the top bar, which is drawn over the screen, and above the portrait and the name it heads.
TEST_F(RaceResultScreenControllerTest, TheWinnersBadgeStandsWholeUnderTheTopBar) {
  player->Winner = true;
  player->Time = 10.482f;
  opponent->Time = 10.917f;
  auto* opened = Ui().Open<RaceResultScreenController>();
  ASSERT_NE(opened, nullptr);
  opened->Init(nullptr, player.get(), opponent.get(), wire::EventType::TEAM_WARS, nullptr, false,
               true, false, nullptr);
  UiRect* bar = Ui().GetTopPanel<UiRect>();
  ASSERT_NE(bar, nullptr);
  bar->GameObject()->SetActive(true);
  Frames(40);
  RaceResultMain* main = opened->resultMain.get();
  ASSERT_TRUE(main->winAnimation && main->winAnimation->ActiveInHierarchy());
  const ui::Rect badge = main->winAnimation->GetComponent<UiRect>()->WorldRect();
  const float barBottom = bar->WorldRect().y1;
  ASSERT_GT(barBottom, 0);
  EXPECT_GE(badge.y0, barBottom) << "the badge's top " << badge.y0 << ", the bar's bottom "
                                 << barBottom;
  SceneObject* card = main->playerResultInfo->GameObject();
  for (const char* under : {"Avatar", "Name"}) {
    SCOPED_TRACE(under);
    const ui::Rect below = card->Find(under)->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(badge.y1, below.y0) << "the badge's bottom over the card's " << under;
  }
  EXPECT_LE(badge.y0, card->GetComponent<UiRect>()->WorldRect().y0) << "on the card's top edge";
}

// Once the screen is up the badge lands: it is not there at once, comes in faint and larger,
// and settles whole; the winner's carries the trophy before WINNER, the loser's plays the same.
TEST_F(RaceResultScreenControllerTest, TheBadgeLandsOnceUpAndTheWinnersCarriesTheTrophy) {
  opponent->Time = 10.917f;
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    player->Winner = won;
    player->Time = won ? 10.482f : 11.2f;
    Fill();
    RaceResultMain* main = screen->resultMain.get();
    SceneObject* badge = won ? main->winAnimation.get() : main->looseAnimation.get();
    ASSERT_NE(badge, nullptr);
    auto* fade = badge->GetComponent<CanvasGroup>();
    auto* rect = badge->GetComponent<UiRect>();
    ASSERT_NE(fade, nullptr) << "the badge has nothing to fade it in";
    Frames(1);
    EXPECT_FALSE(badge->ActiveSelf()) << "the badge is there before the screen is up";
    // Seen in flight on some frame of its way in: faint or larger than at rest.
    bool inFlight = false;
    for (int frame = 0; frame < 20 && !inFlight; ++frame) {
      Frames(1);
      inFlight = badge->ActiveInHierarchy() && (fade->Alpha() < 0.99f || rect->ScaleX() > 1.01f);
    }
    EXPECT_TRUE(inFlight) << "the badge appears without coming in";
    Frames(40);
    EXPECT_TRUE(badge->ActiveInHierarchy());
    EXPECT_NEAR(fade->Alpha(), 1, 0.01);
    EXPECT_NEAR(rect->ScaleX(), 1, 0.01);
    SceneObject* trophy = main->winAnimation->Find("Icon");
    ASSERT_NE(trophy, nullptr) << "the WINNER badge has no trophy";
    auto* picture = trophy->GetComponent<UiPicture>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Picture(), "trophy");
    EXPECT_LE(trophy->GetComponent<UiRect>()->WorldRect().x1,
              main->winAnimation->Find("Label")->GetComponent<UiRect>()->WorldRect().x0 + 40)
        << "the trophy stands before the word";
  }
}

TEST_F(RaceResultScreenControllerTest, PanelsShowTheCarsAndEachPortraitThatLoaded) {
  Fill();
  RaceResultMain* main = screen->resultMain.get();
  RaceResultPlayerInfo* me = main->playerResultInfo.get();
  RaceResultOpponentInfo* them = main->opponentResultInfo.get();
  ASSERT_TRUE(me->carImage && them->carImage && me->avatar && them->avatar);
  // Without a known car both panels show the unknown-car picture.
  EXPECT_FALSE(me->carImage->Picture().empty());
  EXPECT_FALSE(them->carImage->Picture().empty());
  const std::string theirs = them->avatar->Picture();
  auto portrait = New<Texture2D>(4, 4);
  portrait->SetPixels32(std::vector<Color32>(16, Color32{220, 180, 40, 255}));
  portrait->Apply(false, false);
  screen->SetAvatars(portrait, nullptr);
  const std::string mine = me->avatar->Picture();
  EXPECT_NE(mine, "account");
  EXPECT_EQ(them->avatar->Picture(), theirs);
  screen->SetAvatars(nullptr, nullptr);
  EXPECT_EQ(me->avatar->Picture(), mine);
  EXPECT_EQ(them->avatar->Picture(), theirs);
}

// Each panel's car band carries its car's class badge before the name and its rank after it,
// as the newer result's cards do; a racer without a car shows neither.
TEST_F(RaceResultScreenControllerTest, EachBandShowsTheCarsClassAndRank) {
  player->PlayerCar = race_testing::StockPlayerCar(7, wire::CarClass::MODERN_SPORTS, 612);
  player->Winner = true;
  player->Time = 10.482f;
  opponent->Time = 10.917f;
  Fill();
  RaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->resultMain->opponentResultInfo.get();
  ASSERT_TRUE(me->carRank) << "the player's band has no car rank";
  ASSERT_TRUE(me->carClass) << "the player's band has no class badge";
  ASSERT_TRUE(them->carRank && them->carClass) << "the opponent's band lacks the rank or class";
  EXPECT_EQ(me->carRank->Text(), "<color=#F65C01><sprite name=\"gear\"></color>612");
  EXPECT_TRUE(me->carRank->GameObject()->ActiveInHierarchy());
  ASSERT_TRUE(me->carClass->ActiveInHierarchy());
  EXPECT_EQ(me->carClass->Find("Label")->GetComponent<UiText>()->Text(), "B");
  EXPECT_FALSE(them->carRank->GameObject()->ActiveSelf());
  EXPECT_FALSE(them->carClass->ActiveSelf());
  // Badge, name and rank stand apart along the band.
  const ui::Rect badge = me->carClass->GetComponent<UiRect>()->WorldRect();
  const ui::Rect name = me->carName->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect rank = me->carRank->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(badge.x1, name.x0);
  EXPECT_LE(name.x1, rank.x0);
}

// A racer with the VIP avatar frame shows its gold frame round the portrait; a hidden profile or
// a racer without the bonus shows none.
TEST_F(RaceResultScreenControllerTest, TheVipFrameShowsRoundAFramedRacersPortrait) {
  player->VipFrameActive = true;
  opponent->VipFrameActive = true;
  opponent->HiddenProfile = true;
  Fill();
  RaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->resultMain->opponentResultInfo.get();
  ASSERT_TRUE(me->vipFrame && them->vipFrame);
  EXPECT_EQ(me->vipFrame->Parent(), me->avatar->GameObject()->Parent());
  EXPECT_TRUE(Active(me->vipFrame));
  EXPECT_FALSE(Active(them->vipFrame));
  player->VipFrameActive = false;
  opponent->HiddenProfile = false;
  Fill();
  EXPECT_FALSE(Active(me->vipFrame));
  EXPECT_TRUE(Active(them->vipFrame));
}

TEST_F(RaceResultScreenControllerTest, RewardsScreenShowsThePrizeAndHidesUpgradesOutsideCarSeries) {
  auto* rewards = SpawnRewardsScreen();
  ASSERT_NE(rewards, nullptr);
  player->Winner = true;
  AwardFunds(1200);
  rewards->Init(nullptr, player.get(), wire::EventType::TEAM_WARS, true);
  EXPECT_EQ(rewards->TotalFunds(), 1200);
  EXPECT_EQ(rewards->rewardsView->currencyRacePrizeCount->Text(),
            RaceRewardsView::CashAmount(1200));
  EXPECT_FALSE(Active(rewards->upgradesBtn));
  EXPECT_FALSE(Active(rewards->rtmBtns));
  // The upgrade rule.
  EXPECT_TRUE(RaceRewardsScreenController::UpgradesAvailable(wire::EventType::CAR_SERIES, *player,
                                                             true, true));
  player->EngineBlown = true;
  EXPECT_FALSE(RaceRewardsScreenController::UpgradesAvailable(wire::EventType::CAR_SERIES, *player,
                                                              true, true));
  player->EngineBlown = false;
  EXPECT_FALSE(RaceRewardsScreenController::UpgradesAvailable(wire::EventType::TEAM_WARS, *player,
                                                              true, true));
  DestroyImmediate(rewards->GameObject());
}

TEST_F(RaceResultScreenControllerTest, ContinueLeadsToTheRewardsOnlyAfterAFinishedRace) {
  for (bool finished : {true, false}) {
    Ptr<SceneObject> o = Ui().InstantiateScreen(RaceRewardsScreenController::StaticType());
    o->SetActive(false);
    Ref<RaceRewardsScreenController> rewards = o->GetComponent<RaceRewardsScreenController>();
    auto* opened = Ui().Open<RaceResultScreenController>();
    ASSERT_NE(opened, nullptr);
    opened->Init(nullptr, player.get(), opponent.get(), wire::EventType::RUMBLE, rewards.get(),
                 false, finished, false, nullptr);
    Frames(20);
    opened->OnContinue();
    Frames(40);
    if (finished) {
      ASSERT_TRUE(rewards);
      EXPECT_EQ(Ui().ActiveScreen(), rewards.get());
      rewards->CloseScreen();
      Frames(40);
    } else {
      // Nothing to hand over to: the rewards screen made for the race goes.
      EXPECT_FALSE(rewards);
      EXPECT_FALSE(Ui().GetScreen(RaceResultScreenController::StaticType()));
    }
  }
}

TEST_F(RaceResultScreenControllerTest, OpenedScreensAreDrawn) {
  player->Winner = true;
  player->Time = 10.482f;
  player->OldRecord = 10.696f;
  player->ReactionTime = 0.231f;
  player->Time60 = 3.912f;
  player->Time100 = 8.104f;
  player->TopSpeed = 212.4f;
  player->TeamName = "Dusk Union";
  player->SetDistanceTime(wire::Distance::DISTANCE_60FT, 1.754f);
  player->SetDistanceTime(wire::Distance::DISTANCE_330FT, 4.361f);
  player->SetDistanceTime(wire::Distance::DISTANCE_1_8, 6.612f);
  opponent->Time = 10.917f;
  opponent->ReactionTime = 0.305f;
  opponent->Time60 = 4.2f;
  opponent->TopSpeed = 204.9f;
  opponent->SetDistanceTime(wire::Distance::DISTANCE_60FT, 1.861f);
  Shifts(*player, 5, true);
  auto* opened = Ui().Open<RaceResultScreenController>();
  ASSERT_NE(opened, nullptr);
  opened->Init(nullptr, player.get(), opponent.get(), wire::EventType::TEAM_WARS, nullptr, false,
               true, true, nullptr);
  Frames(40);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_race_result_first.png");
  // A bet race: both ratings come in and count, the opponent's into another league.
  for (FullStatistics* racer : {static_cast<FullStatistics*>(player.get()), opponent.get()}) {
    racer->PreviousRating = New<wire::LeagueLevelRating>();
    racer->PreviousRating->SetRating(racer == opponent.get() ? 1490 : 1210);
    racer->PreviousRating->SetPlayerLeague(wire::PlayerLeague::SILVER);
    racer->PreviousRating->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::THREE);
    racer->Rating = New<wire::LeagueLevelRating>();
    racer->Rating->SetRating(racer == opponent.get() ? 1530 : 1185);
    racer->Rating->SetPlayerLeague(racer == opponent.get() ? wire::PlayerLeague::GOLD
                                                           : wire::PlayerLeague::SILVER);
    racer->Rating->SetPlayerLeagueLevel(racer == opponent.get() ? wire::PlayerLeagueLevel::ONE
                                                                : wire::PlayerLeagueLevel::THREE);
  }
  opened->Init(nullptr, player.get(), opponent.get(), wire::EventType::REALTIME_BET, nullptr, false,
               true, true, nullptr);
  Frames(400);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_race_result_first_bet.png");
  AwardFunds(4800);
  auto* rewards = Ui().Open<RaceRewardsScreenController>();
  ASSERT_NE(rewards, nullptr);
  rewards->Init(nullptr, player.get(), wire::EventType::TEAM_WARS, true);
  Frames(40);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_race_rewards_first.png");
}

}  // namespace

namespace {

TEST_F(RaceResultScreenControllerTest, OnlyAnotherPlayersRunCanBeLiked) {
  RaceResultMain* main = screen->resultMain.get();
  ASSERT_TRUE(main && main->likeBtn);
  struct Case {
    int64_t opponentId;
    bool shown;
  };
  // A bot (no id), the player's own run, another player.
  for (Case c : {Case{0, false}, Case{7, false}, Case{42, true}}) {
    opponent->PlayerId = c.opponentId;
    Fill();
    EXPECT_EQ(main->likeBtn->ActiveSelf(), c.shown) << c.opponentId;
    EXPECT_EQ(Text(main->likeCnt), "");
  }
}

TEST_F(RaceResultScreenControllerTest, ABetRaceCountsTheRankUpAndThenChangesItsIcon) {
  RaceResultOpponentInfo* card = screen->resultMain->opponentResultInfo.get();
  ASSERT_TRUE(card && card->rankLabel && card->rankIcon && card->rankShowAnim && card->rankUpAnim &&
              card->rankDownAnim && card->rankIconHideAnim && card->rankIconUpAnim &&
              card->rankIconDownAnim);
  card->rankCountDelay = 0.5f;
  card->rankCountDuration = 1.0f;
  using wire::PlayerLeague;
  auto rating = [](int32_t value, PlayerLeague league) {
    auto r = New<wire::LeagueLevelRating>();
    r->SetRating(value);
    r->SetPlayerLeague(league);
    r->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::ONE);
    return r;
  };
  auto icon = [](PlayerLeague league) {
    return "sprites/Main/" +
           wire::LeagueLevelRating::GetUserRankIconName(league, wire::PlayerLeagueLevel::ONE);
  };
  opponent->PreviousRating = rating(100, PlayerLeague::BRONZE);
  opponent->Rating = rating(140, PlayerLeague::SILVER);
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::REALTIME_BET, nullptr, false,
               true, false, nullptr);
  auto picture = [&] { return card->rankIcon->GetComponent<UiPicture>()->Picture(); };
  // The old rating from the first frame: the lead-in never shows the new one first.
  EXPECT_EQ(Text(card->rankLabel), "100");
  EXPECT_EQ(picture(), icon(PlayerLeague::BRONZE));
  EXPECT_FALSE(card->rankShowAnim->Playing());
  Frames(50);
  EXPECT_EQ(Text(card->rankLabel), "100");  // the lead-in of a second
  EXPECT_FALSE(card->rankShowAnim->Playing());
  Frames(20);
  EXPECT_TRUE(card->rankShowAnim->Playing());  // the rank comes in
  EXPECT_EQ(Text(card->rankLabel), "100");     // and waits before it counts
  EXPECT_FALSE(card->RankCounting());
  Frames(30);
  EXPECT_TRUE(card->RankCounting());
  EXPECT_TRUE(card->rankUpAnim->Playing());
  EXPECT_FALSE(card->rankDownAnim->Playing());
  const int midway = std::stoi(Text(card->rankLabel));
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 140);
  EXPECT_EQ(picture(), icon(PlayerLeague::BRONZE));
  // The rising figure swells as it counts.
  auto scale = [](const Ref<Planimator>& anim) {
    return anim->GameObject()->GetComponent<UiRect>()->ScaleX();
  };
  EXPECT_TRUE(Until([&] { return scale(card->rankUpAnim) > 1.05f; }));
  ASSERT_TRUE(Until([&] { return !card->RankCounting(); }));
  EXPECT_EQ(Text(card->rankLabel), "140");
  // The old icon goes out before the new one comes in, rising.
  EXPECT_TRUE(card->rankIconHideAnim->Playing());
  EXPECT_EQ(picture(), icon(PlayerLeague::BRONZE));
  ASSERT_TRUE(Until([&] { return card->rankIconUpAnim->Playing(); }));
  EXPECT_EQ(picture(), icon(PlayerLeague::SILVER));
  EXPECT_FALSE(card->rankIconDownAnim->Playing());
  EXPECT_TRUE(Until([&] { return scale(card->rankIconUpAnim) > 1.05f; })) << "it pops in";
  // Come in, the new icon is drawn whole: the going-out left nothing behind.
  ASSERT_TRUE(Until([&] { return !card->rankIconUpAnim->Playing(); }));
  EXPECT_FLOAT_EQ(card->rankIconHideAnim->GameObject()->GetComponent<CanvasGroup>()->Alpha(), 1);

  // A fall counts down and brings the new icon in falling.
  opponent->PreviousRating = rating(140, PlayerLeague::SILVER);
  opponent->Rating = rating(90, PlayerLeague::BRONZE);
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::REALTIME_BET, nullptr, false,
               true, false, nullptr);
  EXPECT_EQ(Text(card->rankLabel), "140");
  ASSERT_TRUE(Until([&] { return card->RankCounting(); }));
  EXPECT_TRUE(card->rankDownAnim->Playing());
  ASSERT_TRUE(Until([&] { return card->rankIconDownAnim->Playing(); }));
  EXPECT_EQ(Text(card->rankLabel), "90");
  EXPECT_EQ(picture(), icon(PlayerLeague::BRONZE));

  // Within one league level the count is the end: the icon stays and does not go out.
  opponent->PreviousRating = rating(100, PlayerLeague::BRONZE);
  opponent->Rating = rating(120, PlayerLeague::BRONZE);
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::REALTIME_BET, nullptr, false,
               true, false, nullptr);
  ASSERT_TRUE(Until([&] { return card->RankCounting(); }));
  ASSERT_TRUE(Until([&] { return !card->RankCounting(); }));
  Frames(30);
  EXPECT_EQ(Text(card->rankLabel), "120");
  EXPECT_FALSE(card->rankIconHideAnim->Playing());
  EXPECT_TRUE(card->rankIcon->ActiveSelf());

  // An unchanged rating shows at once and never counts.
  opponent->PreviousRating = rating(140, PlayerLeague::SILVER);
  opponent->Rating = rating(140, PlayerLeague::SILVER);
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::REALTIME_BET, nullptr, false,
               true, false, nullptr);
  EXPECT_EQ(Text(card->rankLabel), "140");
  Frames(120);
  EXPECT_EQ(Text(card->rankLabel), "140");
  EXPECT_FALSE(card->RankCounting());
  // Other races show no rating at all, and a bet race after one shows it again.
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::RUMBLE, nullptr, false, true,
               false, nullptr);
  EXPECT_FALSE(card->rankGO->ActiveSelf());
  EXPECT_FALSE(card->rankLabel->GameObject()->ActiveSelf());
  EXPECT_FALSE(card->rankShowAnim->Playing());
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::REALTIME_BET, nullptr, false,
               true, false, nullptr);
  EXPECT_TRUE(card->rankGO->ActiveSelf());
  EXPECT_TRUE(card->rankLabel->GameObject()->ActiveSelf());
}

class PhoneTools : public SystemTools {
 public:
  int32_t GetPlatform() override { return static_cast<int32_t>(wire::Platform::ANDROID); }
};

// The older rewards screen (after a drift race, or a drag race other than the career's and the
// live bet race's) offers the double-reward video to any winner: the wait for the end of the
// first career races belongs to the newer result screen alone.
TEST_F(RaceResultScreenControllerTest, TheOlderRewardsScreenOffersTheVideoFromTheFirstRace) {
  DependencyInjector::ReplaceComponent<SystemTools>(New<PhoneTools>());
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<VideoOffersManager>());
  OfferDoubleRewardVideo(false);
  profile->Career = New<wire::Career>();
  profile->Career->SetCurrentStageNr(0);
  profile->Career->SetCurrentRaceNr(1);

  auto* rewards = SpawnRewardsScreen();
  ASSERT_NE(rewards, nullptr);
  player->Winner = true;
  AwardFunds(1000);
  player->AwardResult->SetRaceBonusAward(New<wire::BonusAward>());
  rewards->Init(nullptr, player.get(), wire::EventType::DRIFT_SEASON, true);
  EXPECT_TRUE(rewards->rewardsView->videoAdGo->ActiveSelf()) << "no video on offer";
  DestroyImmediate(rewards->GameObject());
}

// A winner past the first career races, with the double-reward video on offer: the upgrades
// button reminds of the video before the garage loads, and the garage loads once it is declined.
TEST_F(RaceResultScreenControllerTest, TheUpgradesButtonRemindsOfTheDoubleRewardVideoFirst) {
  DependencyInjector::ReplaceComponent<SystemTools>(New<PhoneTools>());
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<VideoOffersManager>());
  CopyGameFolder("rewards");
  OfferDoubleRewardVideo(true);
  profile->Career = New<wire::Career>();
  profile->Career->SetCurrentStageNr(4);
  profile->Career->SetCurrentRaceNr(2);
  auto reminder = DependencyInjector::Resolve<DoubleRaceRewardAdManager>();
  reminder->SetDoubleRaceRewardSkippedCounter(1);  // this result is the one that reminds

  auto* rewards = SpawnRewardsScreen();
  ASSERT_NE(rewards, nullptr);
  player->Winner = true;
  AwardFunds(1000);
  player->AwardResult->SetRaceBonusAward(New<wire::BonusAward>());
  rewards->Init(nullptr, player.get(), wire::EventType::CAR_SERIES, true);
  ASSERT_TRUE(rewards->rewardsView->videoAdGo->ActiveSelf()) << "the video is on offer";

  rewards->OnUpgradesBtn();
  auto popup = [&] { return Ui().GetScreen<DoubleRewardPopupScreen>(); };
  ASSERT_TRUE(Until([&] { return popup() && popup()->Shown(); }));
  EXPECT_FALSE(Ui().IsLoadingShown()) << "no garage before the reminder is answered";
  Click(popup()->declineButton.get());
  EXPECT_TRUE(Until([&] { return Ui().IsLoadingShown(); })) << "declined: the garage loads";
  DestroyImmediate(rewards->GameObject());
}

}  // namespace
