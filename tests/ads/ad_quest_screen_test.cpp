// The ad quest as the offline player meets it on the store page: a week of seven rewards, one
// video a day; the day's tile by its state; the video pays today's reward through the popup and
// the button gives way to the time to the next day; the Sunday prize waits for the other six.
#include "ads/quest/ad_quest_screen.h"
#include "ads/quest/ad_quest_manager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_bar_funds.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer_by_server.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

using State = AdQuestRewardElement::AdQuestRewardState;

// Noon of a Wednesday and of a Sunday of the same week, and the Monday that ends it.
constexpr int64_t kMondayNoon = 1797854400;
constexpr int64_t kWednesdayNoon = 1798027200;
constexpr int64_t kSundayNoon = 1798372800;
constexpr int64_t kNextMonday = 1798416000;

class AdQuestScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  AdQuestManager& Quest() { return *DependencyInjector::Resolve<AdQuestManager>(); }
  // The server clock at `unixSeconds` (the offline clock adds the machine's zone), within a week
  // that ends next Monday and with these days collected.
  void Week(int64_t unixSeconds, const std::vector<int32_t>& collected) {
    const int64_t zone = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() -
                         Time::NowUnixMs() / 1000;
    Runtime::Current()->SetVirtualClock(true, (unixSeconds - zone) * 1000);
    Player().SetAdvertisingQuestExpirationTime(static_cast<int32_t>(kNextMonday));
    auto days = New<List<int32_t>>();
    for (int32_t day : collected) days->Add(day);
    Player().Thrift()->SetCollectedAdvertisingQuestPrizes(days);
    Player().SetAdvertisingQuestStage(static_cast<int32_t>(collected.size()));
  }
  AdQuestScreen* OpenFromTheStorePage() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Click(lobby->storePageButton->GameObject());
    Frames(30);
    SceneObject* tile = lobby->GameObject()->Find("Pages/Page-Store/Grid/Tile-DailyGift");
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    Click(tile);
    AdQuestScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<AdQuestScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  static std::vector<State> States(const AdQuestScreen& screen) {
    std::vector<State> states;
    for (AdQuestRewardElement* tile : screen.Tiles()) states.push_back(tile->State());
    return states;
  }
  static std::string Text(const Ref<UiText>& label) { return label ? label->Text() : "<none>"; }
};

TEST_F(AdQuestScreenTest, AWednesdayWithTwoDaysCollectedShowsEachDayAndWaitsForTomorrow) {
  Week(kWednesdayNoon, {1, 3});
  Player().SetTimeCreated(static_cast<int32_t>(kWednesdayNoon - 30 * 86400));
  EXPECT_EQ(Quest().Today(), 3);
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(States(*screen),
            (std::vector<State>{State::Collected, State::Missed, State::Collected, State::Next,
                                State::Next, State::Next, State::Next}));
  // Today's reward is taken: the button stays but plays nothing, and the next day counts down.
  EXPECT_TRUE(screen->mainButton->GameObject()->ActiveSelf());
  EXPECT_FALSE(screen->mainButton->Interactable());
  EXPECT_FALSE(screen->mainButtonText->ActiveSelf());
  EXPECT_TRUE(screen->nextVideoRoot->ActiveSelf());
  EXPECT_FALSE(screen->nextVideoTimer->IsEnded());
  EXPECT_EQ(Text(screen->collectedText), "Collected rewards: 2/6");
  // Each locked day opens at its own midnight: Thursday in 12 hours, Sunday in three and a half
  // days; the week's end is next Monday.
  SceneObject* thursday = screen->Tiles()[3]->lockPanel.get();
  EXPECT_TRUE(thursday->ActiveSelf());
  EXPECT_EQ(Quest().NextMidnight(), kWednesdayNoon + 12 * 3600);
  EXPECT_EQ(Quest().GetExpirationTime(), kNextMonday);
  // A press on the Sunday prize says what opens it.
  Click(screen->Tiles()[6]->GameObject());
  Frames(2);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::string hint = Localize(AdQuestRewardElement::MainPrizeLocalizationKey);
  bool shown = tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == hint;
  for (const auto& t : tickers->Queue()) shown = shown || t.Message == hint;
  EXPECT_TRUE(shown);
}

