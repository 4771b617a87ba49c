/*
 * Loads drift races on the dock and works their HUD, pause screen and controls editor by pressing
 * scene paths, then compares what is shown with the state of the race. Set-up finds the UI manager
 * that the other steps share. A scenario loads its race, waits until it is driving, and then
 * pauses and resumes through two small helpers. Control choices carry over from one cycle of a
 * table to the next, so the order of the rows matters. The last scenarios also read the race
 * timer, the result screen and a rival's recorded run.
 */
#include "automation/scenarios/ui_test_drift_hud.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "core/injector.h"
#include "core/time/time_manager.h"
#include "drift/controls/controls_editor_screen.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/hud/drift_hud.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/race/drift_season_race.h"
#include "drift/race/drift_tick_models.h"
#include "drift/screens/drift_pause_screen.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "offline/races/offline_drift_realtime_race.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/profile.h"
#include "player/settings.h"
#include "realtime/network_connector.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftControlsConfig.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"

REFLECT(UITestDriftHud, UITestWithRaces);
UI_TEST_FIXTURE(UITestDriftHud)
UI_SET_UP(UITestDriftHud, Init)
UI_TEST(UITestDriftHud, PauseScreenButtonsConfig)
UI_TEST(UITestDriftHud, PauseScreenHudControls)
UI_TEST(UITestDriftHud, ControlEditorToggles)
UI_TEST(UITestDriftHud, ControlEditorDrag)
UI_TEST(UITestDriftHud, SinglePlayerHud)
UI_TEST(UITestDriftHud, ResultWhenTimeIsUp)
UI_TEST(UITestDriftHud, RealtimeRaceHud)

Routine UITestDriftHud::Init() {
  // No race is loaded here; the scenarios pick their own. The time scale is put back to 1 because
  // a scenario may end with the pause screen still open, as PauseScreenButtonsConfig does.
  uiManager = DependencyInjector::Resolve<UIManager>();
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  // With nothing to await, this statement is what makes the function a coroutine.
  co_return;
}

// Waits the intro out rather than cutting it short. A race must already be loading or loaded, or
// the second wait has nothing to find. A missing loading overlay counts as one that is down.
Routine UITestDriftHud::SkipIntro() {
  co_await WaitFor(New<Predicate>("the loading overlay is down", [this] {
    Loading* loading = uiManager->GetLoading();
    return !loading || !loading->Shown();
  }));
  // The race is looked up anew at each poll, so no pointer to a race that has since been replaced
  // is kept.
  co_await WaitFor(New<Predicate>("the race is driving", [] {
    DriftRace* race = FindActiveComponent<DriftRace>();
    return race && race->IsRaceDriving();
  }));
}

namespace {

constexpr const char* kPauseButton = "Canvas/DriftHud/Button-Pause";
constexpr const char* kResume = "Screen-DriftPause/Panel/Actions/Resume";
// This path and the next end in a slash so that a choice's name can be appended: kSteering with
// "Wheel" gives the path ending in Steering/Choices/Wheel.
constexpr const char* kSteering = "Screen-DriftPause/Panel/Controls/Steering/Choices/";
constexpr const char* kThrottle = "Screen-DriftPause/Panel/Controls/Throttle/Choices/";

}  // namespace

// Returns once a race of the given type or a type derived from it is active, which may be before
// it is driving, so callers follow it with SkipIntro. The predicate keeps the pointer to the type,
// which must outlive the wait; the callers pass the address of a static type.
Routine UITestDriftHud::StartDriftRace(const TypeInfo* kind) {
  uiManager->LoadRace("RaceDockDay", *kind, {});
  co_await WaitFor(New<Predicate>("a " + std::string(kind->Name()) + " is loaded", [kind] {
    DriftRace* race = FindActiveComponent<DriftRace>();
    return race && race->Type().IsA(*kind);
  }));
}

Routine UITestDriftHud::Pause() {
  co_await Press(kPauseButton);
  co_await WaitScreenAppeared<DriftPauseScreen>();
}

