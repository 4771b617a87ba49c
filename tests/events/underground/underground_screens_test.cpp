// The underground challenge as a player meets it offline: the entry screen from the lobby, the
// distance, the car and its fee, the four rivals with the boosters, and the race once.
#include "events/underground/event_underground_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "../../career/offline_lobby_fixture.h"
#include "../../ui/drawn_glyphs.h"
#include "career/briefings/opponent_view.h"
#include "career/career_race_loader.h"
#include "career/rating_ladder_screen.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "events/underground/event_underground_car_screen.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_reward_screen.h"
#include "events/underground/underground_boosters.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "services/analytics/analytics_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/pixels.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/Opponent.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/codec.h"

namespace {

// The fee reports that reach the analytics loggers.
class FeeReports : public IAnalyticsLogger {
 public:
  int count = 0;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "spend_virtual_currency" &&
        attributes.value("item_name", std::string()) == "enter_fee_UNDERGROUND_CHALLENGE")
      ++count;
  }
};

class UndergroundScreensTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    bool loaded = false;
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{&Ui()}, [&loaded] { loaded = true; }}});
    ASSERT_TRUE(Until([&] { return loaded; }));
    ASSERT_TRUE(Event());
    feeReports_ = New<FeeReports>();
    DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(feeReports_);
  }
  Ptr<FeeReports> feeReports_;
  Ptr<GameEvent> Event() {
    auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
    return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  }
  Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  template <class T>
  T* UntilShown() {
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    })) << T::StaticType().Name();
    return screen;
  }
  EventUndergroundScreen* OpenFromTile() {
    EXPECT_TRUE(CareerRaceLoader::OpenScreenByName(Ui(), "EventUndergroundScreen"));
    return UntilShown<EventUndergroundScreen>();
  }
  static std::string Text(SceneObject* root, const char* path) {
    return root->Find(path)->GetComponent<UiText>()->text;
  }
  ui::Rect RectOf(SceneObject* o) {
    EXPECT_TRUE(o);
    Ui().Canvas()->Rebuild();
    return o ? o->GetComponent<UiRect>()->WorldRect() : ui::Rect{};
  }
  static bool Active(SceneObject* root, const char* path) {
    SceneObject* o = root->Find(path);
    EXPECT_TRUE(o) << path;
    return o && o->ActiveInHierarchy();
  }
  // The race room after the fee, entered by mouse from the lobby's tile.
  EventUndergroundOpponentsScreen* EnterRaceRoom() {
    Player()->Thrift()->SetFunds(20000);
    auto* screen = OpenFromTile();
    if (!screen) return nullptr;
    Click(screen->buttonRace->GameObject());
    auto* car = UntilShown<EventUndergroundCarScreen>();
    if (!car) return nullptr;
    Click(car->_confirmButton->GameObject());
    return UntilShown<EventUndergroundOpponentsScreen>();
  }
  static bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
  GameEventRace* RaceInScene() {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("GameEventRace") : nullptr;
    return root ? root->GetComponent<GameEventRace>() : nullptr;
  }
};

}  // namespace

TEST_F(UndergroundScreensTest, BeforeEnteringThePlayerSeesTheFeeTheRulesAndTheDistances) {
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  SceneObject* o = screen->GameObject();
  EXPECT_TRUE(screen->IsEventNotPrepare());
  EXPECT_TRUE(Active(o, "State/NotStarted"));
  EXPECT_FALSE(Active(o, "State/Resume"));
  EXPECT_FALSE(Active(o, "Footer/Button-Continue"));
  EXPECT_FALSE(Active(o, "Footer/Button-Claim"));
  EXPECT_TRUE(screen->buttonRace->Interactable());
  EXPECT_EQ(Text(o, "State/NotStarted/Fee/Value"), "~" + screen->EventModel->EntranceFee);
  EXPECT_EQ(Text(o, "State/NotStarted/Races"), Localize("labelUnChallRaceCounter") + " 5");
  EXPECT_EQ(Text(o, "State/NotStarted/Condition"), Localize("labelOpponentNotFound"));
  // The offline stages pay blue and yellow blueprints besides their cards.
  EXPECT_TRUE(Active(o, "Prize/Rewards/Blue"));
  EXPECT_TRUE(Active(o, "Prize/Rewards/Black"));
  EXPECT_FALSE(Active(o, "Prize/Rewards/White"));

  // The condition reads below the distances, clear of the ring that marks the focused one.
  auto* ranges = o->Find("State/NotStarted/Distances")->GetComponent<DistanceRanges>();
  ASSERT_EQ(ranges->Toggles().size(), 2u);
  {
    const float ring = 9;  // the theme's focus ring reaches this far beyond a control
    const ui::Rect toggle = RectOf(ranges->Toggles()[0]->GameObject());
    const ui::Rect condition = RectOf(o->Find("State/NotStarted/Condition"));
    EXPECT_GE(condition.y0, toggle.y1 + ring + 8) << "the condition touches the distances";
    const ui::Rect caption = RectOf(o->Find("State/NotStarted/DistancesCaption"));
    EXPECT_GE(toggle.y0 - ring, caption.y1) << "the ring runs over the caption";
    EXPECT_LE(condition.y1, RectOf(o->Find("State")).y1);
  }
  // The half mile rebuilds the screen for it; the choice stays with the event.

  EXPECT_EQ(ranges->Selected()->Distance(), wire::Distance::DISTANCE_1_4);
  Click(ranges->Toggles()[1]->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(Event()->ManualDistance, wire::Distance::DISTANCE_1_2);
  EXPECT_EQ(screen->EventModel->Distance, wire::Distance::DISTANCE_1_2);
  EXPECT_TRUE(screen->_notStartedUnderground->GameObject()->ActiveInHierarchy());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventUndergroundScreen>(); }));
  screen = OpenFromTile();
  ASSERT_TRUE(screen);
  // Reopened: the half mile is still chosen.
  EXPECT_EQ(screen->GameObject()
                ->Find("State/NotStarted/Distances")
                ->GetComponent<DistanceRanges>()
                ->Selected()
                ->Distance(),
            wire::Distance::DISTANCE_1_2);
}

