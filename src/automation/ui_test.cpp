/*
 * Runs one scripted test of the game's screens as a coroutine: it rebuilds the world, runs the
 * set-up methods, the test and the tear-down methods, then destroys its own object. Presses, label
 * checks and scene loads rest on WaitFor, which polls a condition over frames and throws a
 * ScenarioFailure when time runs out. The failure text comes from Where, which reads the fixture
 * and method that RunTest stored. The profile helpers change the player's data directly, without
 * waiting for frames.
 */
#include "automation/ui_test.h"

#include <set>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/audio/audio_listener.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_race_builders.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/rulet_controller.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"
#include "wire/UnlockableContent.h"

REFLECT(UITest, Component);

std::string UITest::DisplayText() const {
  return GameObject()->Name() + " (" +
         (fixture_ ? fixture_->fullName : std::string(Type().Name())) + ")";
}

// Gives, for example, Lobby.Opens at lobby_test.cpp:42: the fixture and method, the caller's file
// without its folders, and the line. With no fixture set, the type's name stands in for it.
std::string UITest::Where(const std::source_location& where) const {
  std::string file = where.file_name();
  size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) file = file.substr(slash + 1);
  std::string test = fixture_ ? fixture_->fullName : std::string(Type().Name());
  if (currentTest_) test += "." + currentTest_->name;
  return test + " at " + file + ":" + std::to_string(where.line());
}

void UITest::ResetWorld() {
  Options::Clear();
  // The last test's screens go before the services they hold.
  DependencyInjector::Resolve<UIManager>()->ClearOnlyForTests();
  DependencyInjector::ClearCache();
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      std::nullopt, wire::CustomizationVariant::S);
  // The reset is the test's start-up: scenes it loads find offline mode entered and the game
  // started, and neither enter it again (which would undo the test's services) nor open their
  // screens themselves.
  SceneInitializer::OfflineModeEntered = true;
  SceneInitializer::AppStartInitialized = true;
  auto ui = DependencyInjector::Resolve<UIManager>();
  ui->ClearOnlyForTests();
  ui->Init();
  // Every scenario draws at the lowest quality; scenes it loads read the level as they build.
  Options::SetQualityLevelIndex(static_cast<int32_t>(QualityLevel::Low));
}

Routine UITest::RunTest(const TestFixture* fixture, const TestMethod* method) {
  // Set before anything can fail, because Where names the test from these two fields, during
  // set-up as well.
  fixture_ = fixture;
  currentTest_ = method;
  ResetWorld();
  // The shared random source starts every test as it starts the game, so that what a test
  // draws does not hang on the tests run before it.
  Random::Shared() = Random{};
  co_await NextFrame{};
  co_await Run(static_cast<uint32_t>(TestMark::SetUp));
  co_await method->invoke(*this);
  co_await Run(static_cast<uint32_t>(TestMark::TearDown));
  co_await WaitFor(New<Predicate>("UIManager.IsInputEnabled", [] {
    return DependencyInjector::Resolve<UIManager>()->IsInputEnabled();
  }));
  Destroy(GameObject());
}

Routine UITest::Run(uint32_t mark) {
  if (!fixture_) co_return;
  for (const TestMethod& m : fixture_->methods) {
    // Marks are bit flags, so one method can carry several, and methods sharing a mark run one
    // after another in the fixture's order.
    if (m.marks & mark) co_await m.invoke(*this);
  }
}

// The condition is tested before the first frame passes, so one that already holds costs no frame.
// After each interval it is tested again before the elapsed time is, so a success in the last
// interval still counts. Its text is built when the time-out is thrown and can tell the state at
// that moment.
Routine UITest::WaitFor(Ptr<WaitCondition> condition, std::source_location where) {
  double elapsed = 0;
  while (!condition->Satisfied()) {
    if (elapsed > WaitTimeout) {
      throw ScenarioFailure("Operation timed out: " + condition->ToString() + "\n  in " +
                            Where(where));
    }
    for (int i = 0; i < WaitIntervalFrames; ++i) {
      co_await NextFrame{};
      // Unscaled time keeps the time-out running when the game is paused or slowed.
      elapsed += Time::unscaledDeltaTime();
    }
  }
}