// Needs the pause screen open, and returns when it is gone, so that a following press or check
// meets the race's HUD.
Routine UITestDriftHud::GoBack() {
  co_await Press(kResume);
  co_await WaitFor(New<ScreenDisappeared<DriftPauseScreen>>());
}

Routine UITestDriftHud::PauseScreenButtonsConfig() {
  struct Row {
    const TypeInfo* kind;
    bool home, upgrade, restart, editor;
  };
  // The flags follow the order of the fields: home, upgrade, restart, editor. The season race, for
  // example, must offer Lobby and Editor but neither Tuning nor Restart.
  const Row rows[] = {
      {&DriftTestRace::StaticType(), true, true, true, true},
      {&DriftSeasonRace::StaticType(), true, false, false, true},
      {&DriftTuningRace::StaticType(), false, true, true, true},
  };
  for (const Row& row : rows) {
    // The next race is loaded over the pause screen of the one before.
    co_await StartDriftRace(row.kind);
    co_await SkipIntro();
    co_await Pause();
    const std::pair<const char*, bool> buttons[] = {
        {"Screen-DriftPause/Panel/Actions/Lobby", row.home},
        {"Screen-DriftPause/Panel/Actions/Tuning", row.upgrade},
        {"Screen-DriftPause/Panel/Actions/Restart", row.restart},
        {"Screen-DriftPause/Panel/Actions/Editor", row.editor},
    };
    // Hidden buttons are checked as well as shown ones, so a button offered in the wrong kind of
    // race fails the row too.
    for (const auto& [path, shown] : buttons) {
      if (shown)
        co_await WaitFor(New<ObjectAppeared>(path));
      else
        co_await WaitFor(New<ObjectDisappeared>(path));
    }
  }
}

Routine UITestDriftHud::PauseScreenHudControls() {
  struct Cycle {
    std::vector<std::string> choices;
    std::vector<std::string> controls;
  };
  const std::string steering = kSteering, throttle = kThrottle;
  // The last row presses a steering choice alone, so the throttle stays on Auto from the row
  // before. Rows put in another order would start from other controls.
  const Cycle cycles[] = {
      {{steering + "Wheel", throttle + "Pedal"},
       {"Control-Base-WHEEL", "Control-Base-ACCELERATION_PEDAL"}},
      {{steering + "Arrows", throttle + "Slider"},
       {"Control-Base-LEFT_ARROW", "Control-Base-RIGHT_ARROW", "Control-Base-ACCELERATION_SLIDER"}},
      {{steering + "Slider", throttle + "Auto"}, {"Control-Base-STEERING_SLIDER"}},
      {{steering + "Tilt"}, {"Control-Base-GYROSCOPE"}},
  };
  co_await StartDriftRace(&DriftTestRace::StaticType());
  co_await SkipIntro();
  // Each cycle starts from the controls the one before chose.
  for (const Cycle& cycle : cycles) {
    co_await Pause();
    // The choices are pressed on the pause screen, but their effect is looked for on the HUD after
    // the pause is closed.
    for (const std::string& choice : cycle.choices) co_await Press(choice);
    co_await GoBack();
    for (const std::string& control : cycle.controls)
      co_await WaitFor(New<ObjectAppeared>("Canvas/DriftHud/TouchControls/" + control));
  }
}

