// The drift result's panels filled from the designed template: each racer's car band (class
// badge, rank, the name in the configuration's colour), the score with its drift mark, the flag,
// the VIP frame and the portraits as they arrive.
#include "drift/screens/drift_race_result_screen_controller.h"

#include <gtest/gtest.h>

#include "../ui/drawn_glyphs.h"
#include "../ui/ui_test_fixture.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/results/race_statistics.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Config.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/thrift_extensions.h"

namespace {

class DriftRaceResultScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    CopyGameFolder("drift");
    Ui();
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 7, "hash"));
    screenObject = Resources::LoadTemplate("drift/View-DriftRaceResultScreen")
                       ->Instantiate(Ui().Canvas()->GameObject());
    screen = screenObject->GetComponent<DriftRaceResultScreenController>();
    ASSERT_NE(screen, nullptr);
    cars = New<Cars>();
    player = New<FullPlayerStatistics>();
    player->PlayerName = "NightOwl";
    player->Time = 1234;
    player->Winner = true;
    player->PlayerCar = Car(7, wire::CarClass::MODERN_SPORTS, 612);
    player->CountryIcon = "country_3";
    player->VipFrameActive = true;
    opponent = New<FullStatistics>();
    opponent->PlayerName = "Vex_77";
    opponent->Time = 980;
    opponent->PlayerCar = Car(9, wire::CarClass::STREET_RACER, 598);
    opponent->CountryIcon = "country_5";
    opponent->VipFrameActive = true;
  }
  void TearDown() override {
    DestroyImmediate(screenObject.get());
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }

  Ptr<PlayerCar> Car(int32_t id, wire::CarClass cls, int32_t rank) {
    auto stock = New<wire::Car>();
    stock->SetId(id);
    stock->SetCls(cls);
    stock->SetModel("Model " + std::to_string(id));
    cars->AddCar(New<Cars::Car>(stock));
    auto record = New<wire::PlayerCar>();
    record->SetCarId(id);
    auto car = New<PlayerCar>(record, cars);
    car->SetCarRank(rank);
    return car;
  }
  void Fill() {
    screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::DRIFT_SEASON, nullptr);
  }
  static bool Active(SceneObject* o) { return o && o->ActiveSelf(); }
  static bool Active(const Ref<UiText>& t) { return t && t->GameObject()->ActiveSelf(); }
  static bool Active(const Ref<UiPicture>& p) { return p && p->GameObject()->ActiveSelf(); }

  Ptr<Settings> settings;
  Ptr<SceneObject> screenObject;
  DriftRaceResultScreenController* screen = nullptr;
  Ptr<Cars> cars;
  Ptr<FullPlayerStatistics> player;
  Ptr<FullStatistics> opponent;
};

TEST_F(DriftRaceResultScreenTest, EachPanelShowsItsCarsBandScoreFlagAndFrame) {
  // The opponent's car is on the configuration's stock list: its name takes the rare colour.
  auto config = wire::Clone(settings->Config()->GetThriftData());
  config->SetInStockCars(New<List<int32_t>>(std::initializer_list<int32_t>{9}));
  settings->Config()->Update(config);
  Fill();
  DriftRaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  DriftRaceResultPlayerInfo* them = screen->resultMain->opponentResultInfo.get();
  ASSERT_TRUE(me && them && me->carRank && me->carClass && me->country && me->vipFrame);
  EXPECT_EQ(me->score->Text(), "\u00AC1234");
  EXPECT_EQ(them->score->Text(), "\u00AC980");
  EXPECT_EQ(me->carName->Text(), "Model 7");
  EXPECT_EQ(me->carRank->Text(), "<color=#F65C01><sprite name=\"gear\"></color>612");
  EXPECT_EQ(them->carRank->Text(), "<color=#F65C01><sprite name=\"gear\"></color>598");
  ASSERT_TRUE(Active(me->carClass.get()) && Active(them->carClass.get()));
  EXPECT_EQ(me->carClass->Find("Label")->GetComponent<UiText>()->Text(), "B");
  EXPECT_EQ(me->carName->Color(), UiColor(0xFFFFFFFF));
  EXPECT_EQ(them->carName->Color(), UiColor(0xF78F00FF));
  EXPECT_TRUE(Active(me->country));
  EXPECT_FALSE(me->country->Picture().empty());
  EXPECT_TRUE(Active(me->vipFrame.get()) && Active(them->vipFrame.get()));
  EXPECT_FALSE(Active(me->lockedProfile.get()));

  // A hidden profile shows the lock, and neither its flag nor its frame; a racer without a
  // frame shows none; an opponent's run without a score reads as not available.
  opponent->HiddenProfile = true;
  opponent->DNF = true;
  player->VipFrameActive = false;
  player->CountryIcon.clear();
  Fill();
  EXPECT_TRUE(Active(them->lockedProfile.get()));
  EXPECT_FALSE(Active(them->country));
  EXPECT_FALSE(Active(them->vipFrame.get()));
  EXPECT_EQ(them->score->Text(), Localize("labelNA"));
  EXPECT_FALSE(Active(me->vipFrame.get()));
  EXPECT_FALSE(Active(me->country));

  // Without a car of their own the statistics show no rank or badge.
  opponent->PlayerCar = nullptr;
  Fill();
  EXPECT_FALSE(Active(them->carRank));
  EXPECT_FALSE(Active(them->carClass.get()));
}