// Taps the chest until the box closes or offers its cards, picks a card if asked, then collects
// the roulette if one follows. The box may close at any suspension, so each step looks the
// controller up again and treats a missing one as done.
Routine UITest::TapBoxOpenerUntilClosed(std::source_location where) {
  constexpr const char* kChest = "View-BoxReward/Chest";
  co_await WaitScreenAppeared<BoxRewardController>(where);
  auto opener = [] { return FindUIElementOrNull<BoxRewardController>("View-BoxReward"); };
  // The limit of ten taps keeps a chest that goes on asking for them from holding the test in an
  // endless loop.
  for (int taps = 0; taps < 10; ++taps) {
    co_await WaitFor(New<Predicate>("the chest waits for a tap",
                                    [opener] {
                                      auto* o = opener();
                                      return !o || o->WaitsForTap() || o->CardPressesAllowed();
                                    }),
                     where);
    auto* o = opener();
    if (!o || o->CardPressesAllowed() || !o->WaitsForTap()) break;
    co_await Press(kChest, where);
  }
  // A box with a lucky card ends on three cards: the middle one is picked.
  if (auto* o = opener(); o && o->CardPressesAllowed()) {
    // A closed box also satisfies this wait, which would otherwise run into the time-out, so the
    // press below checks for the box again.
    co_await WaitFor(
        New<Predicate>("the three cards take a pick",
                       [opener] {
                         return !opener() ||
                                DependencyInjector::Resolve<UIManager>()->IsInputEnabled();
                       }),
        where);
    if (opener()) co_await Press("View-BoxReward/Item1", where);
  }
  co_await WaitScreenDisappeared<BoxRewardController>(where);
  // A pick that spun the roulette shows it next; it is collected once the wheel has stopped.
  co_await NextFrame{};
  if (FindUIElementOrNull<RuletController>("View-Rulet")) {
    constexpr const char* kCollect = "View-Rulet/Button-TapToClose";
    co_await WaitFor(New<Predicate>("the roulette can be collected",
                                    [] {
                                      SceneObject* button = FindActiveObject(kCollect);
                                      auto* control =
                                          button ? button->GetComponent<UiSelectable>() : nullptr;
                                      // A button that is absent or not yet interactable keeps the
                                      // wait going, while a roulette that has closed ends it.
                                      return !FindUIElementOrNull<RuletController>("View-Rulet") ||
                                             (control && control->Interactable());
                                    }),
                     where);
    if (FindUIElementOrNull<RuletController>("View-Rulet")) co_await Press(kCollect, where);
    co_await WaitScreenDisappeared<RuletController>(where);
  }
}

// Waits until the path leads to an object, then presses the one found. A coroutine stores its
// parameters, so a string taken by value stays valid over suspensions where a reference could
// dangle.
Routine UITest::Press(std::string path, std::source_location where) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared, where);
  co_await Press(appeared->Found(), where);
}

Routine UITest::Press(SceneObject* object, std::source_location where) {
  // The object may be destroyed during the wait, so the Ref is what gets passed on afterwards, not
  // the raw pointer; PressInternalSendMessages returns at once when given null.
  Ref<SceneObject> target = object;
  co_await WaitFor(New<ButtonAccessible>(object), where);
  co_await PressInternalSendMessages(target.get());
  co_await NextFrame{};
}