Routine UITestDriftHud::ControlEditorToggles() {
  struct Cycle {
    std::vector<std::string> toggles;
    std::vector<std::string> appear;
    std::vector<std::string> disappear;
  };
  const std::string steering = "Screen-ControlsEditor/Menu/Steering/";
  const std::string pedals = "Screen-ControlsEditor/Menu/Pedals/";
  // The third row expects the brake pedal that the second row expects to be gone. Its check shows
  // the pedal coming back only because the two rows run in this order.
  const Cycle cycles[] = {
      {{steering + "Wheel", pedals + "Pedal"},
       {"Control-Base-WHEEL", "Control-Base-ACCELERATION_PEDAL"},
       {}},
      // Arrows with the throttle slider leave no room for the brake pedal...
      {{steering + "Arrows", pedals + "Slider"},
       {"Control-Base-LEFT_ARROW", "Control-Base-RIGHT_ARROW", "Control-Base-ACCELERATION_SLIDER"},
       {"Control-Base-BRAKE_PEDAL"}},
      // ...and the steering slider with automatic throttle brings it back.
      {{steering + "Slider", pedals + "Auto"},
       {"Control-Base-STEERING_SLIDER", "Control-Base-BRAKE_PEDAL"},
       {}},
      {{steering + "Tilt"}, {"Control-Base-GYROSCOPE"}, {}},
  };
  co_await StartDriftRace(&DriftTestRace::StaticType());
  co_await SkipIntro();
  for (const Cycle& cycle : cycles) {
    co_await Pause();
    co_await Press("Screen-DriftPause/Panel/Actions/Editor");
    co_await WaitScreenAppeared<ControlsEditorScreen>();
    for (const std::string& toggle : cycle.toggles) co_await Press(toggle);
    // Done leads back to the pause screen and not to the race, so a resume is still needed before
    // the HUD can be checked.
    co_await Press("Screen-ControlsEditor/Menu/Done");
    co_await WaitScreenAppeared<DriftPauseScreen>();
    co_await GoBack();
    for (const std::string& control : cycle.appear)
      co_await WaitFor(New<ObjectAppeared>("Canvas/DriftHud/TouchControls/" + control));
    for (const std::string& control : cycle.disappear)
      co_await WaitFor(New<ObjectDisappeared>("Canvas/DriftHud/TouchControls/" + control));
  }
}

Routine UITestDriftHud::ControlEditorDrag() {
  co_await StartDriftRace(&DriftTestRace::StaticType());
  co_await SkipIntro();
  co_await Pause();
  co_await Press("Screen-DriftPause/Panel/Actions/Editor");
  co_await WaitScreenAppeared<ControlsEditorScreen>();
  // Wheel steering is chosen first so that the wheel element is in the editor whatever controls
  // were in use before.
  co_await Press("Screen-ControlsEditor/Menu/Steering/Wheel");
  const std::string wheel = "Screen-ControlsEditor/Area/Element-Control-WHEEL";
  co_await WaitFor(New<ObjectAppeared>(wheel));
  // Finds the element by its path at each call, so no pointer to it is held from one drag to the
  // next.
  auto sizeOf = [this](const std::string& path) {
    SceneObject* o = FindActiveObject(path);
    UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
    Check(rect != nullptr, path + " has a rectangle");
    return rect->Size();
  };
  const glm::vec2 before = sizeOf(wheel);
  // A drag of 800 to the right and one of 800 to the left try the movement both ways. The size is
  // then compared exactly, since moving should not touch it at all.
  co_await SelectableExtensions::SimulateDrag(Ref<SceneObject>(FindActiveObject(wheel)), {800, 0},
                                              true);
  co_await SelectableExtensions::SimulateDrag(Ref<SceneObject>(FindActiveObject(wheel)), {-800, 0},
                                              true);
  glm::vec2 size = sizeOf(wheel);
  Check(size == before, "moving the element keeps its size");
  // The right-hand corners move the right side, the left-hand ones the left: dragging outwards
  // widens the element, inwards narrows it.
  const std::pair<const char*, glm::vec2> corners[] = {
      {"edge-righttop", {30, 30}},
      {"edge-rightbottom", {-30, 30}},
      {"edge-leftbottom", {30, 30}},
      {"edge-lefttop", {-30, 30}},
  };
  // Each corner is judged against the size the previous drag left, not the size at the start, so a
  // widening followed by a narrowing is still seen as two changes.
  for (const auto& [corner, drag] : corners) {
    co_await SelectableExtensions::SimulateDrag(
        Ref<SceneObject>(FindActiveObject(wheel + "/" + corner)), drag, true);
    const glm::vec2 next = sizeOf(wheel);
    // A drag is outwards when the side and the direction agree: the right side with positive x, or
    // the left side with negative x. For edge-lefttop and -30 both tests are false, hence equal,
    // and the element must widen; for edge-leftbottom and 30 they differ, and it must narrow. The
    // height is not checked.
    const bool outwards = (std::string(corner).find("right") != std::string::npos) == (drag.x > 0);
    Check(outwards ? next.x > size.x : next.x < size.x,
          std::string(corner) + " resizes the element: " + std::to_string(size.x) + " to " +
              std::to_string(next.x));
    size = next;
  }
}