// By keys: Up from the footer reaches the chosen distance, Right the other one, Return picks it,
// and Down from a distance comes back to the footer.
TEST_F(UndergroundScreensTest, TheDistancesAreReachedByKeysFromTheFooter) {
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  auto* ranges =
      screen->GameObject()->Find("State/NotStarted/Distances")->GetComponent<DistanceRanges>();
  ASSERT_EQ(ranges->Toggles().size(), 2u);
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  for (UiButton* from : {screen->buttonRace.get(), screen->_closeButton.get()}) {
    Ui().InputModule()->SetSelected(from->GameObject());
    Frames(2);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
    EXPECT_EQ(selected(), ranges->Toggles()[0]->GameObject()) << from->GameObject()->Name();
  }
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  ASSERT_EQ(selected(), ranges->Toggles()[1]->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() && Event()->ManualDistance == wire::Distance::DISTANCE_1_2;
  }));
  // The screen is rebuilt for the half mile; Down from it goes to the footer.
  Ui().InputModule()->SetSelected(ranges->Toggles()[1]->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  EXPECT_EQ(selected(), screen->buttonRace->GameObject());
}

TEST_F(UndergroundScreensTest, TheEntryConditionReadsTheRecordTimeOfTheChosenDistance) {
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME);
  auto distances = New<List<wire::Distance>>();
  distances->Add(wire::Distance::DISTANCE_1_2);
  distances->Add(wire::Distance::DISTANCE_1_4);
  error->SetRestrictedDistances(distances);
  auto values = New<List<int32_t>>();
  values->Add(-1);
  values->Add(12340);
  error->SetRestrictions(values);
  Event()->SetFirstRestrictionError(error);
  NotStartedUndergroundView* view = screen->_notStartedUnderground.get();
  Event()->ManualDistance = wire::Distance::DISTANCE_1_4;
  EXPECT_EQ(view->GetDescription(), Format(Localize("labelUCreqBrief"), "12.3"));
  Event()->ManualDistance = wire::Distance::DISTANCE_1_2;
  EXPECT_EQ(view->GetDescription(), Localize("labelOpponentNotFound"));
  Event()->ManualDistance = wire::Distance::DISTANCE_1;
  EXPECT_EQ(view->GetDescription(), Localize("labelOpponentNotFound"));
}

// The entry condition speaks only while the car cannot enter: a challenge open to the car
// draws no "no rival" under its distances, one closed by the car's record says the time it asks.
TEST_F(UndergroundScreensTest, TheEntryConditionShowsOnlyWhileTheCarCannotEnter) {
  auto conditionAlpha = [](EventUndergroundScreen* screen) {
    return screen->GameObject()
        ->Find("State/NotStarted/Condition")
        ->GetComponent<CanvasGroup>()
        ->Alpha();
  };
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->buttonRace->Interactable());
  Frames(30);
  EXPECT_EQ(conditionAlpha(screen), 0) << "an open challenge claims there is no rival";
  // The other distance by mouse: still open, still nothing to ask.
  auto* ranges =
      screen->GameObject()->Find("State/NotStarted/Distances")->GetComponent<DistanceRanges>();
  Click(ranges->Toggles()[1]->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(conditionAlpha(screen), 0);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventUndergroundScreen>(); }));

  // The half mile asks for a record of 12.3 s, and the car has none there.
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME);
  auto distances = New<List<wire::Distance>>();
  distances->Add(wire::Distance::DISTANCE_1_2);
  error->SetRestrictedDistances(distances);
  auto values = New<List<int32_t>>();
  values->Add(12340);
  error->SetRestrictions(values);
  Event()->SetFirstRestrictionError(error);
  screen = OpenFromTile();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->buttonRace->Interactable());
  Frames(30);
  EXPECT_EQ(conditionAlpha(screen), 1);
  EXPECT_EQ(Text(screen->GameObject(), "State/NotStarted/Condition"),
            Format(Localize("labelUCreqBrief"), "12.3"));
}

TEST_F(UndergroundScreensTest, EachColourCountsOnceForEveryBlueprintAndCardOfTheStages) {
  auto prizes = New<List<Ptr<wire::Prize>>>();
  auto stage = New<wire::Prize>();
  auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
  for (int32_t points : {1, 1, 0}) {
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetPlusPoints(points);
    blueprints->Add(blueprint);
  }
  stage->SetBlueprints(blueprints);
  auto cards = New<List<wire::PrizeCardType>>();
  cards->Add(wire::PrizeCardType::BLUE_CARD);
  stage->SetCards(cards);
  prizes->Add(stage);
  prizes->Add(nullptr);  // a missing stage counts nothing
  Event()->Thrift()->SetRacePrizes(prizes);
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  SceneObject* o = screen->GameObject();
  EXPECT_TRUE(Active(o, "Prize/Rewards/Blue"));
  EXPECT_TRUE(Active(o, "Prize/Rewards/Blue/Count"));
  EXPECT_EQ(Text(o, "Prize/Rewards/Blue/Count"), "x3");
  // The count stands beside its picture, and the row's pictures stay apart.
  EXPECT_TRUE(RectOf(o->Find("Prize/Rewards/Blue/Count"))
                  .Intersect(RectOf(o->Find("Prize/Rewards/Blue/Picture")))
                  .Empty());
  {
    std::vector<SceneObject*> shown;
    for (const auto& child : o->Find("Prize/Rewards")->Children())
      if (child->ActiveSelf()) shown.push_back(child.get());
    for (size_t i = 1; i < shown.size(); ++i)
      EXPECT_LE(RectOf(shown[i - 1]).x1, RectOf(shown[i]).x0) << shown[i]->Name();
    EXPECT_LE(RectOf(shown.back()).x1, RectOf(o->Find("Prize")).x1);
  }
  EXPECT_TRUE(Active(o, "Prize/Rewards/White"));
  EXPECT_FALSE(Active(o, "Prize/Rewards/White/Count"));
  EXPECT_FALSE(Active(o, "Prize/Rewards/Yellow"));
  EXPECT_FALSE(Active(o, "Prize/Rewards/Black"));
  // The first stage pays no consumable: the underground's own reward picture shows.
  EXPECT_TRUE(Active(o, "Prize/Rewards/Reward"));
  EXPECT_FALSE(Active(o, "Prize/Rewards/Consumable"));
}

