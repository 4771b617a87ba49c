// The opponent search as the player meets it offline, where the search finds a recorded rival at
// once: the cards fill, the bets start and end in the race, the back key gives the search up,
// and a catalogue with nothing to show does not hold the search up.
#include "realtime/search_opponent_screen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "../race/race_scene_fixture.h"
#include "automation/wait_conditions.h"
#include "core/application_event_dispatcher.h"
#include "core/time/time_manager.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "net/client.h"
#include "net/opponent_game_wrapper.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "realtime/bets_controller.h"
#include "realtime/network_connector.h"
#include "realtime/race_real_time.h"
#include "realtime/racer_card.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"
#include "social/tickers/tickers_manager.h"
#include "tutorial/dynamic_elements.h"
#include "tutorial/tutorial_element.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "ui/widgets/button_highlighter.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Opponent.h"
#include "wire/OpponentGame.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeSearchOpponentRequest.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/SpecialAppearance.h"

namespace {

class SearchOpponentScreenTest : public race::testing::RaceSceneTest {
 protected:
  SearchOpponentScreen* OpenSearch() {
    auto* screen = Ui().Open<SearchOpponentScreen>();
    EXPECT_NE(screen, nullptr);
    if (screen) screen->Init(false);
    return screen;
  }
  static std::string TextOf(UiText* label) { return label ? label->Text() : std::string(); }
};

// A search the test answers itself: it finds a rival, links up, gives up or loses the link
// when told, the way the server and the peer link would.
class HeldSearch : public DragSearchOpponentManager {
 public:
  void SendSearchOpponentRequest(Callback<Ptr<OpponentGameWrapper>> onSuccess,
                                 Callback<> onFailure) override {
    ++searches;
    found_ = std::move(onSuccess);
    failed_ = std::move(onFailure);
  }
  void Find(Ptr<OpponentGameWrapper> rival) { found_.Fire(std::move(rival)); }
  void GiveUp() { failed_.Fire(); }
  // The attempts ran out with nobody found, as the search's timer ends them.
  void RunOut() {
    timedOut_ = true;
    failed_.Fire();
  }
  void LinkUp() { std::exchange(OnConnected, {}).Fire("tok-held"); }
  void LoseLink() { std::exchange(OnDisconnected, {}).Fire(); }
  int searches = 0;

 private:
  Callback<Ptr<OpponentGameWrapper>> found_;
  Callback<> failed_;
};

class HeldSearchTest : public SearchOpponentScreenTest {
 protected:
  void SetUp() override {
    SearchOpponentScreenTest::SetUp();
    // The lobby that a broken search returns to must not enter offline mode a second time.
    offlineEntered_ = std::exchange(SceneInitializer::OfflineModeEntered, true);
    search = New<HeldSearch>();
    DependencyInjector::ReplaceComponent<DragSearchOpponentManager>(search);
  }
  void TearDown() override {
    SceneInitializer::OfflineModeEntered = offlineEntered_;
    SearchOpponentScreenTest::TearDown();
  }
  // The offline world's recorded rival, as the server would name it.
  static Ptr<OpponentGameWrapper> Rival(
      std::optional<wire::SpecialAppearance> appearance = std::nullopt, bool hidden = false) {
    auto manager = DependencyInjector::Resolve<DragRealtimeGameManager>();
    auto* offline = dynamic_cast<OfflineDragRealtimeGameManager*>(manager.get());
    if (!offline) return nullptr;
    offline->SearchOpponent();
    Ptr<wire::OpponentGame> game = offline->SearchResponse->Race()->Opponent();
    if (appearance) game->SetSpecialAppearance(*appearance);
    if (hidden && game->Opponent()) {
      game->Opponent()->SetHiddenProfile(true);
      game->Opponent()->SetVipAvatarFrameActive(true);
    }
    return New<OpponentGameWrapper>(game);
  }
  bool BetsStarted(SearchOpponentScreen* screen) {
    return screen->betsController->BetStatus() != nullptr;
  }
  // The search screen with the recorded rival found and linked, once the bets have begun; null
  // when they do not.
  SearchOpponentScreen* OpenToTheBets() {
    SearchOpponentScreen* screen = OpenSearch();
    if (!screen || !Until([&] { return screen->Shown(); })) return nullptr;
    search->Find(Rival());
    search->LinkUp();
    return Until([&] { return BetsStarted(screen); }) ? screen : nullptr;
  }
  // The bets' end when the rival folds: a bank of 300 cash, 270 of it the player's prize after
  // the fee, with no entry fee of the player's.
  static Ptr<wire::RealtimeBetStatus> RivalFolded() {
    auto cash = [](int32_t n) {
      auto bet = New<wire::RealtimeBet>();
      bet->SetCash(n);
      bet->SetGold(0);
      return bet;
    };
    auto folded = New<wire::RealtimeBetStatus>();
    folded->SetState(wire::RealtimeBetState::OPPONENT_FOLDED);
    folded->SetBank(cash(300));
    folded->SetPrize(cash(270));
    folded->SetBankFee(cash(30));
    folded->SetPlayerEntryFee(cash(0));
    return folded;
  }