Routine UITestDriftHud::SinglePlayerHud() {
  uiManager->LoadRace("RaceDockDay", DriftTestRace::StaticType(), {});
  co_await WaitFor(New<ComponentAppeared<DriftTestRace>>());
  co_await SkipIntro();
  co_await WaitFor(New<ObjectAppeared>("Canvas/DriftHud/Time"));
  co_await WaitFor(New<ObjectAppeared>("Canvas/DriftHud/Tachometer"));
  co_await WaitFor(New<ObjectAppeared>("Canvas/DriftHud/PlayerScore/PlayerFullScore"));
  // The car has not moved yet, so the panel for a running drift must be hidden while the full
  // score is shown.
  co_await WaitFor(New<ObjectDisappeared>("Canvas/DriftHud/PlayerScore/Drift"));
  DriftRace* race = FindActiveComponent<DriftRace>();
  Check(race && race->Hud() && race->InputCollector(), "the race has its HUD and controls");
  DriftHud* hud = race->Hud();
  Check(hud->SpeedShown() == "0" && hud->GearShown() == "0", "the car stands in neutral");

  // The pedals and the handbrake take a touch on their areas and let go of it.
  for (const char* kind : {"ACCELERATION_PEDAL", "HANDBRAKE", "BRAKE_PEDAL"}) {
    SceneObject* area =
        FindActiveObject(std::string("Canvas/DriftHud/TouchControls/Control-Base-") + kind);
    // The children are checked before the first one is taken, because front() on an empty list is
    // undefined.
    Check(area && !area->Children().empty(), std::string("the HUD has the control ") + kind);
    SceneObject* control = area->Children().front().get();
    SelectableExtensions::SimulatePointerDown(control);
    // The touch is held for a moment, and the wait after the release keeps it out of the frame in
    // which the next control is touched.
    co_await Seconds{0.2f};
    SelectableExtensions::SimulatePointerUp(control);
    co_await EndOfFrame{};
  }

  // Full throttle for three seconds: the speed and gear follow, the time runs down.
  DriftInputCollector* input = race->InputCollector();
  // Manual mode is on while the scenario supplies the inputs itself. Both the inputs and the mode
  // are put back after the pause checks.
  input->manual = true;
  DriftInputs gas;
  gas.acceleration = 1;
  input->SetInputs(gas);
  co_await Seconds{3};
  Check(std::stoi(hud->SpeedShown()) > 20, "the speed shown rises: " + hud->SpeedShown());
  Check(hud->GearShown() != "0" && hud->GearShown() != "R", "a forward gear is shown");
  // The test race lasts 60 seconds; what is left is 60 less the ticks the race timer counted.
  // The HUD refreshes late in the frame, so it may be a frame behind the count.
  const float tick = static_cast<float>(Runtime::kFixedDeltaTime);
  // The time left is worked out from the timer's ticks and not from the three seconds waited, as
  // the intro checks and touches took race time too. If a tick were 0.02 seconds, 250 ticks would
  // leave 60 - 5 = 55.
  const float left = 60 - static_cast<float>(race->RaceTimer()->FixedTicksCount()) * tick;
  const std::string& shown = hud->TimeShown();
  const auto colon = shown.find(':');
  // The colon must be found before the text is split at it. Requiring less than 58 seconds left
  // means that a clock stuck at its starting value cannot pass the comparison below.
  Check(colon != std::string::npos && left < 58, "the time left is a clock: " + shown);
  const float shownLeft =
      std::stoi(shown.substr(0, colon)) * 60 + std::stof(shown.substr(colon + 1));
  // Text such as 0:55.3 is read as 0 * 60 + 55.3. The margin allows for the rounding of the shown
  // value and for two ticks of delay; with ticks of 0.02 seconds it comes to 0.14.
  Check(std::abs(shownLeft - left) <= 0.1f + 2 * tick,
        "the time left runs down: " + shown + " against " + std::to_string(left));

  // Pause holds the race's time; closing it lets the race go on.
  const int ticks = race->RaceTimer()->FixedTicksCount();
  co_await Press("Canvas/DriftHud/Button-Pause");
  Check(race->IsPaused(), "the pause button pauses the race");
  // Waited in real time, because a wait in game time could stand still along with the paused race.
  co_await RealSeconds{0.5};
  Check(race->RaceTimer()->FixedTicksCount() == ticks, "no race time passes while paused");
  auto* pause = uiManager->GetScreen<DriftPauseScreen>();
  Check(pause && pause->HasRestart(), "the pause screen is open and offers a restart");
  const Ptr<Profile>& player = DependencyInjector::Resolve<Settings>()->Profile();
  Check(
      player && player->DriftControlsConfig && player->DriftControlsConfig->HasAccelUpMultiplyer(),
      "the pause screen stores the control values it shows");
  co_await Press("Screen-DriftPause/Panel/Actions/Resume");
  co_await WaitFor(New<ScreenDisappeared<DriftPauseScreen>>());
  Check(!race->IsPaused(), "resume closes the pause");
  Check(uiManager->IsInputEnabled(), "no input lock is left after the pause");
  co_await Seconds{0.5f};
  // Asks for more ticks than before, not for a set number, since how many fit into the wait
  // depends on the frames.
  Check(race->RaceTimer()->FixedTicksCount() > ticks, "the race goes on after the pause");
  // The throttle is let go before manual mode ends, so full gas is not left behind as the last
  // input.
  input->SetInputs({});
  input->manual = false;

  // Pausing again and leaving goes to the lobby with the game's time running again.
  co_await Press("Canvas/DriftHud/Button-Pause");
  co_await WaitFor(New<ScreenAppeared<DriftPauseScreen>>());
  co_await Press("Screen-DriftPause/Panel/Actions/Lobby");
  // Both conditions are needed: the scene's name alone would not show that the race is gone.
  co_await WaitFor(New<Predicate>("the lobby is loaded", [this] {
    return uiManager->CurrentSceneName() == "Lobby" && !FindActiveComponent<DriftRace>();
  }));
  Runtime* runtime = Runtime::Current();
  Check(runtime && runtime->TimeScale() == 1, "the lobby runs at the game's own speed");
}