// Sends the press in the way the object's component expects, trying a toolkit navigation item, a
// toolkit trigger, a selectable and an event trigger in that order. The first two end the press. A
// selectable goes on to the event trigger test, so an object with both gets both.
Routine UITest::PressInternalSendMessages(SceneObject* object) {
  Ref<SceneObject> target = object;
  if (!target) co_return;
  std::string kind = "SceneObject";
  if (target->GetComponent<ToolkitNavigationItem>()) {
    kind = "ToolkitNavigationItem";
  } else if (target->GetComponent<ToolkitButtonTrigger>()) {
    kind = "ToolkitButtonTrigger";
  } else if (target->GetComponent<UiSelectable>()) {
    kind = std::string(target->GetComponent<UiSelectable>()->Type().Name());
  } else if (target->GetComponent<UiEventTrigger>()) {
    kind = "UiEventTrigger";
  }
  Log::Info("=== Button " + target->Name() + " (" + kind + ")");
  if (auto* item = target->GetComponent<ToolkitNavigationItem>()) {
    item->Highlight(true);
    item->Select();
    co_return;
  }
  if (auto* trigger = target->GetComponent<ToolkitButtonTrigger>()) {
    trigger->Select();
    co_return;
  }
  if (auto* control = target->GetComponent<UiSelectable>()) {
    SelectableExtensions::SimulatePress(control, true);
    co_await EndOfFrame{};
    // The press may have destroyed the object by the end of the frame, and then there is nothing
    // to release.
    if (!target) co_return;
    SelectableExtensions::SimulatePress(target->GetComponent<UiSelectable>(), false);
  }
  if (target && target->GetComponent<UiEventTrigger>()) {
    SelectableExtensions::SimulatePointerDown(target.get());
    if (target) SelectableExtensions::SimulatePointerUp(target.get());
  }
}

Routine UITest::AssertLabel(std::string path, std::string text, std::source_location where) {
  co_await WaitFor(New<LabelTextAppeared>(std::move(path), std::move(text)), where);
}

// Presses the target without the accessibility wait that Press does, so the caller must pass a
// live object that is ready for it. The picture is requested before the press and needs a running
// TestsRunner.
Routine UITest::TapFramed(Ref<SceneObject> target, bool picture) {
  Log::Info("=== Tutorial element " + target->Name());
  if (TestsRunner* runner = TestsRunner::Running(); runner && picture)
    runner->SavePictureOf("Stage-" + target->Name());
  SelectableExtensions::SimulatePress(target->GetComponent<UiSelectable>(), true);
  co_await EndOfFrame{};
  if (target) SelectableExtensions::SimulatePress(target->GetComponent<UiSelectable>(), false);
  co_await NextFrame{};
}

Routine UITest::PressBack(std::source_location where) {
  co_await Press(TopPanelButtonBack, where);
}

Routine UITest::ReloadLobby(std::vector<std::string> presses, std::source_location where) {
  co_await LoadScene(SceneName::Lobby, where);
  co_await WaitScreenAppeared<LobbyScreen>(where);
  // The paths are pressed in order, each after the one before has finished, so a list can walk
  // down through nested screens.
  for (std::string& path : presses) co_await Press(std::move(path), where);
}

Routine UITest::LoadLobbyOnlineEvents(std::source_location where) {
  co_await LoadScene(SceneName::Lobby, where);
  co_await WaitScreenAppeared<LobbyScreen>(where);
  auto* lobby = CurrentUIManager().GetScreen<LobbyScreen>();
  SceneObject* online =
      lobby ? lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4") : nullptr;
  if (!online) Fail("the lobby has no online events button", where);
  co_await Press(online->Path(), where);
}

// Sets up funds, a fresh set of offline events for the current car, and the realtime bet as the
// last event played. A profile with no current car or no cross-session data still gets the rest.
void UITest::GiveRealtimeRacer(::Profile& profile) {
  profile.Thrift()->SetFunds(6000);
  profile.Thrift()->SetPremiumFunds(6000);
  if (Ptr<PlayerCar> car = profile.PlayerCars ? profile.PlayerCars->CurrentCar() : nullptr)
    car->SetEvents(DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateEvents());
  if (profile.CrossSessionData)
    profile.CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::REALTIME_BET));
}

Ptr<::Profile> UITest::ActiveProfile() {
  return DependencyInjector::Resolve<Settings>()->Profile();
}

// Unpacks the profile's bits into a set, edits it and packs it again. Additions come before
// removals, so content named in both lists ends up locked, and content in neither keeps its state.
void UITest::SetUnlockedContent(::Profile& profile,
                                std::initializer_list<wire::UnlockableContent> add,
                                std::initializer_list<wire::UnlockableContent> remove) {
  std::set<int32_t> open = Locks(profile.Thrift()->UnlockedContent()).UnlockedContent();
  for (wire::UnlockableContent c : add) open.insert(static_cast<int32_t>(c));
  for (wire::UnlockableContent c : remove) open.erase(static_cast<int32_t>(c));
  profile.Thrift()->SetUnlockedContent(Locks::ToBits(open));
}