  Ptr<HeldSearch> search;
  bool offlineEntered_ = false;
};

TEST_F(SearchOpponentScreenTest, AFoundRivalFillsBothCardsAndTheBetsLeadToTheRace) {
  // The offline match stakes its opening stake, the entry fee, when the race starts.
  if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile())
    profile->SetFunds(std::max(profile->Funds(), OfflineDragRealtimeGameManager::EXCHANGE_STAKE));
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  // The race's scene load closes the screen: it is read through a reference that knows.
  Ref<SearchOpponentScreen> held(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  EXPECT_EQ(TextOf(screen->statusLbl.get()), "Looking for a rival");
  ASSERT_TRUE(Until([&] { return screen->OpponentFound(); }));
  ASSERT_NE(screen->OpponentGame(), nullptr);
  // The rival shows on its card once the card loop comes round to it, and the bets begin.
  ASSERT_TRUE(Until([&] { return screen->betsController->BetStatus() != nullptr; }));
  EXPECT_EQ(TextOf(screen->opponent->PlayerName.get()), screen->OpponentGame()->OpponentName);
  EXPECT_FALSE(TextOf(screen->player->PlayerName.get()).empty());
  // Offline the bot's exchange opens on the player's turn; the race button calls and the race
  // loads with the real-time mode.
  ASSERT_TRUE(Until([&] {
    return screen->betsController->IsPlayerTurn() &&
           screen->betsController->RaceBtn->ActiveInHierarchy();
  }));
  Click(screen->betsController->RaceBtn.get());
  RaceRealTime* race = nullptr;
  ASSERT_TRUE(Until([&] {
    race = FindActiveComponent<RaceRealTime>();
    return race != nullptr;
  }));
  EXPECT_TRUE(!held || held->LoadRaceStarted() || !Ui().GetScreen<SearchOpponentScreen>());
}

TEST_F(SearchOpponentScreenTest, BackGivesTheSearchUpWithInputFree) {
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<SearchOpponentScreen>(); }));
  EXPECT_FALSE(DependencyInjector::Resolve<DragSearchOpponentManager>()->Searching());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(SearchOpponentScreenTest, TheSearchShowsNoFunOrBlackListedCarAndNeedsNone) {
  const Ptr<::Cars>& cars = DependencyInjector::Resolve<Settings>()->Cars();
  ASSERT_TRUE(cars && cars->Count() > 0);
  // Every car of the catalogue made of the fun class: nothing may be shown while searching.
  std::vector<wire::CarClass> classes;
  for (const Ptr<Cars::Car>& car : cars->All()) {
    classes.push_back(car->Class());
    car->SetClass(wire::CarClass::FUN);
  }
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->SearchCars().empty());
  // The cards still go round and the rival is still shown.
  ASSERT_TRUE(Until([&] { return screen->betsController->BetStatus() != nullptr; }));
  size_t i = 0;
  for (const Ptr<Cars::Car>& car : cars->All()) car->SetClass(classes[i++]);
}