Routine UITestDriftHud::ResultWhenTimeIsUp() {
  // The callback is handed components as the scene loads and shortens the test race to 4 seconds;
  // the cast passes over other types. The race still has to last long enough for SkipIntro to see
  // it driving.
  uiManager->LoadRace("RaceDockDay", DriftTestRace::StaticType(),
                      {{Keep{uiManager.get()}, [](Component* c) {
                          if (auto* race = dynamic_cast<DriftTestRace*>(c)) race->raceSeconds = 4;
                        }}});
  co_await WaitFor(New<ComponentAppeared<DriftTestRace>>());
  co_await SkipIntro();
  // Nothing is pressed to get here: the result screen has to come up by itself when the time runs
  // out.
  co_await WaitFor(New<ScreenAppeared<DriftRaceResultScreenController>>());
  DriftRace* race = FindActiveComponent<DriftRace>();
  auto* result = uiManager->GetScreen<DriftRaceResultScreenController>();
  Check(race && result && race->PlayerStatistics(), "the result screen follows the race");
  SceneObject* score = result->GameObject()->Find("Player/Score");
  UiText* text = score ? score->GetComponent<UiText>() : nullptr;
  // Nothing drives the car in this race, so it never drifts and scores nothing.
  Check(text && text->Text() == "\u00AC0",
        "the player's score is shown as nothing scored: " + (text ? text->Text() : ""));
  // The opponent's object must exist and be switched off; a template without it fails as well.
  SceneObject* opponent = result->GameObject()->Find("Opponent");
  Check(opponent && !opponent->ActiveSelf(), "a single-car race shows no opponent");
  co_await Press("View-DriftRaceResultScreen/Footer/Continue");
  co_await WaitFor(New<Predicate>("the lobby is loaded", [this] {
    return uiManager->CurrentSceneName() == "Lobby" && !FindActiveComponent<DriftRace>();
  }));
}

