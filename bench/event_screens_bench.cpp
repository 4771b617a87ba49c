// The event screens over the offline world's lobby: the work of opening each one (from the
// call until it is shown, takes input and has its data, then one more frame with the canvas's
// layout and mesh), counted as the processor time of every thread; closing it is not counted.
// The counters give the first open of the process (templates parsed and pictures drawn for the
// first time) and the frames an open takes. Then the event leaderboards with a thousand racers:
// filling them, and one frame while they scroll.
#include <benchmark/benchmark.h>

#include "bench_ui.h"

#include <ctime>
#include <functional>
#include <string>

#include "career/briefings/event_briefing_base.h"
#include "core/device/application_utils.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_resources.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/car_intro/event_car_intro_season_screen_v2.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/holiday/event_briefing_holiday_controller.h"
#include "events/holiday/xmas_event_intro_screen.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "events/leaderboard/leaderboard_weekly_screen.h"
#include "events/league/league_tournament_screen.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/random_rumble_result_screen.h"
#include "events/rumble/random_rumble_screen.h"
#include "events/rumble_event_manager.h"
#include "events/season_manager.h"
#include "events/underground/event_underground_car_screen.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_reward_screen.h"
#include "events/underground/event_underground_screen.h"
#include "events/weekly/event_weekly_tournament_screen.h"
#include "events/weekly/weekly_events_prizes_screen.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_leaderboard_manager.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/profile/rumble_info.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarIntroStats.h"
#include "wire/EventType.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/UpgradeBlueprint.h"

// The offline boards, except that the car introduction's and the weekly tournament's hold a
// thousand racers whatever part of them is asked for.
class ThousandRacersLeaderboardManager : public OfflineLeaderboardManager {
  REFLECTED;

 public:
  // Both overrides ask the base class for this many racers, and ScrollFrames refuses to measure a
  // board that holds fewer.
  static constexpr int32_t kRacers = 1000;
  // The two unnamed arguments are the part of the board the caller wants. They are dropped, so a
  // screen that asks for a short stretch still has the base called with 0 and 1000. The callback
  // is moved on, so the answer comes from the base class.
  void GetCarIntroLeaderboard(int32_t eventId, int32_t, int32_t,
                              Callback<Ptr<wire::CarIntroLeaderboardResponse>> onSuccess) override {
    OfflineLeaderboardManager::GetCarIntroLeaderboard(eventId, 0, kRacers, std::move(onSuccess));
  }
  // Same idea with a single count: the caller's number is ignored and kRacers goes to the base,
  // while both callbacks are handed on so that a failure still reaches the caller.
  void GetShortTermLeaderboard(int32_t eventId, int32_t,
                               Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess,
                               Callback<Failure> onFailure) override {
    OfflineLeaderboardManager::GetShortTermLeaderboard(eventId, kRacers, std::move(onSuccess),
                                                       std::move(onFailure));
  }
};
REFLECT(ThousandRacersLeaderboardManager, OfflineLeaderboardManager);