// A finished race's new search clears the race and opens the search again, with input free.
TEST_F(SearchOpponentScreenTest, AFinishedRaceSearchesAgain) {
  auto manager = DependencyInjector::Resolve<DragRealtimeGameManager>();
  auto* offline = dynamic_cast<OfflineDragRealtimeGameManager*>(manager.get());
  ASSERT_NE(offline, nullptr);
  offline->SearchOpponent();
  offline->GotOpponent(offline->SearchResponse);
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(race->ResultShown());
  manager->RestartRtmRace(false, false);
  ASSERT_TRUE(Until([&] {
    auto* search = Ui().GetScreen<SearchOpponentScreen>();
    return search && search->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_FALSE(Ui().GetScreen<SearchOpponentScreen>()->IsDriftRace());
}

// The real-time bet tutorial points at the raise-with-cash button, then at the call-and-race
// button, each at the player's next turn of the bets, and stops waiting once asked anew.
TEST_F(SearchOpponentScreenTest, TheBetTutorialFramesItsButtonsAtThePlayersNextTurn) {
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  BetsController* bets = screen->betsController.get();
  ASSERT_NE(bets, nullptr);
  ASSERT_NE(screen->RaiseCashButton(), nullptr);
  ASSERT_NE(screen->CallAndRaceButton(), nullptr);
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto finder = New<DynamicRealtimeBetElements>(dispatcher);
  int answers = 0;
  TutorialElementsAnswer answer;
  auto ask = [&](int32_t stage) {
    finder->GetElements(screen->GameObject(), stage,
                        {{dispatcher.get(), [&](const TutorialElementsAnswer& a) {
                            ++answers;
                            answer = a;
                          }}});
  };
  auto framed = [&](SceneObject* object) {
    return answer && answer->size() == 1 && (*answer)[0] && (*answer)[0]->GameObject() == object;
  };
  struct Case {
    int32_t stage;
    SceneObject* button;
  };
  for (const Case& c : {Case{3, screen->RaiseCashButton()}, Case{4, screen->CallAndRaceButton()}}) {
    SCOPED_TRACE(c.stage);
    const int before = answers;
    ask(c.stage);
    Frames(3);
    EXPECT_EQ(answers, before) << "no answer before the player's turn";
    bets->PlayerTurnEnabled.Fire();
    EXPECT_EQ(answers, before + 1);
    EXPECT_TRUE(framed(c.button));
    EXPECT_NE(c.button->GetComponent<TutorialElement>(), nullptr);
    // Later turns belong to no question.
    bets->PlayerTurnEnabled.Fire();
    EXPECT_EQ(answers, before + 1);
  }
  // A new question drops the wait for the turn: a stage without a finder answers nothing.
  ask(3);
  ask(2);
  const int before = answers;
  EXPECT_FALSE(answer.has_value());
  bets->PlayerTurnEnabled.Fire();
  EXPECT_EQ(answers, before);
  // Asked anywhere but on the search screen, it answers nothing at once.
  finder->GetElements(nullptr, 4, {{dispatcher.get(), [&](const TutorialElementsAnswer& a) {
                                      ++answers;
                                      answer = a;
                                    }}});
  EXPECT_EQ(answers, before + 1);
  EXPECT_FALSE(answer.has_value());
  bets->PlayerTurnEnabled.Fire();
  EXPECT_EQ(answers, before + 1);
}

// A rival found whose link is not up yet keeps the cards turning: the match is announced and
// the bets begin only once the link is there, with the rival on its card.
TEST_F(HeldSearchTest, AFoundRivalWaitsForItsLinkBeforeTheMatchIsAnnounced) {
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  EXPECT_EQ(search->searches, 1);
  Ptr<OpponentGameWrapper> rival = Rival();
  ASSERT_NE(rival, nullptr);
  search->Find(rival);
  // The cards' car pictures pulse while they turn: both cards' drawn size changes.
  SceneObject* cars[] = {screen->player->CarImage->GameObject(),
                         screen->opponent->CarImage->GameObject()};
  float smallest[2] = {1e9f, 1e9f}, largest[2] = {0, 0};
  for (int frame = 0; frame < 300; ++frame) {  // many turns of both cards
    Frames(1);
    Ui().Canvas()->Rebuild();
    for (int i = 0; i < 2; ++i) {
      const float width = cars[i]->GetComponent<UiRect>()->WorldRect().Size().x;
      smallest[i] = std::min(smallest[i], width);
      largest[i] = std::max(largest[i], width);
    }
    if (frame == 20) ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/realtime_search.png");
  }
  for (int i = 0; i < 2; ++i) EXPECT_LT(smallest[i] * 1.05f, largest[i]) << "card " << i;
  EXPECT_FALSE(BetsStarted(screen));
  EXPECT_EQ(TextOf(screen->opponent->PlayerName.get()), "");
  EXPECT_TRUE(screen->statusLbl->GameObject()->ActiveSelf());
  search->LinkUp();
  ASSERT_TRUE(Until([&] { return BetsStarted(screen); }));
  EXPECT_EQ(TextOf(screen->opponent->PlayerName.get()), rival->OpponentName);
  EXPECT_FALSE(screen->statusLbl->GameObject()->ActiveSelf());
  Frames(40);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/realtime_search_match.png");
  // The bets' help line stands clear of both racers' car pictures.
  UiText* help = screen->betsController->Status.get();
  ASSERT_NE(help, nullptr);
  const ui::Rect line = help->GameObject()->GetComponent<UiRect>()->WorldRect();
  for (SceneObject* car : cars) {
    EXPECT_TRUE(line.Intersect(car->GetComponent<UiRect>()->WorldRect()).Empty()) << car->Name();
  }
}

// A new rival asked for from the bets' result (the rival folded) searches again with blank
// cards, as the first search shows them: the last rival's name, car and marks are not left on
// a card while nobody is found yet.
TEST_F(HeldSearchTest, ANewRivalSearchesWithBlankCards) {
  SearchOpponentScreen* screen = OpenToTheBets();
  ASSERT_NE(screen, nullptr);
  SearchOpponentRacer* cards[] = {screen->player.get(), screen->opponent.get()};
  for (SearchOpponentRacer* card : cards) ASSERT_FALSE(TextOf(card->CarName.get()).empty());

  BetResultController* popup = screen->betsController->betResultController.get();
  popup->Show(RivalFolded());
  Frames(2);
  Click(popup->NewSearchBtn.get());
  ASSERT_TRUE(Until([&] { return search->searches == 2; }));
  for (SearchOpponentRacer* card : cards) {
    SCOPED_TRACE(card->GameObject()->Name());
    for (UiText* label : {card->PlayerName.get(), card->TeamName.get(), card->CarName.get(),
                          card->CarPoints.get(), card->CarRank.get()})
      EXPECT_EQ(TextOf(label), "") << label->GameObject()->Name();
    for (UiPicture* mark : {card->CarClass.get(), card->RankIcon.get(), card->CountryIcon.get()})
      EXPECT_EQ(mark->Picture(), "") << mark->GameObject()->Name();
    EXPECT_FALSE(card->VipFrame->ActiveSelf());
  }
  EXPECT_EQ(TextOf(screen->statusLbl.get()), "Looking for a rival");
}

// A search the server gives up on, or a rival whose link fails, ends the search: the screen
// goes, the lobby comes up with input free, and no search runs on. A search that found nobody
// in time says so in a banner; a refusal is told by the error handling instead.
struct BrokenSearch {
  const char* name;
  bool found;
  void (HeldSearch::*end)();
  bool toldNobodyCame = false;
};

class BrokenSearchTest : public HeldSearchTest,
                         public ::testing::WithParamInterface<BrokenSearch> {};

TEST_P(BrokenSearchTest, EndsTheSearchAndReturnsToTheLobby) {
  const BrokenSearch c = GetParam();
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  if (c.found) search->Find(Rival());
  (search.get()->*c.end)();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<SearchOpponentScreen>(); }));
  EXPECT_TRUE(Until([&] {
    return Ui().CurrentSceneName() == "Lobby" && !Ui().HasSceneLoadingOperation() &&
           Ui().IsInputEnabled();
  }));
  EXPECT_FALSE(search->Searching());
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  bool told = tickers->Displayer() &&
              tickers->Displayer()->CurrentTicker().Message == Localize("labelRTMNoOpponentFound");
  for (const auto& t : tickers->Queue())
    told = told || t.Message == Localize("labelRTMNoOpponentFound");
  EXPECT_EQ(told, c.toldNobodyCame);
}