Routine UITestDriftHud::RealtimeRaceHud() {
  // The offline match on the dock: the rival is a recorded run round the circuit.
  auto realtime = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  auto* offline = dynamic_cast<OfflineDriftRealtimeGameManager*>(realtime.get());
  Check(offline != nullptr, "offline mode races a recorded rival");
  // The match is created before the race is loaded, and the recorded run is later read from this
  // same manager.
  offline->CreateMatch(wire::RaceTrack::DockDay);
  uiManager->LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
  co_await WaitFor(New<ComponentAppeared<DriftRealtimeRace>>());
  co_await WaitFor(New<ComponentAppeared<DriftHud>>());
  co_await WaitFor(New<ObjectAppeared>("Canvas/DriftHud/RTM-OpponentFullScore"));
  co_await SkipIntro();
  co_await Seconds{6};
  DriftRealtimeRace* race = FindActiveComponent<DriftRealtimeRace>();
  Check(race && race->Hud() && race->OpponentTickModel(), "the race has its rival");
  // The rival's panel reads what the recorded run had banked by the tick it has played to. The
  // run banks its first points some way in: the check waits for the rival to pass them.
  Ptr<wire::DriftReplayRaceData> replay = offline->DriftReplayRaceData();
  // A missing replay or missing ticks gives null, which the next check reports. The const
  // reference keeps the temporary made by the conditional alive to the end of the scenario.
  const auto& recorded =
      replay && replay->PlayerTicks() ? replay->PlayerTicks()->TicksData() : nullptr;
  Check(recorded != nullptr, "the rival's run is recorded");
  int firstBanked = -1;
  // Stops at the first record with a positive total and passes over null ones. Totals of 0, 0,
  // null, 120 give index 3; a run that never scores leaves -1 and fails the check.
  for (int i = 0; firstBanked < 0 && i < static_cast<int>(recorded->Count()); ++i)
    if (const auto& t = (*recorded)[static_cast<size_t>(i)]; t && t->TotalScore() > 0)
      firstBanked = i;
  Check(firstBanked >= 0, "the rival's recorded run scores");
  Ref<DriftRealtimeRace> live = race;
  // The record at index i has been played once the tick reaches i + 1. With firstBanked at 3 that
  // is tick 4, and the wait goes one further, to 5. The race is tested at each poll because it
  // could end during the wait.
  co_await WaitFor(New<Predicate>("the rival has banked its first points", [live, firstBanked] {
    return live && live->OpponentTickModel() && live->OpponentTickModel()->tick > firstBanked + 1;
  }));
  // At the frame's end the panel has caught up with the frame's ticks.
  co_await EndOfFrame{};
  Check(live && live->OpponentTickModel(), "the race still runs");
  // Nothing is awaited from here to the last check, so the tick and the panel's text belong to the
  // same moment.
  const int played = live->OpponentTickModel()->tick;
  // This range is what makes the index played - 1 valid: tick 1 reads record 0, and a tick equal
  // to the count reads the last one.
  Check(played > 0 && played <= static_cast<int>(recorded->Count()),
        "the rival's recorded run is playing: tick " + std::to_string(played));
  const Ptr<wire::DriftTickData>& record = (*recorded)[static_cast<size_t>(played - 1)];
  // An empty record counts as a score of 0.
  const int32_t banked = record ? record->TotalScore() : 0;
  UiText* label = live->Hud()->opponentScore.get();
  const std::string shown =
      label ? label->Text() : std::to_string(live->Hud()->OpponentScoreShown());
  Check(shown == std::to_string(banked),
        "the rival's panel shows the recorded run's " + std::to_string(banked) + ", not " + shown);
}