// The two results stand side by side; a race without an opponent leaves no empty half but
// shows the player's panel in the middle, and the next two-car result puts it back.
TEST_F(DriftRaceResultScreenTest, ThePanelsStandSideBySideAndALonePanelTakesTheMiddle) {
  auto box = [](DriftRaceResultPlayerInfo* panel) {
    return panel->GameObject()->GetComponent<UiRect>()->WorldRect();
  };
  DriftRaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  DriftRaceResultPlayerInfo* them = screen->resultMain->opponentResultInfo.get();
  const glm::vec2 size = Ui().Canvas()->CanvasSize();
  const ui::Rect canvas{0, 0, size.x, size.y};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Fill();
    Ui().Canvas()->Rebuild();
    ASSERT_TRUE(them->GameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(box(me).y0, box(them).y0);
    EXPECT_LE(box(me).x1, box(them).x0);
    EXPECT_NEAR(box(me).x0 - canvas.x0, canvas.x1 - box(them).x1, 1);

    screen->Init(nullptr, player.get(), nullptr, wire::EventType::DRIFT_SEASON, nullptr);
    Ui().Canvas()->Rebuild();
    EXPECT_FALSE(them->GameObject()->ActiveSelf());
    EXPECT_NEAR(box(me).Center().x, canvas.Center().x, 1);
  }
}

// Each panel's car band leans with the panel it lies on: a band leaning about its own middle at
// the panel's foot stood out past the panel's right side and fell short of its left one.
TEST_F(DriftRaceResultScreenTest, EachPanelsCarBandLiesOnItsLeaningPanel) {
  Fill();
  Ui().Canvas()->Rebuild();
  for (DriftRaceResultPlayerInfo* panel :
       {screen->resultMain->playerResultInfo.get(), screen->resultMain->opponentResultInfo.get()}) {
    SCOPED_TRACE(panel->GameObject()->Name());
    SceneObject* band = panel->GameObject()->Find("Band");
    ASSERT_NE(band, nullptr);
    ui::testing::ExpectLiesAcrossLeaning(*panel->GameObject()->GetComponent<UiPlate>(),
                                         *band->GetComponent<UiPlate>());
  }
}

TEST_F(DriftRaceResultScreenTest, EachPortraitThatArrivesGoesToItsOwnPanel) {
  Fill();
  DriftRaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  DriftRaceResultPlayerInfo* them = screen->resultMain->opponentResultInfo.get();
  ASSERT_TRUE(me->avatar && them->avatar);
  EXPECT_EQ(me->avatar->Picture(), "account");
  EXPECT_EQ(them->avatar->Picture(), "account");
  auto portrait = New<Texture2D>(4, 4);
  portrait->SetPixels32(std::vector<Color32>(16, Color32{220, 180, 40, 255}));
  portrait->Apply(false, false);
  screen->SetAvatars(nullptr, portrait);
  const std::string theirs = them->avatar->Picture();
  EXPECT_NE(theirs, "account");
  EXPECT_EQ(me->avatar->Picture(), "account");
  screen->SetAvatars(portrait, nullptr);
  EXPECT_NE(me->avatar->Picture(), "account");
  EXPECT_EQ(them->avatar->Picture(), theirs);
}