// Each colour's picture is drawn in its own rarity: white, blue, yellow and black sheets the
// player tells apart, where one blue "+N" blueprint stood for all four.
TEST_F(UndergroundScreensTest, EachColourOfTheStagesPayIsDrawnInItsOwnRarity) {
  auto prizes = New<List<Ptr<wire::Prize>>>();
  auto stage = New<wire::Prize>();
  auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
  for (int32_t points : {0, 1, 2, 3}) {
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetPlusPoints(points);
    blueprints->Add(blueprint);
  }
  stage->SetBlueprints(blueprints);
  prizes->Add(stage);
  Event()->Thrift()->SetRacePrizes(prizes);
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  Frames(30);
  const ui::Image frame = Render();
  const float scale = Ui().Canvas()->Scale();
  struct Mean {
    float r = 0, g = 0, b = 0;
  };
  auto meanOf = [&](const char* path) {
    const ui::Rect r = RectOf(screen->GameObject()->Find(path));
    Mean m;
    int n = 0;
    // The sheet's middle, inside its border.
    for (int y = static_cast<int>((r.y0 + 0.3f * (r.y1 - r.y0)) * scale);
         y < static_cast<int>((r.y0 + 0.7f * (r.y1 - r.y0)) * scale); ++y)
      for (int x = static_cast<int>((r.x0 + 0.2f * (r.x1 - r.x0)) * scale);
           x < static_cast<int>((r.x0 + 0.8f * (r.x1 - r.x0)) * scale); ++x) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
        const uint32_t p = frame.At(x, y);
        m.r += static_cast<float>(p >> 24);
        m.g += static_cast<float>((p >> 16) & 0xFF);
        m.b += static_cast<float>((p >> 8) & 0xFF);
        ++n;
      }
    EXPECT_GT(n, 0) << path;
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
  };
  for (const char* path :
       {"Prize/Rewards/White", "Prize/Rewards/Blue", "Prize/Rewards/Yellow", "Prize/Rewards/Black"})
    ASSERT_TRUE(Active(screen->GameObject(), path));
  const Mean white = meanOf("Prize/Rewards/White/Picture");
  const Mean blue = meanOf("Prize/Rewards/Blue/Picture");
  const Mean yellow = meanOf("Prize/Rewards/Yellow/Picture");
  const Mean black = meanOf("Prize/Rewards/Black/Picture");
  EXPECT_GT(white.b, 150) << "the white sheet is not light";
  EXPECT_GT(white.r, 150) << "the white sheet is not light";
  EXPECT_GT(blue.b, blue.r + 60) << "the blue sheet is not blue";
  EXPECT_GT(yellow.r, yellow.b + 80) << "the yellow sheet is not yellow";
  EXPECT_GT(yellow.g, yellow.b + 80) << "the yellow sheet is not yellow";
  // The black sheet's body runs from a dark violet to black under white stars and grid lines.
  const float whiteSum = white.r + white.g + white.b;
  EXPECT_LT(black.r + black.g + black.b, 300) << "the black sheet is not dark";
  EXPECT_LT(black.r + black.g + black.b, whiteSum / 2) << "the black sheet is not dark";
}