namespace {

// This clock advances only while threads of the process run, so time spent asleep or waiting is
// left out. MeasureOpen needs it for the first open, which happens before the library's own timer
// starts. A reading of 2 s and 500,000,000 ns gives 2.5.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The offline world's lobby at 1280x720, with the scenes built, the language and the pictures
// read from the assets, the events of the current car loaded and nothing over the lobby.
struct EventsUi : BenchUi {
  // The hooks capture `this` and run for the base class, so they may touch inherited members such
  // as `runtime` and `resources` but not `lobby`, whose initializer runs only after BenchUi is
  // built. The constructor's body then finds the UI ready and brings the lobby up.
  EventsUi()
      : BenchUi({.folder = "strevo_bench_events",
                 .beforeTheme =
                     [this] {
                       // Every benchmark builds its own EventsUi in the same process, so services
                       // and resources cached by the one before have to go first.
                       DependencyInjector::ClearCache();
                       Resources::ClearCache();
                       Resources::InstallSceneBuilder(runtime);
                       ApplicationUtils::Attach(runtime);
                       Localization::Reset();
                       Localization::SetLanguage(Language::English);
                     },
                 .beforeWorld =
                     [this] {
                       resources->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
                       // Player() goes through this Settings object, so replacing it gives each
                       // benchmark its own player instead of the last one's.
                       DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
                       // A player who has played the tutorials and is in a club.
                       OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
                       OfflineModeManager::NewPlayersAreClubMembers = true;
                     },
                 .atEnd =
                     [] {
                       // These switches are static and outlive the fixture; left on, they would
                       // change the new players of whatever runs next in the process.
                       OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
                       OfflineModeManager::NewPlayersAreClubMembers = false;
                       ::Options::ResetForTests();
                     }}) {
    ui->LoadScene(SceneName::Lobby);
    // GetScreen may give null while the scene is still loading, hence the test of the pointer
    // before Shown(). Input has to be enabled as well, the same condition OpenOnce later sets for
    // the measured screens.
    lobby = Until([this]() -> bool {
      auto* screen = ui->GetScreen<LobbyScreen>();
      return screen && screen->Shown() && ui->IsInputEnabled();
    });
    // Marking both presentations as already shown keeps them from coming up over the screens being
    // measured.
    auto& cross = *Player()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
    bool loaded = false;
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{ui.get()}, [&loaded] { loaded = true; }}});
    // When the lobby itself failed, `&&` skips this wait and the flag stays false. MeasureOpen
    // then reports the error instead of timing a world that is not ready.
    lobby = lobby && Until([&] { return loaded; });
    // The lobby's own popups (gifts, presentations) come and go before any bench starts.
    for (int i = 0; i < 300; ++i) runtime.Frame();
    // The 300 frames before this are five seconds at the 60 frames a second that Until counts
    // with. Closing earlier would miss popups that had not come up yet.
    CloseAllButTheLobby();
    // The balances are set outright, and only after the popups are gone, so every benchmark starts
    // from the same amounts whatever was granted before.
    Player()->SetFunds(100000);
    Player()->SetPremiumFunds(10000);
  }

  static Ptr<::Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  // Gives null when the player has no current car.
  static Ptr<GameEvent> EventOf(wire::EventType type) {
    auto car = Player()->PlayerCars->CurrentCar();
    return car ? car->FindEventByType(type) : nullptr;
  }
  static Ptr<GameEventModel> ModelOf(wire::EventType type) {
    return DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(type,
                                                                                           true);
  }

  // Frames until `done` holds, at most a minute of the game's clock.
  bool Until(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds costs no frame. 3600
    // frames at 60 a second make the minute, and the test after the loop still counts a condition
    // that came true in the last frame. A false result means time ran out.
    for (int i = 0; i < 3600; ++i) {
      if (done()) return true;
      runtime.Frame();
    }
    return done();
  }
  void CloseAllButTheLobby() {
    // Closing a screen can let another one come up, so the search repeats until a pass finds
    // nothing, at most eight times. With one screen open and nothing behind it, the first pass
    // closes it, the second finds none, and twenty frames have run.
    for (int pass = 0; pass < 8; ++pass) {
      bool closed = false;
      // The loop walks a copy of the list, because closing a screen may change the list while it
      // is being walked.
      for (const Ref<ScreenController>& screen : std::vector(ui->Screens()))
        if (screen && !dynamic_cast<LobbyScreen*>(screen.get())) {
          screen->CloseScreenImmediate();
          closed = true;
        }
      // Ten frames let the closing finish and let a follow-up screen appear before the next pass
      // looks. They run even after a pass that closed nothing.
      for (int i = 0; i < 10; ++i) runtime.Frame();
      if (!closed) break;
    }
  }

  // True only when the lobby was shown and the events of the current car arrived; MeasureOpen
  // checks it before anything else.
  bool lobby = false;
};