// The badge of the outcome stamps in once the screen is up: it is not yet drawn in the first
// picture, and it stands in full once its animation has played. A lost race stamps the other.
TEST_F(DriftRaceResultScreenTest, TheOutcomeBadgeStampsInAfterTheScreenIsUp) {
  // Filled again once it stands on the stack, as a race fills the screen it has opened.
  screen = Ui().Open<DriftRaceResultScreenController>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  DriftRaceResultMain* main = screen->resultMain.get();
  struct Case {
    bool won;
    SceneObject* badge;
  };
  for (const Case& c :
       {Case{true, main->winAnimation.get()}, Case{false, main->looseAnimation.get()}}) {
    SCOPED_TRACE(c.won);
    player->Winner = c.won;
    Fill();
    ASSERT_TRUE(Active(c.badge));
    UiCanvas* canvas = Ui().Canvas();
    canvas->Rebuild();
    const ui::Rect r = c.badge->GetComponent<UiRect>()->WorldRect();
    const float k = canvas->Scale();
    auto area = [&](const auto& img) {
      std::vector<uint32_t> out;
      for (int y = static_cast<int>(r.y0 * k) + 2; y < static_cast<int>(r.y1 * k) - 2; y += 3)
        for (int x = static_cast<int>(r.x0 * k) + 2; x < static_cast<int>(r.x1 * k) - 2; x += 3)
          out.push_back(img.At(x, y));
      return out;
    };
    // The picture with the badge as it stands, and the same moment with the badge taken away.
    auto withAndWithout = [&] {
      const auto with = area(Render());
      c.badge->SetActive(false);
      const auto without = area(Render());
      c.badge->SetActive(true);
      return std::make_pair(with, without);
    };
    const auto [first, firstWithout] = withAndWithout();
    EXPECT_EQ(first, firstWithout);
    Frames(60);
    const auto [stamped, stampedWithout] = withAndWithout();
    EXPECT_NE(stamped, stampedWithout);
  }
}

// The win badge says what the race was: a win against a rival, or the time up on a race run
// alone; a lost race shows its own badge.
TEST_F(DriftRaceResultScreenTest, TheWinBadgeReadsAsAWinOverARivalAndAsTimeUpAlone) {
  DriftRaceResultMain* main = screen->resultMain.get();
  auto caption = [&]() -> std::string {
    Frames(2);  // the captions take their texts as they come into sight
    if (!Active(main->winAnimation.get())) return "lost";
    std::string shown;
    for (const Ptr<SceneObject>& child : main->winAnimation->Children())
      if (child->ActiveSelf())
        if (auto* text = child->GetComponent<UiText>()) shown += text->Text();
    return shown;
  };
  Fill();
  EXPECT_EQ(caption(), Localize("labelWinner"));
  screen->Init(nullptr, player.get(), nullptr, wire::EventType::DRIFT_SEASON, nullptr);
  EXPECT_EQ(caption(), Localize("driftResultFinished"));
  Fill();
  EXPECT_EQ(caption(), Localize("labelWinner"));
  player->Winner = false;
  Fill();
  EXPECT_EQ(caption(), "lost");
  EXPECT_TRUE(Active(main->looseAnimation.get()));
}

}  // namespace

// In a real-time league the player's panel counts its league points from before the race to
// after it over the panel's count time.
TEST_F(DriftRaceResultScreenTest, TheLeaguePointsCountUpOverThePanelsCountTime) {
  player->HasActiveRTMLeague = true;
  player->RTMLeagueRatingBefore = 100;
  player->RTMLeagueRatingAfter = 160;
  Fill();
  DriftRaceResultPlayerInfo* me = screen->resultMain->playerResultInfo.get();
  ASSERT_TRUE(me && me->leagueRating);
  me->rankCountDuration = 2;
  me->ShowLeagueRating(*player);
  EXPECT_TRUE(me->leagueRating->GameObject()->ActiveInHierarchy());
  Frames(60);
  const int midway = std::stoi(me->leagueRating->Text());
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 160);
  Frames(70);
  EXPECT_EQ(me->leagueRating->Text(), "160");
}