TEST_F(UndergroundScreensTest, TheFeeIsPaidOnceAndTheRivalsAreRacedWithThePickedBoosters) {
  Player()->Thrift()->SetFunds(20000);
  const int32_t funds = Player()->Funds();
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  Click(screen->buttonRace->GameObject());
  auto* car = UntilShown<EventUndergroundCarScreen>();
  ASSERT_TRUE(car);
  EXPECT_EQ(car->_entryFeeLabel->text, "~" + car->EventModel()->EntranceFee);
  Click(car->_confirmButton->GameObject());
  auto* rivals = UntilShown<EventUndergroundOpponentsScreen>();
  ASSERT_TRUE(rivals);
  const int32_t fee = Event()->ParticipationCost()->Amount();
  EXPECT_EQ(Player()->Funds(), funds - fee);
  EXPECT_EQ(feeReports_->count, 1);
  EXPECT_EQ(Event()->State(), wire::EventState::STARTED);

  ASSERT_EQ(rivals->OpponentViews().size(), 4u);
  EXPECT_FALSE(rivals->_selectedOpponentView->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(rivals->_racesLeftLabel->text, Localize("labelUnChallRaceCounter") + " 1/5");
  int shownStages = 0;
  for (const auto& stage : rivals->Stages()) shownStages += stage->GameObject()->ActiveSelf();
  EXPECT_EQ(shownStages, 5);
  Frames(20);
  EXPECT_TRUE(Active(rivals->GameObject(), "Hint"));
  Click(rivals->OpponentViews()[2]->GameObject());
  ASSERT_TRUE(rivals->_selectedOpponentView->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(rivals->LastSelectedOpponent(), rivals->OpponentViews()[2].get());
  // The picked rival's panel takes the hint's place, and every booster reads its whole name.
  EXPECT_FALSE(Active(rivals->GameObject(), "Hint"));
  Ui().Canvas()->Rebuild();
  for (const auto& booster : rivals->_selectedOpponentView->boosters->PlayerBoosters())
    EXPECT_FALSE(booster->_boosterName->Mesh().truncated) << booster->_boosterName->Text();

  // An owned booster is picked freely; one to buy only when the premium funds cover it.
  Player()->Thrift()->SetPremiumFunds(0);
  auto* panel = rivals->_selectedOpponentView->boosters.get();
  const auto& buttons = panel->PlayerBoosters();
  ASSERT_EQ(buttons.size(), 4u);
  Frames(20);  // presses closer than 0.2 s to the last release are ignored
  Click(buttons[0]->GameObject());
  EXPECT_TRUE(panel->ActivatedPlayerBoosters().empty());
  EXPECT_TRUE(Until([&] { return Ui().DoesScreenExist<NotEnoughPremiumScreen>(); }));
}

// Each rival's card carries the flag of his country beside his name, drawn, as the server (here
// the offline world) names it.
TEST_F(UndergroundScreensTest, EachRivalsCardShowsTheFlagOfHisCountryBesideHisName) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  ASSERT_EQ(rivals->OpponentViews().size(), 4u);
  Frames(40);
  const ui::Image frame = Render();
  const float scale = Ui().Canvas()->Scale();
  std::set<std::string> flags;
  for (const auto& card : rivals->OpponentViews()) {
    OpponentView* view = card->opponentView.get();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->flag) << "the rival's card has no flag";
    const std::string& picture = view->flag->Picture();
    EXPECT_EQ(picture.rfind("sprites/Flags/country_", 0), 0u) << picture;
    EXPECT_NE(picture, "sprites/Flags/country_0");
    flags.insert(picture);
    EXPECT_TRUE(view->flag->GameObject()->ActiveInHierarchy());
    // Drawn: the flag's area differs from the card's plate beside the name.
    const ui::Rect r = view->flag->GameObject()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect name = view->nameText->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(r.x1, name.x0 + 1) << "the flag stands over the name";
    std::set<uint32_t> colours;
    for (int y = static_cast<int>(r.y0 * scale); y < static_cast<int>(r.y1 * scale); ++y)
      for (int x = static_cast<int>(r.x0 * scale); x < static_cast<int>(r.x1 * scale); ++x)
        if (x >= 0 && y >= 0 && x < frame.width && y < frame.height)
          colours.insert(frame.At(x, y) >> 8);
    EXPECT_GT(colours.size(), 2u) << picture << " is not drawn";
  }
  // The four rivals come from different countries.
  EXPECT_EQ(flags.size(), 4u);

  // The picked rival's panel sets the player and the rival each beside a flag too.
  Click(rivals->OpponentViews()[1]->GameObject());
  auto* panel = rivals->_selectedOpponentView.get();
  ASSERT_TRUE(Until([&] { return panel->GameObject()->ActiveInHierarchy(); }));
  for (OpponentView* view : {panel->playerView.get(), panel->opponentView.get()}) {
    ASSERT_TRUE(view && view->flag) << "the picked rival's panel has no flag";
    EXPECT_TRUE(view->flag->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(view->flag->Picture().rfind("sprites/Flags/country_", 0), 0u)
        << view->flag->Picture();
  }
  EXPECT_EQ(panel->opponentView->flag->Picture(),
            rivals->OpponentViews()[1]->opponentView->flag->Picture());
}

// Boosters picked for the race stay picked when the player looks at another rival: the frame
// that shows the pick and the boosters the race is started with agree, and a press on the
// picked booster takes it off again.
// Back in the room after the server offered a new rival, his card goes and comes back with the
// new rival, while the other cards stand still; a first showing brings every card at once, and
// the rival picked comes up in the panel below.
TEST_F(UndergroundScreensTest, AReplacedRivalsCardGoesAndComesBackAndThePickedOneComesUp) {
  UndergroundChallengeRules::GameEventCache::EventScreens().Clear();
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  auto alpha = [](UndergroundOpponent* card) {
    return card->GameObject()->GetComponent<CanvasGroup>()->Alpha();
  };
  const auto cards = rivals->OpponentViews();
  ASSERT_EQ(cards.size(), 4u);
  for (const auto& card : cards) EXPECT_FLOAT_EQ(alpha(card.get()), 1);

  // The picked rival's panel fades up.
  auto* panel = rivals->_selectedOpponentView.get();
  ASSERT_TRUE(panel);
  auto* panelGroup = panel->GameObject()->GetComponent<CanvasGroup>();
  ASSERT_TRUE(panelGroup);
  Click(cards[2]->GameObject());
  float faintest = 1;
  for (int i = 0; i < 30; ++i) {
    faintest = std::min(faintest, panelGroup->Alpha());
    Frame();
  }
  EXPECT_LT(faintest, 0.5f) << "the panel came up at once";
  EXPECT_FLOAT_EQ(panelGroup->Alpha(), 1);

  Ptr<List<Ptr<wire::ShortOpponentGame>>> games =
      Event()->RacePrepareResponse()->ShortOpponentGames()->Games();
  ASSERT_TRUE(games && games->Count() >= 4);
  Ptr<wire::ShortOpponentGame> fresh = wire::Clone((*games)[1]);
  fresh->Opponent()->SetName("Fresh Rival");
  (*games)[1] = fresh;
  Ui().ClearOnlyForTests();
  Frame();
  Ui().Open<EventUndergroundOpponentsScreen>();
  float replacedLeast = 1, keptLeast = 1;
  UndergroundOpponent *replaced = nullptr, *kept = nullptr;
  for (int i = 0; i < 90; ++i) {
    Frame();
    rivals = Ui().GetScreen<EventUndergroundOpponentsScreen>();
    if (!rivals || rivals->OpponentViews().size() < 4) continue;
    replaced = rivals->OpponentViews()[1].get();
    kept = rivals->OpponentViews()[2].get();
    replacedLeast = std::min(replacedLeast, alpha(replaced));
    keptLeast = std::min(keptLeast, alpha(kept));
  }
  ASSERT_TRUE(replaced && kept);
  EXPECT_LT(replacedLeast, 0.3f) << "the replaced card never went";
  EXPECT_FLOAT_EQ(alpha(replaced), 1) << "the new rival's card is back";
  EXPECT_FLOAT_EQ(keptLeast, 1) << "a kept card moved";
  EXPECT_EQ(Text(replaced->GameObject(), "Name"), "Fresh Rival");
}

// A booster that a rival's car carries is lit on his card in the kind's own colours, the ones
// the picked rival's panel shows it in, where the lime tint drew nitro green and power olive.
TEST_F(UndergroundScreensTest, ARivalsCarriedBoostersAreLitInTheColoursThePanelShowsThem) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Frames(20);
  auto* panel = rivals->_selectedOpponentView->boosters.get();
  ASSERT_TRUE(panel);
  int lit = 0;
  for (const Ref<UndergroundOpponent>& card : rivals->OpponentViews()) {
    Click(card->GameObject());
    Frames(20);
    std::map<wire::CarBooster, UiColor> shown;
    for (const Ptr<SceneObject>& o : panel->_opponentBoosterParent->Children())
      if (auto* icon = o->ActiveSelf() ? o->GetComponent<UndergroundBooster>() : nullptr)
        shown[icon->CarBooster()] = icon->_icon->Color();
    const auto& carried = card->BoosterTypes();
    for (const std::string& path : card->boosterPaths) {
      SceneObject* o = card->GameObject()->Find(path);
      auto* icon = o ? o->GetComponent<UndergroundBooster>() : nullptr;
      ASSERT_TRUE(icon) << path;
      if (std::find(carried.begin(), carried.end(), icon->CarBooster()) == carried.end()) continue;
      ++lit;
      ASSERT_TRUE(shown.count(icon->CarBooster())) << wire::EnumName(icon->CarBooster());
      EXPECT_EQ(icon->_icon->Color(), shown[icon->CarBooster()])
          << card->Model()->Name << "'s " << wire::EnumName(icon->CarBooster());
    }
  }
  EXPECT_GT(lit, 0) << "no rival carries a booster";
}