// How one screen is opened (and given what its opener hands it) and when it is ready.
struct Opening {
  // May return null when the opener does not have the screen at hand yet; OpenOnce then looks for
  // it among the active screens.
  std::function<ScreenController*(EventsUi&)> open;
  // Asked only once the screen is shown and input is enabled. Screens that load nothing after
  // opening keep this default, which is satisfied at once.
  std::function<bool(ScreenController*)> ready = [](ScreenController*) { return true; };
};

// Builds an Opening for a screen that needs nothing from its opener. T has to be named by the
// caller; the optional check takes a T*, so the cast back from ScreenController* is done here
// once. A function on a base class, such as Loaded, fits too, because a T* converts to the base
// pointer. Without a check the default of Opening stays in place.
template <class T>
Opening Plain(std::function<bool(T*)> ready = nullptr) {
  Opening o{[](EventsUi& s) -> ScreenController* { return s.ui->Open<T>(); }};
  if (ready) o.ready = [ready](ScreenController* c) { return ready(static_cast<T*>(c)); };
  return o;
}

// One open; false when the screen never came up with its data.
bool OpenOnce(EventsUi& s, const Opening& opening, int* frames) {
  // The opener runs once; everything after it is waiting. Its work and all the frames below fall
  // inside the caller's measurement.
  ScreenController* screen = opening.open(s);
  int n = 0;
  auto up = [&] {
    ScreenController* active = s.ui->ActiveScreen();
    // Used when the opener returned null: the first active screen other than the lobby is taken as
    // the one being opened. Once found it is kept, so later checks follow the same screen.
    if (!screen) screen = active && !dynamic_cast<LobbyScreen*>(active) ? active : nullptr;
    return screen && screen->Shown() && s.ui->IsInputEnabled() && opening.ready(screen);
  };
  // `up` is tested before each frame, so n is the number of frames the screen needed, and 3600 is
  // the limit for one that never gets ready.
  for (; n < 3600 && !up(); ++n) s.Frame();
  s.Frame();
  // The extra frame above is counted too: a screen that is up after 4 frames reports 5.
  if (frames) *frames = n + 1;
  // Tested again after the extra frame, so a timeout fails, and so does a screen that was up for a
  // moment and then went away.
  return up();
}

// Opens the screen once outside the benchmark loop for `first_ms`, closes it, then times the
// repeated opens. Because the first open is kept apart, its one-time work does not raise the
// average.
void MeasureOpen(benchmark::State& state, EventsUi& s, const Opening& opening) {
  if (!s.lobby) {
    state.SkipWithError("the offline lobby never came up");
    return;
  }
  int frames = 0;
  const double before = ProcessSeconds();
  if (!OpenOnce(s, opening, &frames)) {
    state.SkipWithError("the screen never came up with its data");
    return;
  }
  // Read before the closing below, so that closing stays out of the first figure as it does out of
  // the timed ones.
  state.counters["first_ms"] = (ProcessSeconds() - before) * 1000;
  s.CloseAllButTheLobby();
  for (auto _ : state) {
    if (!OpenOnce(s, opening, &frames)) {
      state.SkipWithError("the screen never came up again");
      // After SkipWithError the loop has to be left by hand; the library does not stop the current
      // pass by itself.
      break;
    }
    // Each pass has to start from the bare lobby, so the screen is closed here with the clock
    // stopped.
    state.PauseTiming();
    s.CloseAllButTheLobby();
    state.ResumeTiming();
  }
  // The count from the last open; every open overwrites it.
  state.counters["frames"] = frames;
}