// Midnight comes while the quest is open: the countdown to the next video ends, Wednesday is
// today and its video can be watched, with no countdown left standing at zero.
TEST_F(AdQuestScreenTest, MidnightWhileTheQuestIsOpenMakesTheNextDaysVideoReady) {
  const int64_t tuesdayLate = kWednesdayNoon - 12 * 3600 - 2;
  Week(tuesdayLate, {2});
  Player().SetTimeCreated(static_cast<int32_t>(tuesdayLate - 30 * 86400));
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(Quest().Today(), 2);
  EXPECT_EQ(screen->Tiles()[1]->State(), State::Collected);
  EXPECT_EQ(screen->Tiles()[2]->State(), State::Next);
  EXPECT_TRUE(screen->nextVideoRoot->ActiveSelf());
  EXPECT_FALSE(screen->mainButton->Interactable());
  ASSERT_TRUE(Until([&] { return Quest().Today() == 3; }));
  ASSERT_TRUE(Until([&] { return screen->Tiles()[2]->State() == State::Available; }));
  EXPECT_EQ(screen->Tiles()[1]->State(), State::Collected);
  EXPECT_FALSE(screen->Tiles()[2]->lockPanel->ActiveSelf());
  EXPECT_FALSE(screen->nextVideoRoot->ActiveSelf());
  EXPECT_TRUE(screen->mainButtonText->ActiveSelf());
  EXPECT_TRUE(screen->mainButton->Interactable());
}

// A player who started on Wednesday morning missed nothing of the days before he played: they
// read as before his start, not as missed; a day he did see and let pass is missed.
TEST_F(AdQuestScreenTest, TheDaysBeforeThePlayersStartAreNotCalledMissed) {
  const std::string missed = Localize("labelAdQuestTileMissed");
  struct Case {
    int64_t created;
    std::vector<std::string> labels;  // Monday's and Tuesday's
  } cases[] = {{kWednesdayNoon - 3 * 3600, {"Before you joined", "Before you joined"}},
               {kWednesdayNoon - 36 * 3600, {"Before you joined", missed}},
               {kWednesdayNoon - 30 * 86400, {missed, missed}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.created);
    Week(kWednesdayNoon, {});
    Player().SetTimeCreated(static_cast<int32_t>(c.created));
    AdQuestScreen* screen = OpenFromTheStorePage();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(States(*screen)[2], State::Available);
    for (size_t day = 0; day < 2; ++day) {
      AdQuestRewardElement* tile = screen->Tiles()[day];
      EXPECT_TRUE(tile->missedTint->ActiveSelf());
      SceneObject* label = tile->missedTint->Find("Label");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetComponent<UiText>()->Text(), c.labels[day]) << "day " << day + 1;
    }
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<AdQuestScreen>(); }));
    Frames(15);
  }
}

// On a Saturday of a player who started on Thursday every earlier day wears a cover: its text
// ("Before you joined", "Missed") stays whole inside the tile, and the day's name, however long,
// keeps clear of the cover's icon in the tile's corner, at the size of every other day's name.
TEST_F(AdQuestScreenTest, EveryDaysNameAndCoverTextFitTheirTile) {
  constexpr int64_t kSaturdayNoon = kSundayNoon - 86400;
  Week(kSaturdayNoon, {});
  Player().SetTimeCreated(static_cast<int32_t>(kWednesdayNoon + 86400));
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  Ui().Canvas()->Rebuild();
  Frames(2);  // the texts are laid out, shrunk where they must be, as the canvas draws them
  auto rect = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
  for (size_t day = 0; day < 5; ++day) {
    SCOPED_TRACE(day + 1);
    AdQuestRewardElement* tile = screen->Tiles()[day];
    ASSERT_TRUE(tile->missedTint->ActiveSelf());
    UiText* cover = tile->missedTint->Find("Label")->GetComponent<UiText>();
    EXPECT_FALSE(cover->Text().empty());
    EXPECT_FALSE(cover->Mesh().truncated) << cover->Text();
    const ui::Rect tileBox = rect(tile->GameObject());
    const ui::Rect coverBox = rect(cover->GameObject());
    const float coverInk = cover->Mesh().size.x;
    EXPECT_GE((coverBox.x0 + coverBox.x1 - coverInk) / 2, tileBox.x0) << cover->Text();
    EXPECT_LE((coverBox.x0 + coverBox.x1 + coverInk) / 2, tileBox.x1) << cover->Text();
    SceneObject* nameObject = tile->GameObject()->Find("Day");
    UiText* name = nameObject->GetComponent<UiText>();
    const ui::Rect box = rect(nameObject);
    const float inkHalf = name->Mesh().size.x / 2;
    const ui::Rect ink{box.Center().x - inkHalf, box.y0, box.Center().x + inkHalf, box.y1};
    EXPECT_TRUE(ink.Intersect(rect(tile->missedTint->Find("Icon"))).Empty()) << name->Text();
  }
  // A long name is not drawn smaller than the others: the row of days reads as one.
  const float mondaySize =
      screen->Tiles()[0]->GameObject()->Find("Day")->GetComponent<UiText>()->Mesh().font_size;
  EXPECT_GT(mondaySize, 0);
  for (AdQuestRewardElement* tile : screen->Tiles()) {
    UiText* name = tile->GameObject()->Find("Day")->GetComponent<UiText>();
    EXPECT_EQ(name->Mesh().font_size, mondaySize) << name->Text();
  }
}