TEST_F(UndergroundScreensTest, PickedBoostersStayPickedWhenAnotherRivalIsChosen) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Player()->Thrift()->SetPremiumFunds(100000);
  Frames(20);
  Click(rivals->OpponentViews()[2]->GameObject());
  auto* panel = rivals->_selectedOpponentView->boosters.get();
  ASSERT_TRUE(panel);
  const auto buttons = panel->PlayerBoosters();
  ASSERT_EQ(buttons.size(), 4u);
  Frames(20);
  Click(buttons[0]->GameObject());
  ASSERT_EQ(panel->ActivatedPlayerBoosters(), std::vector{buttons[0]->CarBooster()});
  Frames(20);
  Click(rivals->OpponentViews()[1]->GameObject());
  ASSERT_EQ(rivals->LastSelectedOpponent(), rivals->OpponentViews()[1].get());
  EXPECT_TRUE(buttons[0]->_frame->ActiveSelf());
  EXPECT_EQ(panel->ActivatedPlayerBoosters(), std::vector{buttons[0]->CarBooster()});
  Frames(20);
  Click(buttons[0]->GameObject());
  EXPECT_FALSE(buttons[0]->_frame->ActiveSelf());
  EXPECT_TRUE(panel->ActivatedPlayerBoosters().empty());
}

// The picked rival's card stands out from the others with the look's white frame and tick,
// and the mark moves with the pick, by mouse and by keys.
TEST_F(UndergroundScreensTest, ThePickedRivalsCardAloneShowsItIsPicked) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Frames(20);
  const auto cards = rivals->OpponentViews();
  ASSERT_EQ(cards.size(), 4u);
  auto marked = [&] {
    std::vector<int> shown;
    for (size_t i = 0; i < cards.size(); ++i) {
      SceneObject* mark = cards[i]->GameObject()->Find("Chosen");
      const UiPlate* plate = mark ? mark->GetComponent<UiPlate>() : nullptr;
      if (mark && mark->ActiveInHierarchy() && plate && plate->border > 0 && mark->Find("Tick") &&
          mark->Find("Tick")->ActiveInHierarchy())
        shown.push_back(static_cast<int>(i));
    }
    return shown;
  };
  EXPECT_EQ(marked(), std::vector<int>{}) << "a card is marked before any pick";
  Click(cards[2]->GameObject());
  EXPECT_EQ(marked(), std::vector<int>{2});
  Frames(20);
  Ui().InputModule()->SetSelected(cards[2]->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(3);
  ASSERT_EQ(Ui().InputModule()->Selected(), cards[1]->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  ASSERT_EQ(rivals->LastSelectedOpponent(), cards[1].get());
  EXPECT_EQ(marked(), std::vector<int>{1});
}

// The keys' ring round the picked card and its glow leave the card's tick as it reads without
// them: the tick is drawn the same whether the card was picked by mouse or carries the ring.
TEST_F(UndergroundScreensTest, ThePickedRivalsTickStaysReadableUnderTheKeysRing) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Frames(20);
  const auto cards = rivals->OpponentViews();
  ASSERT_EQ(cards.size(), 4u);
  Click(cards[1]->GameObject());
  Frames(20);
  SceneObject* tick = cards[1]->GameObject()->Find("Chosen/Tick");
  ASSERT_TRUE(tick && tick->ActiveInHierarchy());
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect r = RectOf(tick);
  auto drawn = [&] { return ui::testing::PixelsIn(Render(), r, scale); };
  const std::vector<uint32_t> bare = drawn();
  Ui().InputModule()->SetSelected(cards[0]->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(10);
  ASSERT_EQ(Ui().InputModule()->Selected(), cards[1]->GameObject());
  const std::vector<uint32_t> ringed = drawn();
  ASSERT_EQ(bare.size(), ringed.size());
  ASSERT_FALSE(bare.empty());
  EXPECT_EQ(ui::testing::PixelsChanged(bare, ringed, 24), 0)
      << "of " << bare.size() << " pixels of the tick";
}

TEST_F(UndergroundScreensTest, WithoutTheFeeTheNotEnoughFundsPopupOpensAndNothingIsPaid) {
  Player()->Thrift()->SetFunds(100);
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  Click(screen->buttonRace->GameObject());
  auto* car = UntilShown<EventUndergroundCarScreen>();
  ASSERT_TRUE(car);
  Click(car->_confirmButton->GameObject());
  auto* popup = UntilShown<NotEnoughFundsScreen>();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->NotEnoughAmount(), Event()->ParticipationCost()->Amount() - 100);
  EXPECT_FALSE(Ui().DoesScreenExist<EventUndergroundCarScreen>());
  EXPECT_EQ(Player()->Funds(), 100);
  EXPECT_EQ(Event()->State(), wire::EventState::ASSIGNED);
}