INSTANTIATE_TEST_SUITE_P(Ends, BrokenSearchTest,
                         ::testing::Values(BrokenSearch{"RanOut", false, &HeldSearch::RunOut, true},
                                           BrokenSearch{"GivenUp", false, &HeldSearch::GiveUp},
                                           BrokenSearch{"GivenUpAfterTheRival", true,
                                                        &HeldSearch::GiveUp},
                                           BrokenSearch{"LinkLost", true, &HeldSearch::LoseLink}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bot marker comes with a holiday bot only; a hidden profile shows no flag and no VIP frame.
TEST_F(HeldSearchTest, TheRivalsCardShowsTheBotMarkerAndHidesAHiddenProfile) {
  struct Case {
    const char* name;
    std::optional<wire::SpecialAppearance> appearance;
    bool hidden;
    bool marker;
  };
  for (const Case& c : {Case{"holiday bot", wire::SpecialAppearance::RTM_HOLIDAY_BOT, false, true},
                        Case{"other appearance", wire::SpecialAppearance::XMAS, false, false},
                        Case{"hidden player", std::nullopt, true, false}}) {
    SCOPED_TRACE(c.name);
    SearchOpponentScreen* screen = OpenSearch();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return screen->Shown(); }));
    search->Find(Rival(c.appearance, c.hidden));
    search->LinkUp();
    ASSERT_TRUE(Until([&] { return BetsStarted(screen); }));
    EXPECT_EQ(screen->botIcon->ActiveSelf(), c.marker);
    SearchOpponentRacer* card = screen->opponent.get();
    EXPECT_EQ(card->CountryIcon->GameObject()->ActiveSelf(), !c.hidden);
    if (c.hidden) EXPECT_FALSE(card->VipFrame->ActiveSelf());
    screen->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<SearchOpponentScreen>(); }));
  }
}

}  // namespace