// Defines and registers one benchmark. The body may use `state` and the ready fixture `s`, and it
// is variadic because commas in the body would otherwise split it into several arguments. With a
// fixed count of 10 the library does not rerun the function to find a suitable count, so by
// default the costly world is built once per benchmark.
#define EVENT_SCREEN_BENCH(NAME, ...)                       \
  void BM_EventScreenOpen_##NAME(benchmark::State& state) { \
    EventsUi s;                                             \
    __VA_ARGS__                                             \
  }                                                         \
  BENCHMARK(BM_EventScreenOpen_##NAME)                      \
      ->MeasureProcessCPUTime()                             \
      ->Unit(benchmark::kMillisecond)                       \
      ->Iterations(10)

// --- the underground ---

EVENT_SCREEN_BENCH(UndergroundEvent, { MeasureOpen(state, s, Plain<EventUndergroundScreen>()); });
EVENT_SCREEN_BENCH(UndergroundCar, { MeasureOpen(state, s, Plain<EventUndergroundCarScreen>()); });

// The race room of a challenge the player has paid for: the opponents, the stage strip and the
// boosters panel.
EVENT_SCREEN_BENCH(UndergroundOpponentsAndBoosters, {
  auto* car = s.ui->Open<EventUndergroundCarScreen>();
  s.Until([&] { return car->Shown() && s.ui->IsInputEnabled(); });
  car->Confirm();
  if (!s.Until([&] {
        // Confirm() leads to the room by itself, so its arrival shows that the challenge was
        // entered. That room is then closed, and the measured opens bring it up again directly.
        auto* room = s.ui->GetScreen<EventUndergroundOpponentsScreen>();
        return room && room->Shown() && s.ui->IsInputEnabled();
      })) {
    state.SkipWithError("the challenge was not entered");
    return;
  }
  s.CloseAllButTheLobby();
  MeasureOpen(state, s, Plain<EventUndergroundOpponentsScreen>());
});

// The stage's prizes: a blueprint and the player's prize cards.
EVENT_SCREEN_BENCH(UndergroundReward, {
  auto stage = New<wire::Prize>();
  auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetPlusPoints(3);
  blueprints->Add(blueprint);
  stage->SetBlueprints(blueprints);
  auto stages = New<List<Ptr<wire::Prize>>>();
  stages->Add(stage);
  EventsUi::Player()->UCPrize = 450;
  MeasureOpen(state, s, {[stages](EventsUi& u) -> ScreenController* {
                // The lambda shares ownership of the prize list, so the first open and the ten
                // timed ones all show the same prizes. Init runs before the first frame of the
                // wait, so no frame is spent on an empty screen.
                auto* screen = u.ui->Open<EventUndergroundRewardScreen>();
                if (screen) screen->Init(stages, nullptr);
                return screen;
              }});
});

// --- the rumble ---

// The rumble's sets as the lobby sync hands them over, with groups that started a minute ago.
Ptr<OfflineRumbleEventManager> Rumbles() {
  // Null when the resolved manager is not the offline one, which alone has the calls used below.
  auto rumbles = Cast<OfflineRumbleEventManager>(DependencyInjector::Resolve<RumbleEventManager>());
  if (!rumbles) return nullptr;
  // The set is created and put into the session before CurrentRumbleSet() is read, so the groups
  // changed below are those of the new set.
  EventsUi::Player()->Session->RumbleSets = rumbles->CreateRumblerSet();
  // The times are in seconds of the server's clock: with a present of 1,000,000 each group gets
  // 999,940.
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  for (const auto& rumble : *rumbles->CurrentRumbleSet()->Rumbles())
    if (rumble) rumble->SetStartTime(static_cast<int32_t>(now - 60));
  return rumbles;
}

// The player entered in the second group, as the enter request's answer leaves him.
Ptr<OfflineRumbleEventManager> EnteredRumble() {
  auto rumbles = Rumbles();
  if (!rumbles) return nullptr;
  // Has to come before EnterPreset() is read below, since this call prepares the answer that the
  // player's RumbleInfo is built from.
  rumbles->SetEnterRumblerResponse();
  // Index 1 is the second group, so the set must hold at least two.
  auto rumble = (*rumbles->CurrentRumbleSet()->Rumbles())[1];
  EventsUi::Player()->Session->RumbleInfo = New<RumbleInfo>(rumble, *rumbles->EnterPreset());
  return rumbles;
}

// The group list, each card with its prize pool.
EVENT_SCREEN_BENCH(RumbleGroupsAndPrizePools, {
  Rumbles();
  MeasureOpen(state, s, Plain<RandomRumbleScreen>());
});

EVENT_SCREEN_BENCH(RumbleWaitingRoom, {
  auto rumbles = EnteredRumble();
  MeasureOpen(state, s, {[rumbles](EventsUi& u) -> ScreenController* {
                // EnteredRumble has already prepared the enter answer, so the room gets it right
                // after opening and before any frame runs. The captured pointer keeps the manager
                // alive through all the opens.
                auto* room = u.ui->Open<RandomRumbleBriefingScreen>();
                if (room) room->Init(rumbles->EnterPreset());
                return room;
              }});
});

// The standings of a completed rumble of ten racers with their prizes.
EVENT_SCREEN_BENCH(RumbleResult, {
  auto rumbles = EnteredRumble();
  rumbles->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0,
                                   rumbles->CreateRumblerLeaderboard(9));
  MeasureOpen(state, s,
              {[rumbles](EventsUi& u) -> ScreenController* {
                 // The completed status was stored once before measuring, so building the
                 // standings is not counted; what is counted is the screen filling itself from
                 // them.
                 auto* screen = u.ui->Open<RandomRumbleResultScreen>();
                 if (screen) screen->Init(rumbles->StatusPreset(), nullptr);
                 return screen;
               },
               [](ScreenController* c) {
                 auto* screen = static_cast<RandomRumbleResultScreen*>(c);
                 // The size is compared first, so row 0 is touched only when all ten rows exist.
                 // While 4 rows are there the answer is simply false and the wait goes on.
                 return screen->Rows().size() == 10 && screen->Rows()[0]->PrizeShown();
               }});
});