TEST_F(UndergroundScreensTest, RaceWithNoRivalPickedAsksForOneAndRacesOnceOneIsPicked) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  ASSERT_FALSE(rivals->LastSelectedOpponent());
  Frames(20);
  Click(rivals->_raceButton->GameObject());
  EXPECT_TRUE(Until([&] { return Ticked("labelUCChooseRival"); }));
  Frames(30);
  EXPECT_FALSE(RaceInScene());
  EXPECT_TRUE(Ui().DoesScreenExist<EventUndergroundOpponentsScreen>());
  EXPECT_EQ(Event()->OpponentIndex, 0);

  // The button still works: a rival picked, the next press loads his race.
  Click(rivals->OpponentViews()[2]->GameObject());
  ASSERT_EQ(rivals->LastSelectedOpponent(), rivals->OpponentViews()[2].get());
  const int32_t picked = rivals->OpponentViews()[2]->Index();
  EXPECT_NE(picked, 0);
  Frames(20);
  Click(rivals->_raceButton->GameObject());
  ASSERT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
  EXPECT_EQ(Event()->OpponentIndex, picked);
}

namespace {

// The offline service, whose race preparation can be told to fail as a server's may.
class RefusingGameEventManager : public OfflineGameEventManager {
 public:
  bool refuse = false;
  void PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                   Callback<std::exception_ptr> onFailure) override {
    if (!refuse) return OfflineGameEventManager::PrepareRace(event, onSuccess, onFailure);
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("the preparation was refused")));
  }
};

}  // namespace

// Back from the rivals, the challenge just entered shows as under way, its block fading up, and
// continues to them.
TEST_F(UndergroundScreensTest, BackFromTheRivalsTheEnteredChallengeContinues) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Escape();
  float faintest = 1;
  for (int i = 0; i < 90; ++i) {
    Frame();
    auto* shown = Ui().GetScreen<EventUndergroundScreen>();
    SceneObject* block = shown ? shown->GameObject()->Find("State/Resume") : nullptr;
    CanvasGroup* group = block ? block->GetComponent<CanvasGroup>() : nullptr;
    if (group && block->ActiveInHierarchy()) faintest = std::min(faintest, group->Alpha());
  }
  EXPECT_LT(faintest, 0.5f) << "the block came up at once";
  auto* screen = UntilShown<EventUndergroundScreen>();
  ASSERT_TRUE(screen);
  SceneObject* o = screen->GameObject();
  EXPECT_TRUE(Active(o, "State/Resume"));
  CanvasGroup* resume = o->Find("State/Resume")->GetComponent<CanvasGroup>();
  ASSERT_TRUE(resume);
  EXPECT_FLOAT_EQ(resume->Alpha(), 1);
  EXPECT_FALSE(Active(o, "State/NotStarted"));
  EXPECT_FALSE(Active(o, "Footer/Button-Race"));
  ASSERT_TRUE(Active(o, "Footer/Button-Continue"));
  EXPECT_TRUE(Event()->IsRacePrepareResponseValid());
  Frames(20);
  Click(screen->ContinueButton()->GameObject());
  EXPECT_TRUE(UntilShown<EventUndergroundOpponentsScreen>());
}

// Back by keys from the rivals of a running challenge, the ring starts on CONTINUE, the way on,
// and Return takes the player back to the rivals rather than out of the challenge.
TEST_F(UndergroundScreensTest, BackByKeysTheRingStartsOnContinueAndReturnGoesOn) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Escape();
  auto* screen = UntilShown<EventUndergroundScreen>();
  ASSERT_TRUE(screen);
  Frames(20);
  ASSERT_TRUE(screen->ContinueButton()->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->ContinueButton()->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(UntilShown<EventUndergroundOpponentsScreen>());
}

// Opened by keys on a finished challenge, the ring starts on the claim, the way on, and Return
// takes the player to the prizes rather than out of the challenge.
TEST_F(UndergroundScreensTest, OnAFinishedChallengeTheRingStartsOnTheClaimAndReturnClaims) {
  Event()->SetState(wire::EventState::COMPLETED);
  Ptr<GameEventModel> model =
      DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
          wire::EventType::UNDERGROUND_CHALLENGE, true);
  ASSERT_TRUE(model);
  model->UpdateData(Event());
  ASSERT_TRUE(model->IsCompleted);
  // The lobby played by keys: the screen opens with the keys in use.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  Frames(20);
  SceneObject* claim = screen->GameObject()->Find("Footer/Button-Claim");
  ASSERT_TRUE(claim && claim->ActiveInHierarchy());
  EXPECT_FALSE(Active(screen->GameObject(), "Footer/Button-Race"));
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), claim)
      << "the ring stands on " << Ui().InputModule()->Selected()->Name();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(UntilShown<EventUndergroundRewardScreen>());
}