TEST_F(AdQuestScreenTest, TodaysVideoPaysItsRewardThroughThePopupByMouseAndThenByKeys) {
  Week(kWednesdayNoon, {1, 2});
  const int32_t gold = Player().PremiumFunds();
  const int32_t cash = Player().Funds();
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Tiles()[2]->State(), State::Available);
  ASSERT_TRUE(screen->mainButton->Interactable());
  // The keys start on the button that plays the video.
  EXPECT_EQ(screen->SelectedItem.get(), screen->mainButton->GameObject());
  Click(screen->mainButton->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  // The offline Wednesday pays an engine kit; the balances are untouched.
  EXPECT_EQ(popup->RewardsList()->Count(), 1);
  EXPECT_EQ(Player().PremiumFunds(), gold);
  EXPECT_EQ(Player().Funds(), cash);
  EXPECT_EQ(Player().AdvertisingQuestStage(), 3);
  EXPECT_TRUE(Quest().IsStageCollected(3));
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(screen->Tiles()[2]->State(), State::Collected);
  EXPECT_FALSE(screen->mainButton->Interactable());
  EXPECT_TRUE(screen->nextVideoRoot->ActiveSelf());
  EXPECT_EQ(Text(screen->collectedText), "Collected rewards: 3/6");
  // Escape leaves for the lobby.
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AdQuestScreen>(); }));
}

// Played by the keys alone: Return plays the video and claims its reward, and then, with no
// second video today, the ring rests on the quest's cross, whose Return leaves for the lobby.
TEST_F(AdQuestScreenTest, AfterTheRewardIsClaimedByKeysTheRingRestsOnTheCross) {
  Week(kWednesdayNoon, {1, 2});
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* close = screen->GameObject()->Find("Panel/Close");
  ASSERT_NE(close, nullptr);
  auto at = [&] { return input->Selected() ? input->Selected()->Path() : std::string("nothing"); };
  Frames(20);
  // The first key shows the ring where the keys start; the next Return presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  ASSERT_EQ(input->Selected(), screen->mainButton->GameObject()) << "the ring is on " << at();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  for (int i = 0; i < 2; ++i) {
    Frames(20);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  }
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  EXPECT_TRUE(Quest().IsStageCollected(3));
  EXPECT_EQ(input->Selected(), close) << "the ring is on " << at();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<AdQuestScreen>(); }));
}