// --- the league tournament ---

EVENT_SCREEN_BENCH(LeagueTournament, {
  MeasureOpen(state, s, {[](EventsUi& u) -> ScreenController* {
                // Opened through the season manager, so the manager's own work is part of the
                // figure. Should the screen not exist right after the call, GetScreen gives null
                // and OpenOnce picks it up once it is active.
                DependencyInjector::Resolve<SeasonManager>()->OpenLeagueTournamentScreen(false);
                return u.ui->GetScreen<LeagueTournamentScreen>();
              }});
});

// --- the weekly and car-introduction events ---

bool Loaded(EventBriefingBase* briefing) {
  // A briefing without a loading object counts as loaded; otherwise the object has to be switched
  // off.
  return !briefing->loadingGO || !briefing->loadingGO->ActiveSelf();
}

EVENT_SCREEN_BENCH(WeeklyBriefing,
                   { MeasureOpen(state, s, Plain<EventWeeklyTournamentScreen>(&Loaded)); });

// The league leaderboard event's briefing, with the weekly briefing's subviews.
EVENT_SCREEN_BENCH(LeagueLeaderboardBriefing, {
  MeasureOpen(state, s, Plain<EventBriefingLeagueLeaderboardController>(&Loaded));
});

EVENT_SCREEN_BENCH(WeeklyLeaderboard, {
  MeasureOpen(
      state, s,
      {[](EventsUi& u) -> ScreenController* {
         // Init is given the event's model and the player's event, and the check below then holds
         // the open back until the board stops loading. The figure therefore includes fetching and
         // filling the rows.
         auto* board = u.ui->Open<LeaderboardWeeklyScreen>();
         if (board)
           board->Init(EventsUi::ModelOf(wire::EventType::SHORT_TERM_LEADERBOARD),
                       EventsUi::EventOf(wire::EventType::SHORT_TERM_LEADERBOARD));
         return board;
       },
       [](ScreenController* c) { return !static_cast<LeaderboardWeeklyScreen*>(c)->Loading(); }});
});