namespace {

// By keys: the bets' turn, a rival's fold and the next rival's turn each come up inside the
// search screen, which is shown already: the keys go to their way on, so that the first Return
// presses it instead of only ringing it (or ringing LOBBY, the first button of the fold's panel).
TEST_F(HeldSearchTest, ByKeysTheFirstReturnTakesTheBetsAndANewRivalAfterAFold) {
  SearchOpponentScreen* screen = OpenSearch();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  CanvasInputModule* input = Ui().InputModule();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(input->KeysInUse());
  BetsController* bets = screen->betsController.get();
  auto raceButton = [&] {
    return bets->CallAndRaceBtn->ActiveSelf() ? bets->CallAndRaceBtn.get() : bets->RaceBtn.get();
  };
  auto onTheRace = [&] { return input->Selected() == raceButton(); };
  search->Find(Rival());
  search->LinkUp();
  ASSERT_TRUE(Until([&] { return BetsStarted(screen); }));
  Frames(120);
  EXPECT_TRUE(onTheRace()) << "the first turn";

  BetResultController* popup = bets->betResultController.get();
  popup->Show(RivalFolded());
  Frames(60);
  EXPECT_EQ(input->Selected(), popup->NewSearchBtn.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return search->searches == 2; })) << "the first Return searched";
  EXPECT_TRUE(Ui().DoesScreenExist<SearchOpponentScreen>());

  search->Find(Rival());
  search->LinkUp();
  ASSERT_TRUE(Until([&] { return raceButton()->ActiveInHierarchy() && onTheRace(); }))
      << "the next rival's turn";
  Frames(60);
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), raceButton());
}