void UITest::SetUnlockedContent(std::initializer_list<wire::UnlockableContent> add,
                                std::initializer_list<wire::UnlockableContent> remove) {
  SetUnlockedContent(*ActiveProfile(), add, remove);
}

// Marks tutorials as completed in a bit field, eight to a byte with the lowest bit first, and
// keeps those already marked. Type 11 is bit 3 of byte 1: a one-byte field grows to two bytes,
// then byte 1 is or-ed with 8.
void UITest::PassTutorials(::Profile& profile, std::initializer_list<wire::TutorialType> types) {
  wire::Bytes bits = profile.Thrift()->CompletedTutorials();
  for (wire::TutorialType type : types) {
    const auto bit = static_cast<size_t>(type);
    if (bits.size() <= bit / 8) bits.resize(bit / 8 + 1, 0);
    bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | (1u << (bit % 8)));
  }
  profile.Thrift()->SetCompletedTutorials(bits);
  // The validator is given the same bits, so that its own set agrees with the profile's data.
  profile.CompletedTutorialsValidator->InitPassedTutorialsSet(bits);
  profile.Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
}

// Turns a tile's name into its full path. Inactive tiles are searched too, and the first match
// wins; with no lobby or no such tile the name comes back unchanged.
std::string UITest::LobbyTilePath(const std::string& tile) {
  auto* lobby = CurrentUIManager().GetScreen<LobbyScreen>();
  if (!lobby) return tile;
  for (LobbyTile* t : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true)) {
    if (t->GameObject()->Name() == tile) return t->GameObject()->Path();
  }
  return tile;
}

Routine UITest::LoadScene(SceneName scene, std::source_location where) {
  co_await LoadScene(scene, nullptr, where);
}

Routine UITest::LoadScene(SceneName scene, const TypeInfo* startingScreen,
                          std::source_location where) {
  auto ui = DependencyInjector::Resolve<UIManager>();
  // A load the game began by itself (the scene it started in) ends first, so that it cannot
  // land after this one.
  co_await WaitFor(New<Predicate>("NoSceneLoading",
                                  [ui] {
                                    return !ui->HasSceneLoadingOperation() &&
                                           !ui->WaitingForSceneLoad() && !ui->IsLoadingShown();
                                  }),
                   where);
  ui->LoadScene(scene, startingScreen, {}, false, {});
  co_await WaitFor(New<SceneLoaded>(std::string(EnumName(scene))), where);
}

Routine UITest::LoadEmptyScene() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) co_return;
  runtime->NewScene("Empty");
  // The old scene's objects go at the end of the frame.
  co_await NextFrame{};
  // The frame above has to pass first: a listener of the old scene still waiting to be destroyed
  // could be found here, and the new scene would end up with none.
  if (!FindActiveComponent<AudioListener>()) {
    SceneObject::Create("AudioListener")->AddComponent<AudioListener>();
  }
}

void UITest::Check(bool ok, const std::string& what, std::source_location where) {
  if (!ok) throw ScenarioFailure("Check failed: " + what + "\n  in " + Where(where));
}

void UITest::Fail(const std::string& message, std::source_location where) {
  throw ScenarioFailure(message + "\n  in " + Where(where));
}

// Throws when there is no label to read. Each [00] mark is removed, so 12[00]50 reads as 1250; the
// loop ends because every erase shortens the text.
std::string UITest::LabelText(const std::string& path) {
  SceneObject* object = FindActiveObject(path);
  TkLabel* label = object ? object->GetComponent<TkLabel>() : nullptr;
  if (!label) throw ScenarioFailure("Label " + path + " not found");
  std::string text = label->Text();
  for (size_t at; (at = text.find("[00]")) != std::string::npos;) text.erase(at, 4);
  return text;
}