// The weekly event's place prizes as its board's prizes button shows them.
EVENT_SCREEN_BENCH(WeeklyPlacePrizes, {
  Ptr<GameEventModel> model = EventsUi::ModelOf(wire::EventType::SHORT_TERM_LEADERBOARD);
  Ptr<List<Ptr<wire::PlacePrize>>> prizes = model ? model->PlacePrizes : nullptr;
  MeasureOpen(state, s, {[prizes](EventsUi& u) -> ScreenController* {
                // The prizes were looked up once before measuring, so only the popup's own work is
                // timed.
                auto* popup = u.ui->Open<WeeklyEventsPrizesController>();
                if (popup) popup->InitHint(prizes);
                return popup;
              }});
});

EVENT_SCREEN_BENCH(CarIntroductionEvent,
                   { MeasureOpen(state, s, Plain<EventCarIntroSeasonScreen>(&Loaded)); });

// The second generation's briefing with its opponents' road map.
EVENT_SCREEN_BENCH(CarIntroductionBriefingAndRoadmap,
                   { MeasureOpen(state, s, Plain<EventCarIntroSeasonScreenV2>(&Loaded)); });

EVENT_SCREEN_BENCH(CarIntroductionLeaderboard, {
  MeasureOpen(
      state, s,
      {[](EventsUi& u) -> ScreenController* {
         auto* board = u.ui->Open<LeaderboardIntroScreen>();
         // A new config is made for every open, so that the lookup of the model is counted as part
         // of it, as in the weekly board above.
         auto config = New<RaceCarIntroPopupConfig>();
         config->EventModel =
             Cast<GameCarIntroEventModel>(EventsUi::ModelOf(wire::EventType::CAR_INTRODUCTION));
         if (board) board->InitForceCloseState(false)->Init(config);
         return board;
       },
       [](ScreenController* c) { return static_cast<LeaderboardIntroScreen*>(c)->Loaded(); }});
});

// --- the holiday ---

EVENT_SCREEN_BENCH(HolidayBriefing, {
  MeasureOpen(state, s,
              Plain<EventBriefingHolidayController>(
                  [](EventBriefingHolidayController* b) { return b->EventModel != nullptr; }));
});

EVENT_SCREEN_BENCH(HolidayQuestIntro, { MeasureOpen(state, s, Plain<XmasEventIntroScreen>()); });

// --- a thousand racers on the event leaderboards ---

struct ThousandRacers : EventsUi {
  // The base constructor has finished by now, so the lobby and its events came up with the
  // ordinary boards. The replacement has to be in place before a board is opened, or the board
  // would be filled with the normal number of racers.
  ThousandRacers() {
    DependencyInjector::ReplaceComponent<LeaderboardManager>(
        New<ThousandRacersLeaderboardManager>());
  }
};

// Opens and fills the board outside any timing. Null means that the screen could not be opened; a
// board that stayed short shows in its row count, which the callers report or check.
LeaderboardWeeklyScreen* OpenWeeklyBoard(ThousandRacers& s) {
  auto* board = s.ui->Open<LeaderboardWeeklyScreen>();
  if (!board) return nullptr;
  board->Init(EventsUi::ModelOf(wire::EventType::SHORT_TERM_LEADERBOARD),
              EventsUi::EventOf(wire::EventType::SHORT_TERM_LEADERBOARD));
  s.Until([&] { return board->Shown() && !board->Loading() && s.ui->IsInputEnabled(); });
  // One more frame, so that the first layout of the filled list is not charged to the first timed
  // pass.
  s.Frame();
  return board;
}