// While a turn of the bets is on, the back key is no way out behind the rival's back with a stake
// in the bank: on the bets it is the leave button, on the leave confirmation its stay button.
TEST_F(HeldSearchTest, BackDuringTheBetsIsTheLeaveButtonAndOnItsConfirmationStay) {
  SearchOpponentScreen* screen = OpenToTheBets();
  ASSERT_NE(screen, nullptr);
  Frames(60);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  Frames(30);
  ASSERT_TRUE(Ui().DoesScreenExist<SearchOpponentScreen>()) << "the back key left the bets";
  BetsController* bets = screen->betsController.get();
  BetResultController* popup = bets->betResultController.get();
  Ptr<wire::RealtimeBetStatus> raised = RivalFolded();
  raised->SetState(wire::RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  raised->SetPlayerTotalBet(raised->Bank());
  raised->SetTimeoutDuration(30);
  raised->SetTimeout(
      static_cast<int32_t>(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + 30));
  popup->Show(raised);
  Frames(30);
  ASSERT_TRUE(popup->Shown());
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  Frames(30);
  EXPECT_FALSE(popup->Shown()) << "the confirmation stayed up";
  EXPECT_TRUE(Ui().DoesScreenExist<SearchOpponentScreen>()) << "the back key left the exchange";
  EXPECT_TRUE(bets->timerContent->ActiveSelf());
  // The keys stand on the leave button that asked, ringed, whether STAY came by back or Return.
  CanvasInputModule* input = Ui().InputModule();
  auto ringed = [&] {
    SceneObject* o = input->Selected();
    return o ? o->Name() : std::string("nothing");
  };
  EXPECT_EQ(input->Selected(), bets->FoldBtn.get()) << "after back the keys stood on " << ringed();
  popup->Show(raised);
  Frames(30);
  ASSERT_EQ(input->Selected(), popup->CloseBtn.get()) << ringed();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_FALSE(popup->Shown());
  EXPECT_EQ(input->Selected(), bets->FoldBtn.get()) << "after STAY the keys stood on " << ringed();
  EXPECT_EQ(input->buttonHighlighter->CurrentItem(), bets->FoldBtn.get());
}

}  // namespace

namespace {

// The turn's way on is the race, for a player who came by mouse as for one on the keys: the
// first Return rings it (a control is pressed only once chosen), not the raise beside it. Once
// the call locks the buttons for the race's start, the ring leaves the button it can no longer
// press.
TEST_F(HeldSearchTest, ByMouseTheFirstReturnRingsTheRaceAndTheRingLeavesItOnceLocked) {
  // Enough for the call that meets the rival's raise.
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(5000);
  SearchOpponentScreen* screen = OpenToTheBets();
  ASSERT_NE(screen, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  ASSERT_FALSE(input->KeysInUse());
  BetsController* bets = screen->betsController.get();
  Frames(120);
  ASSERT_EQ(bets->BetStatus()->State(), wire::RealtimeBetState::PLAYER_TURN);
  auto ringed = [&] {
    SceneObject* o = input->Selected();
    return o ? o->Name() : std::string("nothing");
  };
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(10);
  EXPECT_EQ(input->Selected(), bets->RaceBtn.get()) << "the first Return rang " << ringed();
  EXPECT_EQ(bets->BetStatus()->State(), wire::RealtimeBetState::PLAYER_TURN)
      << "the first Return pressed a button";
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(10);
  EXPECT_EQ(input->Selected(), bets->RaiseCashBtn.get()) << "Left rang " << ringed();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  // The rival meets the raise with one of its own; calling it starts the race.
  ASSERT_TRUE(Until([&] {
    return bets->BetStatus()->State() == wire::RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED;
  })) << "Return on "
      << ringed() << " did not raise";
  Frames(10);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(10);
  ASSERT_EQ(input->Selected(), bets->CallAndRaceBtn.get()) << ringed();
  // The screen's own choice, from which a first key of a player on the mouse starts, is the
  // turn's way on too.
  EXPECT_EQ(screen->SelectedItem.get(), bets->CallAndRaceBtn.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(
      Until([&] { return bets->BetStatus()->State() == wire::RealtimeBetState::START_RACE; }));
  Frames(2);
  EXPECT_EQ(input->Selected(), nullptr) << "the keys stood on the locked " << ringed();
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), nullptr);
}

}  // namespace