// Continuing a started challenge whose preparation fails gives the input back and keeps the
// screen; when the challenge is gone from the car's events meanwhile, the screen closes.
TEST_F(UndergroundScreensTest, AFailedPreparationOnContinueLetsTheInputGo) {
  // Screens keep the service they were made with: the refusing one comes first.
  auto refusing = New<RefusingGameEventManager>();
  DependencyInjector::ReplaceComponent<GameEventManager>(refusing);
  bool loaded = false;
  refusing->LoadEventsForCurrentCar({{Keep{&Ui()}, [&loaded] { loaded = true; }}});
  ASSERT_TRUE(Until([&] { return loaded; }));
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Escape();
  auto* screen = UntilShown<EventUndergroundScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->ContinueButton()->GameObject()->ActiveInHierarchy());
  refusing->refuse = true;
  for (bool eventGone : {false, true}) {
    SCOPED_TRACE(eventGone ? "the event is gone" : "the event is there");
    if (eventGone) refusing->EventsList()->Clear();
    Event()->ClearRaceResponces();  // the five minutes of the answer ran out
    Frames(20);
    Click(screen->ContinueButton()->GameObject());
    EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
    EXPECT_FALSE(Ui().GetAlert()->Shown()) << "a refusal the service answered is no fault";
    EXPECT_FALSE(Ui().DoesScreenExist<EventUndergroundOpponentsScreen>());
    if (!eventGone) EXPECT_EQ(Ui().GetScreen<EventUndergroundScreen>(), screen);
  }
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventUndergroundScreen>(); }));
}

// An entry the server refuses costs nothing: the player is back on the challenge with the input
// free, the fee unpaid and the challenge not started.
TEST_F(UndergroundScreensTest, ARefusedEntryKeepsTheFundsAndGoesBackToTheChallenge) {
  auto refusing = New<RefusingGameEventManager>();
  DependencyInjector::ReplaceComponent<GameEventManager>(refusing);
  bool loaded = false;
  refusing->LoadEventsForCurrentCar({{Keep{&Ui()}, [&loaded] { loaded = true; }}});
  ASSERT_TRUE(Until([&] { return loaded; }));
  refusing->refuse = true;
  Player()->Thrift()->SetFunds(20000);
  auto* screen = OpenFromTile();
  ASSERT_TRUE(screen);
  Click(screen->buttonRace->GameObject());
  auto* car = UntilShown<EventUndergroundCarScreen>();
  ASSERT_TRUE(car);
  Click(car->_confirmButton->GameObject());
  Click(car->_confirmButton->GameObject());
  EXPECT_TRUE(UntilShown<EventUndergroundScreen>());
  EXPECT_FALSE(Ui().DoesScreenExist<EventUndergroundCarScreen>());
  EXPECT_FALSE(Ui().DoesScreenExist<EventUndergroundOpponentsScreen>());
  EXPECT_EQ(Player()->Funds(), 20000);
  EXPECT_EQ(Event()->State(), wire::EventState::ASSIGNED);
  EXPECT_EQ(feeReports_->count, 0) << "a refused entry is not reported as spent";
}

// By keys in the race room: Down from a rival reaches the race button, Return picks the rival,
// and then Down goes through the boosters to the race button.
// Back in the room after a lost race, the losses left count the loss, as the race count reads
// the stage the challenge stands at.
TEST_F(UndergroundScreensTest, BackInTheRoomAfterALossTheLossesLeftCountIt) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  const int32_t count = Event()->LossCount();
  EXPECT_EQ(rivals->_triesLeftLabel->text, "x" + std::to_string(count));
  Event()->SetLoss(1);
  Ui().ClearOnlyForTests();
  Frame();
  Ui().Open<EventUndergroundOpponentsScreen>();
  rivals = UntilShown<EventUndergroundOpponentsScreen>();
  ASSERT_TRUE(rivals);
  EXPECT_EQ(rivals->_triesLeftLabel->text, "x" + std::to_string(count - 1));
  EXPECT_EQ(rivals->_racesLeftLabel->text, Localize("labelUnChallRaceCounter") + " 1/5");
}

// A stage race costs an attempt once it has started: one that never ends (a stalled engine
// sends no end) stays lost, a won one gives it back, a lost one costs it once. The last attempt
// spent on a race that never ended ends the run.
TEST_F(UndergroundScreensTest, AStageRaceThatNeverEndsCostsAnAttempt) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  auto events = DependencyInjector::Resolve<GameEventManager>();
  const int32_t count = Event()->LossCount();
  ASSERT_EQ(count, 3);
  auto start = [&] {
    int answer = 0;
    events->StartRace(Event(), {{Keep{&Ui()}, [&answer] { answer = 1; }}},
                      {{Keep{&Ui()}, [&answer] { answer = -1; }}});
    return answer;
  };
  auto end = [&](int32_t millis) {
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(millis);
    events->OfflineModTimeForTests = 20;
    bool ended = false;
    events->EndRace(Event(), details, {{Keep{&Ui()}, [&ended] { ended = true; }}}, {}, false,
                    false);
    return ended;
  };
  auto room = [&] {
    Ui().ClearOnlyForTests();
    Frame();
    Ui().Open<EventUndergroundOpponentsScreen>();
    return UntilShown<EventUndergroundOpponentsScreen>();
  };

  ASSERT_EQ(start(), 1);  // the engine stalls: no end comes
  rivals = room();
  ASSERT_TRUE(rivals);
  EXPECT_EQ(rivals->_triesLeftLabel->text, "x2");
  ASSERT_EQ(start(), 1);
  ASSERT_TRUE(end(10000));  // won
  EXPECT_EQ(Event()->Loss(), 1);
  EXPECT_EQ(Event()->Thrift()->Race(), 1);
  ASSERT_EQ(start(), 1);
  ASSERT_TRUE(end(30000));  // lost
  EXPECT_EQ(Event()->Loss(), 2);
  rivals = room();
  ASSERT_TRUE(rivals);
  EXPECT_EQ(rivals->_triesLeftLabel->text, "x1");

  ASSERT_EQ(start(), 1);  // stalled again: the last attempt is gone
  EXPECT_EQ(start(), -1) << "a spent run races on";
  EXPECT_EQ(Event()->State(), wire::EventState::ASSIGNED);
  EXPECT_EQ(Event()->Loss(), 0);
}