// Hands the config back through `kept`, so the caller can fill the board again with the same one.
// When the screen does not open, null is returned and `kept` is left as it was.
LeaderboardIntroScreen* OpenIntroBoard(ThousandRacers& s, Ptr<RaceCarIntroPopupConfig>* kept) {
  auto* board = s.ui->Open<LeaderboardIntroScreen>();
  if (!board) return nullptr;
  auto config = New<RaceCarIntroPopupConfig>();
  config->EventModel =
      Cast<GameCarIntroEventModel>(EventsUi::ModelOf(wire::EventType::CAR_INTRODUCTION));
  *kept = config;
  board->InitForceCloseState(false)->Init(config);
  s.Until([&] { return board->Shown() && board->Loaded() && s.ui->IsInputEnabled(); });
  s.Frame();
  return board;
}

void ScrollFrames(benchmark::State& state, ThousandRacers& s, CommonLeaderboardScreen* board) {
  UiScrollRect* scroll = board ? board->_elementsViewport.get() : nullptr;
  // Also catches a null board, so callers pass on the result of the open functions unchecked.
  if (!scroll || board->ElementsCount() < ThousandRacersLeaderboardManager::kRacers) {
    state.SkipWithError("the board did not fill");
    return;
  }
  float step = -60;
  int frames = 0;
  for (auto _ : state) {
    // The counter goes up before the test, so the first 999 frames move by -60, 59,940 units in
    // all, and frame 1000 is the first to go back. From there the direction turns every 1000
    // frames, which keeps the list moving however many passes the library asks for.
    if (++frames % 1000 == 0) step = -step;  // 60 units a frame, down the list and back
    scroll->MoveRelative({0, step});
    s.Frame();
  }
  state.counters["rows"] = board->ElementsCount();
}

void BM_WeeklyLeaderboardFill1000(benchmark::State& state) {
  ThousandRacers s;
  LeaderboardWeeklyScreen* board = OpenWeeklyBoard(s);
  if (!board) {
    state.SkipWithError("no board");
    return;
  }
  // Looked up before the loop, so the timed part is only the refill of a board that is already
  // open, plus one frame.
  Ptr<GameEventModel> model = EventsUi::ModelOf(wire::EventType::SHORT_TERM_LEADERBOARD);
  Ptr<GameEvent> event = EventsUi::EventOf(wire::EventType::SHORT_TERM_LEADERBOARD);
  for (auto _ : state) {
    board->Init(model, event);
    s.Frame();
  }
  state.counters["rows"] = board->ElementsCount();
}
// No fixed count here: the library may call the function several times with growing counts, and
// each call builds its own world outside the timed loop.
BENCHMARK(BM_WeeklyLeaderboardFill1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_WeeklyLeaderboardScrollFrame1000(benchmark::State& state) {
  ThousandRacers s;
  ScrollFrames(state, s, OpenWeeklyBoard(s));
}
BENCHMARK(BM_WeeklyLeaderboardScrollFrame1000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CarIntroductionLeaderboardFill1000(benchmark::State& state) {
  ThousandRacers s;
  Ptr<RaceCarIntroPopupConfig> config;
  LeaderboardIntroScreen* board = OpenIntroBoard(s, &config);
  if (!board) {
    state.SkipWithError("no board");
    return;
  }
  for (auto _ : state) {
    // Only Init is repeated; the force-close state set when the board was opened is left alone.
    board->Init(config);
    s.Frame();
  }
  state.counters["rows"] = board->ElementsCount();
}
BENCHMARK(BM_CarIntroductionLeaderboardFill1000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_CarIntroductionLeaderboardScrollFrame1000(benchmark::State& state) {
  ThousandRacers s;
  // Stays in scope until the scrolling ends, so the config lives as long as the board is in use.
  Ptr<RaceCarIntroPopupConfig> config;
  ScrollFrames(state, s, OpenIntroBoard(s, &config));
}
BENCHMARK(BM_CarIntroductionLeaderboardScrollFrame1000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