// The video pays the Monday's cash into the profile before its popup comes; the top bar keeps
// the wallet from before it while the video plays and the popup offers CLAIM, and CLAIM counts
// it in.
TEST_F(AdQuestScreenTest, TheTopBarCountsTheVideosCashInOnlyOnClaim) {
  Week(kMondayNoon, {});
  const int64_t cash = Player().Funds();
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel);
  auto shown = [&] { return TopBarCash(*bar); };
  ASSERT_EQ(shown(), cash);
  Click(screen->mainButton->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  int64_t mostWhileWatching = cash;
  ASSERT_TRUE(Until([&] {
    mostWhileWatching = std::max(mostWhileWatching, shown());
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(mostWhileWatching, cash) << "the top bar while the video plays";
  ASSERT_GT(Player().Funds(), cash);  // paid already
  Frames(30);
  EXPECT_EQ(shown(), cash) << "the top bar before CLAIM";
  Click(popup->_claimRewardsButton.get());
  EXPECT_TRUE(Until([&] {
    EXPECT_GE(shown(), cash);
    return shown() == Player().Funds();
  }));
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  EXPECT_FALSE(bar->WalletHeld());
}

// By the keys the quest keeps them, though the top bar stands over it: up from the video's
// button is the cross, and from the cross only down leads on, to the Sunday prize below it and
// from there back to the button.
TEST_F(AdQuestScreenTest, TheArrowsStayOnTheQuest) {
  Week(kWednesdayNoon, {1, 2});
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* watch = screen->mainButton->GameObject();
  SceneObject* close = screen->GameObject()->Find("Panel/Close");
  ASSERT_NE(close, nullptr);
  auto at = [&] { return input->Selected() ? input->Selected()->Path() : std::string("nothing"); };
  auto key = [&](SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(3);
  };
  input->SetSelected(watch);
  Frames(3);
  key(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(input->Selected(), close) << "up went to " << at();
  for (auto [code, sym] : {std::pair{SDL_SCANCODE_UP, SDLK_UP},
                           {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                           {SDL_SCANCODE_LEFT, SDLK_LEFT}}) {
    input->SetSelected(close);
    Frames(3);
    key(code, sym);
    EXPECT_EQ(input->Selected(), close) << SDL_GetScancodeName(code) << " went to " << at();
  }
  key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(input->Selected(), screen->GameObject()->Find("Panel/Days/Day-7"))
      << "down went to " << at();
  key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(input->Selected(), watch) << "down went to " << at();
}

TEST_F(AdQuestScreenTest, TheSundayPrizeOpensOnlyAfterTheSixOtherDays) {
  Week(kSundayNoon, {1, 2, 3, 4, 5});
  EXPECT_EQ(Quest().Today(), AdQuestManager::Sunday);
  AdQuestScreen* screen = OpenFromTheStorePage();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Tiles()[6]->State(), State::Available);
  EXPECT_FALSE(screen->mainButton->GameObject()->ActiveSelf());
  Week(kSundayNoon, {1, 2, 3, 4, 5, 6});
  screen->UpdateView();
  EXPECT_TRUE(screen->mainButton->GameObject()->ActiveSelf());
  EXPECT_TRUE(screen->mainButton->Interactable());
  const int32_t gold = Player().PremiumFunds();
  Click(screen->mainButton->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<MultiRewardPopupScreen>() != nullptr; }));
  EXPECT_EQ(Player().PremiumFunds(), gold + 25);
  EXPECT_TRUE(Quest().IsCompleted());
}

TEST_F(AdQuestScreenTest, TheLobbysAdQuestButtonOpensTheQuestOrSaysWhyNot) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  SceneObject* object = lobby->GameObject()->Find("Navigation/Button-AdQuest");
  ASSERT_NE(object, nullptr);
  Week(kWednesdayNoon, {1});
  Click(object);
  ASSERT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<AdQuestScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AdQuestScreen>() && lobby->Shown(); }));
  // With the quest's offer switched off the button only says that no video can be had.
  auto offers = DependencyInjector::Resolve<VideoOffersManager>();
  offers->GetVideoOfferConfigByType(wire::VideoOfferType::ADVERTISING_QUEST)->SetActive(false);
  Click(object);
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<AdQuestScreen>(), nullptr);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::string why = Localize("labelShopFreeNon");
  bool said = tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == why;
  for (const auto& t : tickers->Queue()) said = said || t.Message == why;
  EXPECT_TRUE(said);
}

// The rules that need no screen: the week begins on Monday, the period's end starts the next
// one here, and a quest without configuration is not offered.
TEST_F(AdQuestScreenTest, DaysCountFromMondayAndAPeriodThatRunsOutStartsTheNext) {
  struct Case {
    int64_t unixSeconds;
    int32_t day;
  };
  const Case cases[] = {{0, 4},  // 1970-01-01, a Thursday
                        {kWednesdayNoon, 3},
                        {kSundayNoon, 7},
                        {kNextMonday, 1},
                        {kNextMonday - 1, 7}};
  for (const Case& c : cases) EXPECT_EQ(AdQuestManager::DayOfWeek(c.unixSeconds), c.day);

  Week(kWednesdayNoon, {1, 2});
  Quest().StartNextStage();
  EXPECT_EQ(Player().AdvertisingQuestStage(), 0);
  EXPECT_NEAR(Quest().GetExpirationTime(), kWednesdayNoon + 7 * 86400, 2);
  EXPECT_EQ(Quest().GetPrizes().size(), 7u);
  EXPECT_TRUE(Quest().IsQuestAvailable());
}

}  // namespace