TEST_F(UndergroundScreensTest, TheRaceRoomIsPlayedByKeys) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  auto tap = [&](SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(15);  // presses closer than 0.2 s to the last release are ignored
  };
  SceneObject* first = rivals->OpponentViews()[0]->GameObject();
  SceneObject* race = rivals->_raceButton->GameObject();
  Ui().InputModule()->SetSelected(first);
  Frames(2);
  tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(selected(), race);
  Ui().InputModule()->SetSelected(first);
  Frames(2);
  tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(rivals->_selectedOpponentView->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(rivals->LastSelectedOpponent(), rivals->OpponentViews()[0].get());
  tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  const auto& boosters = rivals->_selectedOpponentView->boosters->PlayerBoosters();
  ASSERT_FALSE(boosters.empty());
  EXPECT_EQ(selected(), boosters.front()->GameObject());
  tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(selected(), boosters[1]->GameObject());
  tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(selected(), race);
}

// The longest challenge runs ten races: its whole strip stands left of the race count's plate,
// with no stage's mark or cash under it.
TEST_F(UndergroundScreensTest, TheStripOfTheLongestChallengeStandsClearOfTheRaceCount) {
  ASSERT_TRUE(Event());
  Event()->SetRaceCount(10);
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  const ui::Rect status = RectOf(rivals->GameObject()->Find("Status"));
  int shown = 0;
  for (const auto& stage : rivals->Stages()) {
    if (!stage->GameObject()->ActiveInHierarchy()) continue;
    ++shown;
    const ui::Rect tile = RectOf(stage->GameObject());
    EXPECT_LE(tile.x1, status.x0) << stage->GameObject()->Name();
    EXPECT_GE(tile.x0, 0.0f) << stage->GameObject()->Name();
  }
  EXPECT_EQ(shown, 10);
}

// A rival's name, however long, ends before his car's rating begins on his card, a rating of
// three figures too.
TEST_F(UndergroundScreensTest, EachRivalsNameStandsClearOfHisRating) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  // The longest of the rivals' names, on every card.
  for (const auto& game : *Event()->RacePrepareResponse()->ShortOpponentGames()->Games()) {
    game->OpponentCar()->SetPotentialRank(470);
    game->Opponent()->SetName("Lowrider Sol");
  }
  Ui().ClearOnlyForTests();
  Frame();
  Ui().Open<EventUndergroundOpponentsScreen>();
  rivals = UntilShown<EventUndergroundOpponentsScreen>();
  ASSERT_TRUE(rivals);
  Frames(60);  // the replaced cards come back
  ASSERT_EQ(rivals->OpponentViews().size(), 4u);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_underground_long_rival_names.png");
  for (const auto& card : rivals->OpponentViews()) {
    SceneObject* root = card->GameObject();
    const ui::Rect nameBox = RectOf(root->Find("Name"));
    const ui::Rect rankBox = RectOf(root->Find("Rank"));
    auto* name = root->Find("Name")->GetComponent<UiText>();
    auto* rank = root->Find("Rank")->GetComponent<UiText>();
    ASSERT_FALSE(name->Text().empty());
    ASSERT_FALSE(rank->Text().empty());
    // The name is laid from the left of its box, the rating from the right of its own.
    const float nameEnd = nameBox.x0 + name->Mesh().size.x;
    const float rankStart = rankBox.x1 - rank->Mesh().size.x;
    // A gap as wide as the rating's own gear mark keeps the two apart to the eye.
    EXPECT_LE(nameEnd + 12.0f, rankStart)
        << name->Text() << " runs into " << rank->Text() << ": " << nameEnd << " " << rankStart;
    EXPECT_LE(nameBox.x1, rankBox.x0) << name->Text() << ": the boxes overlap";
    EXPECT_FALSE(name->Mesh().truncated) << name->Text() << " is cut short";
    EXPECT_LE(name->Mesh().size.y, nameBox.y1 - nameBox.y0)
        << name->Text() << " runs out of its box";
  }
}

// Each booster's name, the longest too, is whole and stands inside its leaning tile at its own
// height: low on the tile the sides have moved left by the lean, and the name moves with them,
// clear of the next tile and of the keys' ring.
TEST_F(UndergroundScreensTest, EachBoostersNameStaysWholeInsideItsLeaningTile) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Frames(20);
  Click(rivals->OpponentViews()[0]->GameObject());
  auto* panel = rivals->_selectedOpponentView->boosters.get();
  ASSERT_TRUE(panel);
  const auto buttons = panel->PlayerBoosters();
  ASSERT_EQ(buttons.size(), 4u);
  Frames(20);
  for (const auto& button : buttons) {
    SceneObject* tile = button->GameObject();
    auto* name = button->_boosterName.get();
    ASSERT_TRUE(name);
    Ui().Canvas()->Rebuild();
    ASSERT_FALSE(name->Text().empty());
    EXPECT_FALSE(name->Mesh().truncated) << name->Text() << " is cut short";
    // Clear of the tile's rounded side by more than the slant of the letters.
    ui::testing::ExpectLineInsideLeaning(*name, *tile->GetComponent<UiPlate>(), 8);
  }
}

// Each rival's card shows the maker's logo of the rival's car beside its picture.
TEST_F(UndergroundScreensTest, EachRivalsCardShowsTheLogoOfHisCarsMaker) {
  auto* rivals = EnterRaceRoom();
  ASSERT_TRUE(rivals);
  Frames(20);
  ASSERT_EQ(rivals->OpponentViews().size(), 4u);
  for (const auto& card : rivals->OpponentViews()) {
    auto* view = card->GameObject()->GetComponent<OpponentView>();
    ASSERT_TRUE(view);
    UiPicture* logo = view->brandIcon.get();
    ASSERT_TRUE(logo) << card->GameObject()->Name() << " has no logo";
    EXPECT_TRUE(logo->GameObject()->ActiveInHierarchy());
    EXPECT_FALSE(logo->Picture().empty()) << card->GameObject()->Name();
    // The logo stands inside the card, clear of the rival's name above it.
    const ui::Rect box = RectOf(logo->GameObject());
    const ui::Rect tile = RectOf(card->GameObject());
    const ui::Rect name = RectOf(card->GameObject()->Find("Name"));
    EXPECT_GE(box.x0, tile.x0);
    EXPECT_LE(box.y1, tile.y1);
    EXPECT_GE(box.y0, name.y1);
  }
}