// Returns the label's text trimmed and without its marks: tags in angle brackets go, and so do
// square brackets holding a dash or 2 or 6 hex digits. For example, [FF0000]120[-] [new] gives 120
// [new]. A missing label gives an empty string, so a caller that must tell it from a blank one
// looks for the label itself, as PriceAt does.
std::string UITest::ShownText(const std::string& path) {
  SceneObject* object = FindActiveObject(path);
  UiText* label = object ? object->GetComponent<UiText>() : nullptr;
  if (!label) return {};
  const std::string& text = label->Text();
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const size_t end = text.find('>', i);
      // An unclosed angle bracket drops the rest of the text, whereas an unclosed square bracket
      // is kept as ordinary text.
      if (end == std::string::npos) break;
      i = end + 1;
      continue;
    }
    if (text[i] == '[') {
      const size_t end = text.find(']', i);
      const std::string code = end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
      const bool colour =
          code == "-" || ((code.size() == 6 || code.size() == 2) &&
                          code.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos);
      if (colour) {
        i = end + 1;
        continue;
      }
    }
    shown += text[i++];
  }
  const size_t first = shown.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return shown.substr(first, shown.find_last_not_of(" \t\n") - first + 1);
}

int32_t UITest::PriceAt(const std::string& path) {
  SceneObject* object = FindActiveObject(path);
  if (!object || !object->GetComponent<UiText>())
    throw ScenarioFailure("Label " + path + " not found");
  const std::string shown = ShownText(path);
  // Nine characters at most keep the value within int32_t, as 999999999 is below 2147483647. The
  // search steps over a leading minus, so -250 passes, but a lone minus would pass it too and is
  // excluded separately. Separators fail, as in 1,200. The empty test must come before shown[0] is
  // read.
  const bool whole =
      !shown.empty() && shown.size() <= 9 &&
      shown.find_first_not_of("0123456789", shown[0] == '-' ? 1 : 0) == std::string::npos &&
      shown != "-";
  if (!whole) throw ScenarioFailure("Label " + path + " shows no whole number: \"" + shown + "\"");
  return static_cast<int32_t>(std::stol(shown));
}

namespace {
// A label that shows exactly a text once its marks are left out; the time-out says what it
// showed instead.
class ShownTextIs : public WaitCondition {
 public:
  ShownTextIs(std::string path, std::string text)
      : path_(std::move(path)), text_(std::move(text)) {}
  bool Satisfied() override { return UITest::ShownText(path_) == text_; }
  std::string ToString() const override {
    return path_ + " shows \"" + text_ + "\", not \"" + UITest::ShownText(path_) + "\"";
  }

 private:
  std::string path_, text_;
};
}  // namespace

// The figure is compared as shown text, so it must carry the same separators as the panel.
Routine UITest::AssertBalance(bool premium, std::string figure, std::source_location where) {
  co_await WaitFor(New<ShownTextIs>(premium ? TopPanelPremiumFunds : TopPanelFunds, figure), where);
}

SceneObject* UITest::FindUIElement(const std::string& name) {
  SceneObject* root = FindActiveObject("UI");
  return root ? TransformExtensions::FindRecursive(root, name) : nullptr;
}

Routine UITest::SetInputFieldText(std::string path, std::string text, std::source_location where) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared, where);
  auto* field = appeared->Found() ? appeared->Found()->GetComponent<UiInputField>() : nullptr;
  if (!field) Fail("No input field at " + path, where);
  field->SetText(std::move(text));
  // The edit ends as the player's typing would: the field sends what it holds.
  field->submitted.Fire(field->Text());
  co_await NextFrame{};
}

Routine UITest::SetInputValue(std::string path, std::string text, std::source_location where) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared, where);
  SceneObject* object = appeared->Found();
  // The older toolkit's input takes the value as it stands; a canvas field is entered.
  if (auto* input = object ? object->GetComponent<TkInput>() : nullptr) {
    input->SetValue(std::move(text));
    co_await NextFrame{};
    co_return;
  }
  // The path was copied into the condition above and is still whole here. SetInputFieldText waits
  // for it again, which passes at once while the object is still there.
  co_await SetInputFieldText(path, std::move(text), where);
}
