// Offline mode: a local world (settings root, configuration, stock cars and the offline
// profile) and the services that answer from it in place of the game server's. A plain
// service of the injector. Entry has no exit: the substitutes stay until the injector is
// cleared, and every entry builds a new world with ids counting down from 0 again.
//
// The builders that make the records of that world live in five families beside the substitutes
// that use them (see the end of this file); the substitutes and the scenarios inject the family
// they need. Entry builds the world's value (`OfflineWorld`: its settings root, id counter and
// car names) and every family works on it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/CarClass.h"
#include "wire/CustomizationVariant.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/RaceTrack.h"
#include "wire/Surface.h"
#include "wire/Tier.h"
#include "wire/record.h"
#include "wire/wire_fwd.h"

class GameEvent;
class OfflineGarageBuilders;
class OfflineRaceBuilders;
class OfflineRealtimeBuilders;
class OfflineTeamBuilders;
class OfflineShopBuilders;
class OfflineSeasonManager;
class OfflineSettings;
class OfflineWorld;
class PlayerCar;
class Profile;
class Settings;

class OfflineModeManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* DEFAULT_CAR_ASSET_NAME = "alfa_gt_v6";
  static constexpr wire::CarClass DEFAULT_CAR_CLASS = wire::CarClass::STREET_RACER;
  static constexpr wire::Tier DEFAULT_CAR_TIER = wire::Tier::STREET;
  static constexpr const char* OFFLINE_PLAYER_NAME = "OFFLINEPLAYER";
  // The lobby's own test car, with its own physics and nitro.
  static constexpr const char* LOBBY_TEST_CAR = "strevo_falke_rs";
  // The cars a new manager may build as stock cars.
  static const std::vector<std::string>& StockCarsForTesting();
  // The whitelist of the game played without a server: the lobby's test car first (the
  // player's career car), then the stock cars for testing.
  static std::vector<std::string> PlayedWorldCars();

  OfflineModeManager();
  ~OfflineModeManager() override;

  // Enters offline mode. A given whitelist replaces the manager's (an absent one keeps it);
  // its first name becomes the one stock car and the profile's one player car, so it must
  // name a car (a whitelist without a usable first name keeps the default car).
  void EnableOfflineMode(const std::optional<std::vector<std::string>>& whitelist,
                         wire::CustomizationVariant defaultVariant);

  // How many blueprints race awards carry, for the whole process; kept within 0 to 20.
  static int32_t NumberOfCreatedAwards();
  static void SetNumberOfCreatedAwards(int32_t value);

  const std::vector<std::string>& CarsWhitelist() const { return carsWhitelist_; }
  wire::CustomizationVariant DefaultCarVariant() const { return defaultCarVariant_; }

  // The price id of every offline customization item and colour.
  virtual int32_t GetDefaultPrice() { return 1; }

  // Configuration and stock catalogue.
  void InitConfig();
  void InitAchievementConfig();
  void InitVideOfferConfig();
  // With a whitelist of its own (a game played, not a test): the dealer's cars and a second car.
  void StockPlayWorld();
  static constexpr size_t kPlayDealerCars = 40;
  static constexpr const char* kPlayMailsResource = "offline/mails.yaml";
  // In a game played: the season open to the player's cars and two rumbles on offer.
  void OpenPlayEvents(OfflineSeasonManager& seasons);
  // The Christmas holiday from the 1st of December to the 15th of January around `now` (Unix
  // seconds), or null outside it.
  static Ptr<wire::SpecialAppearanceConfig> ChristmasAround(int64_t now);
  static constexpr const char* kPlayRumbleNames[] = {"offlineRumbleNight", "offlineRumbleStreet"};
  // The names of the made-up season's stages, in turn, by track.
  static constexpr const char* kPlayDragStageNames[] = {
      "offlineStageHarbourMile", "offlineStageBridgeRun", "offlineStageAirfieldDash",
      "offlineStageCanalStraight", "offlineStageNightMile"};
  static constexpr const char* kPlayDriftStageNames[] = {
      "offlineStageDocksideDrift", "offlineStageContainerSlide", "offlineStagePierSweep",
      "offlineStageCraneYard", "offlineStageNightDocks"};

  // The offline player. A new one registers with this client's version, as a server registers
  // a new player, so that the tutorials meet him where their rules say.
  Ptr<::Profile> CreateProfile();
  Ptr<::Profile> CreateEmptyProfile();
  // Test and scenario runs set this: their new players carry no registration version, which
  // counts every tutorial as played, and a test that wants one gives its player a version.
  static inline bool NewPlayersHavePlayedTheTutorials = false;
  // Test and scenario runs set this too: their new players are already in a club, so that the
  // club invitation does not stop every lobby; a test of the invitation clears the club.
  static inline bool NewPlayersAreClubMembers = false;
  static constexpr int32_t kTestPlayersClub = 1;
  void FillMinimalProfile(wire::Profile& record);
  Ptr<Set<Ptr<wire::Achievement>>> CreateAchievements();
  // Every content unlocked: eight bytes of set bits.
  static wire::Bytes CreateUnlockableContent();

  Inject<Settings> settings{this};
  // The world of the latest entry, which the builder families work on.
  Inject<OfflineWorld> world{this};

 private:
  // The builder families that entry builds the world with; callers inject the one they need.
  Inject<OfflineGarageBuilders> garage{this};
  Inject<OfflineRaceBuilders> races{this};
  Inject<OfflineShopBuilders> shop{this};
  Inject<OfflineTeamBuilders> teams{this};
  Inject<OfflineRealtimeBuilders> realtime{this};

  void ReinitSameComponents();
  void InitOfflineSettings();
  void ReplaceComponents();
  void AddUnlockableContent();
  void AddDefaultCustomizationPrice();
  OfflineSettings& Offline();

  std::vector<std::string> carsWhitelist_;
  wire::CustomizationVariant defaultCarVariant_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Offline mode and scenarios (`src/offline/`, `src/automation/`).
