#pragma once

// The root component of every race scene and the base of every race mode: finds the scene's
// race environment, creates the HUD, plays the intro, handles a race interrupted by the
// application going to the background, reports the race's start and finish, clears the scene
// and leads back to the lobby.
//
// Lifetime: lives as long as its scene; set up when the scene starts, cleared when the player
// leaves or when it is destroyed.

#include "car_scene/racing_car.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "race/hud/drag_hud.h"
#include "wire/EventType.h"
#include "wire/Surface.h"

#include <optional>
#include <string>

#include <glm/vec4.hpp>

class CarSound;
class RaceEnvironment;
class RaceGraphicsController;
class ScreenController;
class UIManager;
namespace wire {
class Profile;
}

class Race : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  wire::Surface Surface = wire::Surface::ASPHALT;
  Ref<RaceEnvironment> env;
  // The scene's race graphics, once `InitGraphics` found them.
  Ref<RaceGraphicsController> graphicsController;
  Ref<DragHud> hud;
  int maintenanceCost = 0;
  bool isFirstTutorialRace = false;
  bool IsRaceInterrupted = false;
  wire::EventType RaceEventType = wire::EventType::CAREER;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  virtual void SceneInitialized();
  virtual Ref<DragHud> CreateHud() { return nullptr; }
  virtual void OnRaceInterrupted() {}
  virtual void ShowRaceInterruptedPopup();
  virtual void PrematurelyQuitRace();
  virtual bool ShouldSkipApplicationPause() const;
  virtual void CreateTrack();
  virtual void ProcessAfterRace() {}
  virtual void HideHud();
  virtual void ClearRaceScene(Callback<> continuation);
  // A screen made for this race goes with it: one on the stack is closed there at once (off
  // the stack, and its object destroyed), one never opened is destroyed outright.
  void DisposeRaceScreen(ScreenController* screen);
  void PlayIntro(RacingCar* car, Callback<> callback);
  // Finds the scene's race graphics and sets them up for the car and the surface; nothing
  // without them or without the car.
  void InitGraphics(RacingCar* car, wire::Surface surface);
  // The scene's race graphics, whether or not they were set up.
  RaceGraphicsController* SceneGraphics() const;
  // Fades the scene to a colour (a light grey by default) over `time` (1 s by default) and
  // holds it; nothing without the environment's screen fade.
  // The race of the active scene, or null.
  static Race* Find();
  void ShowFadeScreen(std::optional<glm::vec4> color = std::nullopt,
                      std::optional<float> time = std::nullopt);
  // Fades the scene back in.
  void CloseFadeScreen();
  // Reveals the scene from its fade colour, as it starts; a scene not faded stays as it is.
  void RevealScene();

  // Leaves the race for the lobby.
  void LoadLobby();
  void SendRaceStartEvent(int carRank, int64_t opponentId);
  void SendRaceFinishEvent(int carRank, int64_t opponentId, const std::string& result, float time);
  std::string GetRaceEventType() const;
  // Reports the currency a race earned: the end answer's profile against the amounts before
  // the race (nothing earned without a profile). The balance is the amounts before the race,
  // or the answer's when balanceAfter is set.
  void TrackRaceEarnings(const Ptr<wire::Profile>& answer, int32_t fundsBefore,
                         int32_t premiumFundsBefore, bool balanceAfter = false);

  // Set when the race was left for the lobby (the scene change itself is the screen
  // manager's).
  bool LeftForLobby() const { return leftForLobby_; }

 private:
  [[nodiscard]] Routine InterruptedPopupAfterDelay();
  void ShowInterruptedAlert();
  [[nodiscard]] Routine IntroAfterTwoFrames(Ref<CarSound> sound, Callback<> callback);

  bool cleared_ = false;
  bool leftForLobby_ = false;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Drag race (`src/race/`).
//
// - `Race` (component) is the root of a race scene: it finds the `DragRaceEnvironment` (start
//   points, finish line), creates the HUD, handles an interruption (the application came back:
//   after 1 s of real time the alert freezes the scene, closing it ends the race) and leaves for
//   the lobby through `UIManager`. `DragRace` adds the fixed-tick loop; `TwoCarRace` the opponent,
//   the countdown at the first accelerator press and the shared end of the race. Modes derive from
//   these and add their server requests.
// - The loop runs in `FixedUpdate` while `PhysicsEnabled`: the player's start and inputs, the
//   opponent's start and AI, each car's own tick control, one `VehicleSimulator::Step`, `Tick + 1`,
//   then the finish check, the engine checks and the premature stop. The order and the tick numbers
//   are a contract with the server, which re-simulates the recorded run.
// - Cars are reached through `RacingCar` (`racing_car.h`), which the car scene's drag car provides;
//   `RacingCarRef` reads null once the car's object is gone.
// - HUD presses only set flags in `DragPlayerController`; the next tick acts on them and records
//   its number in the player's `wire::RaceDetails`. `AiEventController` replays such a record tick
//   by tick, so a run replays to the same millisecond at any frame rate.
// - `FinishCheckerOnTick` interpolates the crossing within the last step and rounds to whole
//   milliseconds, halves to even. Statistics clocks count fixed steps, not frames.
// - `PhotoFinishTracker` slows a close finish into the line through the global time scale and holds
//   it in real time (`race/cameras/slow_motion_effect_controller.h`, from the last second before
//   the line); tick numbers are untouched, so the result does not change.
// - The result screen's racers are `RaceResultPlayersView`
//   (`race/results/race_result_players_view.h`): the player's and the opponent's cards
//   (`RaceResultPlayerInfo`, `RaceResultOpponentInfo` of `race/results/race_result_stats.h`, which
//   the older result screen uses too), the new-record check, the winner marks (`SetWinner` shows a
//   card's winner objects) and the like button; a card's profile button goes through
//   `ShowRacerProfile` (the short profile, or the hidden-profile ticker), as the older screen's
//   does. The winner's card goes first among its siblings, and the cards' column puts it on top;
//   the entrance (`RaceResultIntro`) pins the cards where the column placed them
//   (`UiRect::LaidOutPos`) while it moves them, with the column switched off. A card writes its
//   time with the seconds unit in the card's `timeUnitFont` ("10.482<font="time_unit">s</font>";
//   the theme's `time_unit` face is drawn at 0.42 of the label's size).
// - `RaceResultScreen` (`assets/race/Screen-RaceResult.yaml`) is made through `UIManager` while the
//   race loads (`DragRace::CreateResultScreen`), woken and put away inactive off the stack, and
//   opened at the end of the race, so it costs no template load then; clearing the race disposes of
//   it (through the screen manager once opened). Continuing runs the mode's `ProcessAfterRace`. A
//   won race (without the development cheat) shows `WinRaceScreenController`
//   (`View-WinRaceScreen.yaml`) first: it closes itself once shown and the result follows. The
//   mode's own buttons come from `DragRace::ConfigureResultScreen` (tuning runs: restart and
//   tuning); real-time races (bet and drift) lead on by a new search at the entry fee, the league's
//   briefing once the league is done, the engine repair while it is blown, or the lobby
//   (`UpdateRtmButtons`); the upgrade button follows the event type, the upgrade tutorial and the
//   engine; the like button likes another player's car; "more info" opens
//   `TemporaryRaceResultScreenController` with the time table and shift bar, which both result
//   screens take from `race/result_time_stats` and `race/result_shift_stats`. The badge under the
//   player's time shows a new record (against the car's record for the distance, which the race
//   reads at the start), a blown or stalled engine, or a loser's time lost; the opponent's card
//   takes name, team, flag and ids from the opponent's record; career results report their opening
//   and leaving to the career funnel. Both result screens put the car pictures on their cards when
//   filled (the player's own car through `CarAssetManager::GetCarThumbnail`, the opponent's
//   catalogue car); the race loads the portraits over `AvatarLoader` when it makes the screen (the
//   player's) and once the opponent is known (`SetAvatarsForRaceResult`); each one that arrives
//   goes through the screen's `SetAvatars`, the other card keeps its placeholder. The double-reward
//   button under the awards starts the FREE_MANAGER_USE video; its confirmed award counts the total
//   up and removes the offer. Leaving (continue or upgrade) shows the race-result interstitial when
//   one is due and no video was watched, then the `DoubleRaceRewardAdManager` reminder when the
//   awards left it due: the screen stays until the reminder is answered, and declining leads on.
// - `RepairChoiceScreen` (`race/screens/`) is the engine repair before any race start with a blown
//   engine (career tiles, briefings, the ladder, the lobby's garage page, the rewards screen): paid
//   through `CrewManager::RepairEngine` or free for a video; success and cancel callbacks
//   accumulate over `Init` calls and run once the screen has closed.
//   `ResultScreenMaintenanceController` lists the race's repair parts from its
//   `MaintenanceCalculator`.
// - `RacesHelper` starts the career race from elsewhere: with the configuration's SkipCareerLobby,
//   until the third career race, `Race::LoadLobby` (and the career's own end) loads the due career
//   race instead of the lobby; logins and the first car do the same after a lobby sync.
//   `RaceHintsHelper` (a service) picks the tip after a lost first-stage career race.
// - A repair cost of at least twice the crash cost adds a `CrashChecker` to the finish line's box:
//   the player's car crashes there.
// - Team-tournament, rumble, team-war and drift event types get the older pair instead
//   (`TwoCarRace::ShowOldResultScreen`): `RaceResultScreenController`
//   (`assets/race/View-RaceResultScreen.yaml`) with the blocks of
//   `race/results/race_result_stats.h` (panels, time table, shift bar whose markers are the
//   `RaceStatsShiftInfo` children of a root, coloured by the shift's grade; shifts beyond the last
//   marker are not shown; the distance marks under the bar stand at their share of the race
//   distance), then `RaceRewardsScreenController` (`View-RaceRewardsScreen.yaml`, made hidden
//   beforehand; it fills its rows through `RaceRewardsView`). A race that did not finish, or whose
//   engine stalled, skips the rewards. Its opponent panel has the like button for another player's
//   run, and a real-time bet race counts each panel's rank from the previous rating to the new one
//   before the icon changes.
// - `DragHud` keeps what it shows (readable headless) and draws it from `assets/HUD/DragHud.yaml`
//   on the UI canvas; its controls answer pointer, touch, keys (W or up, space or E, N or left
//   shift, L) and pad (right trigger, A, X, Y), and show their key or button. Tutorial marks pulse
//   round the accelerator or gear button while a tutorial message waits for it; the pointing hands
//   (`DragHudHandsTutorial`) fade in and out over 0.5 s, only where there is a mouse or touch
//   screen. A nitro shot drains along the nitro button at the HUD's `NitroSpeed` (1 / the shot's
//   seconds), and its press reaches the career funnel. `RaceTutorialHelper` drives them in the
//   tutorial race and in the first career stage (the nitro hand only for a player with a profile
//   who never fired nitro); an emoji strip given to the HUD raises its `OnSmile`.
// - The time, the progress strip and the lamps are the HUD's in-race elements (`inRaceElements`):
//   hidden until `StartRace`, then faded from their template alpha to 1 over
//   `inRaceElementsShowTime`; the time's panel goes at the player's finish. A grade message keeps
//   its grade's colour. Development builds key the HUD over "ChromaHud" (F7, `ToggleChromaHud`) and
//   hide it with F9 through `DisableObjects` (`src/race/hud/disable_objects.h`), a scene singleton
//   that toggles the objects carrying `DisableObjectAutoRegister`.
// - `DragHUDBuilder` (`src/race/hud/`, on the HUD's root) sets the HUD's optional parts up when it
//   starts: a real-time bet race gets the emoji strip (`race/hud_emojis`: `InRaceEmojis` filled
//   from the player's pack, the racers' emojis under the anchors of the progress strip's
//   `RacersPaths`, pad focus by `DragHudSmilesNavigation`, shown with the left-stick button), the
//   tutorial race the sign-in button, and only cars that shift the gear display and shift button.
//   `SmilesAiController` (`src/race/emojis/`) gives a bot opponent its emojis: at its first
//   throttle, when either car leads by 10 m, and in answer to the player's anger, each once.
// - `RaceShopTestDrive` is the race that needs no server: the player's car (or the dealer's)
//   against an `AiDriverController` in the same car; `assets/scenes/TestDrive.yaml` puts it on the
//   night street for `strevo --scene TestDrive`, and `UIManager::LoadRace(track, type)` adds a mode
//   to any track scene. `Race::InitGraphics` sets the scene's `RaceGraphicsController` up for the
//   player's car once it exists. `DragCameraController` hangs the camera anchors under the cars
//   (keeping the track's axes), so the start camera chases the player's car.
// - Server-backed modes live in `src/race/modes/`: `RaceCareer` (and `ReactionRaceCareer` with a
//   traffic light) and `RaceRatingLadder` send their start and end through `LobbyRequestsManager`,
//   `GameEventRace` (and `ReactionRace`) through `GameEventManager`. Each takes the token and the
//   opponent from the start answer, sends the player's run, ignores answers that come after the
//   lobby opened or an interruption, and leaves for the lobby when a request fails. After the
//   finish, `TwoCarRace::WaitAndReportRaceEndRoutine` waits out a photo finish's result delay,
//   fills the maintenance costs and ends the race; the career, car-series and league modes pass
//   `endWhenInterrupted` false, so an interrupted race of theirs stops there. Offline mode answers
//   the lobby requests from `src/offline/races/offline_race_builders.cpp` (the built-in opponent
//   run; `VehicleData/` files replace it for a developer).
// - More modes in `src/race/modes/`: `GameEventAIRace` (a scene switch lets the opponent's run
//   drive the player's car too), `LeagueTournamentRace` (the season's active drag stage gives the
//   surface; season start and end through `LobbyRequestsManager`; leaving asks the season's status
//   through `SeasonManager::OpenLeagueTournamentScreen`, which lands in the lobby when the request
//   fails and, until the league screen exists, when it succeeds), `RumbleRace` (a `SingleCarRace`
//   in the rumble's car, lights at once, one end request for a finish or a stop short of the line,
//   then the rumble's status). `RaceTuning` and `RaceTuningAlone` (`race_tuning.h`) are the tuning
//   runs: nothing is sent, finished runs go to the profile's tuning history and the best one is
//   raced next time; `TuningManager::LoadTuningRace` picks one. Both single-car kinds keep the
//   player's statistics through `SingleCarRace`'s `StartPlayerStatistics` (at the start tick) and
//   `UpdatePlayerStatistics` (each tick after physics); the tutorial race keeps none.
// - After the stage rewards of a career race, `RaceCareer::OnMultiRewardPopupScreenClosed` shows a
//   car among them in the showroom (the session's `NewCarIndex`, the lobby's garage page next) and
//   otherwise opens the career screen on its race list.
// - After a two-car race `ShowPrizes` hands the player's reward list to `SuperBoxController` (one
//   popup per reward, each with the won item's small card from `ui/items/`, pending items followed
//   by the storage-slot offer), then opens the first closed prize box; a later career stage's
//   rewards and a car series' prize open the `MultiRewardPopupScreen` before the career or
//   car-series screen.
// - `src/race/cameras/`: `CameraRigTrigger` switches one virtual camera by priority (its designed
//   one or 0); `CameraRigColliderTrigger` switches it while the player car's camera collider is in
//   its box (found each frame, as the race cars move themselves), `FinishTrigger` unless it is a
//   photo finish, `CameraRigOpponentPassTrigger` while the cars are close and far apart in speed.
//   Trackside cameras stand on the road's shoulder, clear of the lanes and of the scenery beyond
//   the road; `GeneratedTrack` fits the finish and photo-finish camera moves to the track's road
//   width (a test walks them on every drag scene). `CameraRigIntro` plays the intro timeline before
//   control; any input skips it. The drag scene template (`tracks/drag_race_scene`) wires them to
//   `DragCameraController`; its `CameraRigBrainManual` updates the main camera's brain once a frame
//   in its own late update.
// - Scenarios: `UITestRace` runs the training race (its intro skipped by `StartRaceScene`, the
//   prize popups and result left by `CheckWinRaceResultScreen`: the result screens' continue is
//   "Footer/Label-BtnContinue", the older rewards screen's
//   "Footer/CommonButtons/Label-BtnContinue", `UITest::ResultButtonContinue` and
//   `RewardsButtonContinue`) and a refused end; `UITestDragHud` presses the HUD's controls
//   (`Button-Launch`, `-Accelerator`, `-Gear`, `-Nitro`, `-Cheat` in development builds),
//   `UITestRaceRequestErrors` fails the career and ladder requests with server errors, and the
//   physics check `TestCarPhysics` (`--runner physics`, `ValidatePhysicsRunner`: two hours a check)
//   replays five cars' recorded runs (`assets/tests/validate_physics/`) as opponents to the
//   millisecond; `RecordRuns`, run by hand, records them again. A scenario's object outlives the
//   scenes it loads.
// - Tests drive whole races headless with a simulated drag car (`tests/race/sim_drag_car.h`);
//   `bench/race_bench.cpp` measures a whole race against real time, and the heap that 50, 200 and
//   500 races in a row keep (`BM_HeapOverRacesInARow`). `BM_TrackRaceLoad`
//   (`bench/track_race_load_bench.cpp`) loads a real track's race through the screen manager in
//   offline mode and times the work between the loading overlay standing on the screen and the
//   start of the fly-over, leaving both animations out; it also gives the first, cold load.