//
// - `OfflineModeManager::EnableOfflineMode` builds a local world (an `OfflineSettings` root that
//   saves nothing, the configuration, stock cars, the offline player) and swaps the server-facing
//   services for `Offline*` subclasses through `DependencyInjector::ReplaceComponent`; they answer
//   through the caller's callbacks before returning. Ids come from the world's `NextId()` (0, -1,
//   -2 ...), restarting at every entry. The game enters it when started without a deployment file.
// - The builders are grouped by what they build, each a small service beside the substitutes that
//   use it: `OfflineRaceBuilders` (events, career and races, `races/`), `OfflineGarageBuilders`
//   (the stock catalogue and player cars, `garage/`), `OfflineShopBuilders` (storage items, market
//   and store goods, `shop/`), `OfflineTeamBuilders` (crew and club standings, `teams/`) and
//   `OfflineRealtimeBuilders` (the live drift event and drift replays, `races/`). A substitute or
//   a scenario injects the family it needs, and a family injects another one it builds with.
//   Every family injects the world of the latest entry (`OfflineWorld`): it takes ids from its
//   counter and works on its settings root, which during entry is the new root before the
//   injector knows it.
// - Offline race ends have no server to replay the opponent: before its end request a two-car race
//   hands the opponent's time (`TwoCarRace::OpponentTimeForOfflineEnd`, the largest float when the
//   opponent had not reached the line) to `OfflineModTimeForTests` of the lobby or the game-event
//   service, and `OfflineRaceResult::Won` decides the career, ladder, series, league and event
//   races the same way: a clean run faster than that time wins. A test may preset career and
//   car-series races as won whatever the times (`OfflineWorld`).
// - The configuration the server would send (teams, notifications, rumble refresh, wet asphalt,
//   every video-offer type on with a 10 s cooldown and the offline free-gold price) is built in
//   `offline_configuration.cpp`.
// - Offline cars are named in `assets/offline/cars/<asset>.yaml` (model name, nitro; the game shows
//   the brand before the model, and a brand follows the car's id, so no model name carries a
//   brand's name); their physics come from the car table, except for a test car of our own, which
//   carries its own.
// - Designer data of offline mode that the server would send is written as YAML records under
//   `assets/offline/` and read by `OfflineRecordReader` (field names as keys, enumerations by name;
//   a wrong key, kind or name throws `DataError` with file and line): the goods catalogue
//   `purchasegoods.yaml`, and the details and customizations a test car names.
// - `OfflineTestCarManager` builds test cars from the `TestCar`/`TestPlayerCar` descriptions that
//   scenes carry (`SceneInitializer.offlineCar`, `RaceTutorial.offlineCar`): a street-racer
//   catalogue car of the asset (its physics from a named `Physics/` template), a dressed player car
//   added to the offline player, or the tutorial's car over a catalogue of its own.
// - The automation's presets live on the substitutes: `OfflineGameEventManager` builds real-time
//   leagues (`CreateActiveLeague`, `SetRealtimeBetResponse`) and each of it, the rumble and the VIP
//   substitutes has its own `CreatePrize(kinds)` with fixed test contents; `CreateRumblerSet` opens
//   the rumble event; `OfflineInAppPurchaseManager::FailPurchase` fails every purchase.
//   The crew presets (`InitCrewMemberRacer`, `AvailableMechanic`, `CooldownMechanic`) stand beside
//   the scenarios in `automation/presets/offline_crew_presets.h`; the world value holds the
//   presets a family reads (`GameEventSurface`, `careerAndSeriesRacesWonWhateverTheTimes`);
//   `OfflineRealtimeBuilders` loads a recorded drift scene and replay of a track
//   (`LoadDriftReplayThrift`: the compact resources "<Track>-Scene-Performance" and
//   "<Track>-Replay-Performance"; a missing one throws "scene empty <Track>" or "replay empty
//   ...").
// - `strevo --test FILTER` puts a `ReportingTestsRunner` on a persistent object; it runs every
//   registered scenario class (`UI_TEST_FIXTURE`, `UI_TEST` in the class's .cpp) whose
//   "Class.Method" contains the filter, one at a time, each on a fresh object after a full reset
//   (options, injector, offline mode, screens) and a memory clean. An error or exception line in
//   the log fails the running test, unless `ErrorHandler::PlatformError` names it as platform
//   noise; warnings about missing keys and pictures are collected and fail one extra test at the
//   end. Reports go to `test-report/` in the working folder. A scenario is a `UITest` coroutine:
//   `co_await Press(path)`, `co_await WaitFor(New<ScreenAppeared<T>>())`, `Check(...)`. A press
//   waits until a player could make it (`ButtonAccessible`), so a scenario scrolls a list to a tile
//   before pressing it, as the player would. The conditions (`wait_conditions.h`) name what they
//   found in the time-out message: `LabelTextAppeared` the text shown, `ButtonAccessible` why a
//   press would not reach the control (no navigation, input locked, another collider over it),
//   `ObjectVisible`, `Toggled`/`Untoggled`.
// - `UITest` also waits for screens (`WaitScreenAppeared<T>`, `WaitScreenDisappeared<T>`), finds a
//   UI object by name below the "UI" root (`FindUIElement`) and types into input fields
//   (`SetInputFieldText`, `SetInputValue` which also submits). `UITestGenericFunctions` adds, for
//   scenarios that need the game around them, the offline settings and the screen manager taken in
//   `Init`, `WaitRaycastable` and `AssertVisible` (whether a press at the object's middle reaches
//   it, its full path in the message), `WaitPlanimatorState` and `CheckInteractable`, the lobby
//   walks `LoadLobbyGarage`, `LoadLobbyHome` and `LoadLobbySeasons` (the scene through `LoadScene`,
//   then the page's button; back home first when the lobby comes back on a page without the bar)
//   and `Screenshoting`, a picture of every drawn frame in the data folder's "captures".
// - A widget path ("TopPanel/Button-Back", the shared ones are constants of `UITest`) starts at an
//   object of its first name at any depth, shallower first, and finds active objects only.
// - `UITestTextEffects` drives the typewriter and the wrap-image effect on the test object
//   `assets/tests/Test-TextEffects.yaml`; it passes when the effects log no error.
// - `--runner performance` runs `FPSPerformanceTest` (`src/automation/performance/`): two drag
//   scenes per quality level, dry and wet (the offline world's `GameEventSurface`), measured on the
//   wall clock before the start and during the race; its `PerformanceTestsRunner` prints the table
//   and posts each row to the deployment's `benchmark_form` when there is one.
// - `src/automation/mocks/`: `MockClient` (every session valid, every login accepted, or refused
//   once for the privacy policy), `MockLoginManager` and `MockPlayerManager` stand in for the
//   server behind the login flows, each failure given to the error handler as a server answer would
//   be; `UITestLogin` drives registration, sign-in and the stored profile's login through the real
//   screens with them.
// - `UITestMonkey` (`src/automation/monkey/`) makes 20,000 seeded random presses, drags, backs and
//   application pauses over the offline game and ends only with the UI free of input locks; an
//   alert's question is answered no, so it never quits. `MONKEY_SEED` and `MONKEY_ACTIONS` choose
//   the seed and the length (the constants otherwise); the seed used is logged at the start and in
//   the closing tally. The asan build registers one ctest entry per seed,
//   `monkey.UITestMonkey.SEED` (label `monkey`), so the check runs it under the sanitizers; the
//   cache variables `STREVO_MONKEY_SEEDS` and `STREVO_MONKEY_ACTIONS` set the seeds and the length
//   of each run.
// - `cmake/scenarios.cmake` registers each class under `src/automation/scenarios/` as its own ctest
//   entry with its own data folder; a run without `--data-dir` uses a folder apart from the
//   player's saves.
// - With `--screenshots`, besides a picture per shown screen, the career and car-series scenarios'
//   `CheckStageListAndRaceList` take one of the open race list ("RaceList") and every race run
//   through `RunRaceOnPerfects` one about three seconds after the start ("MidRace"): the README's
//   pictures come from these and from `--frames N --screenshot` in the lobby.
