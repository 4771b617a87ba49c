/*
 * Coroutine scenarios drive the lobby and the career screen by object paths. The path builders
 * name stage and race tiles, FindInCareer resolves such a name under the screen that ListScreen
 * returns, and the waits for appearance and state go through that lookup, so a tile is pressed
 * only once it is active. The active profile is the shared state: scenarios set the garage, the
 * stage and race numbers or the session's flags, and open the career afterwards so that the screen
 * shows them. Several scenarios end on a press or once the race is up, without returning to the
 * lobby.
 */
#include "automation/scenarios/ui_test_career.h"

#include <typeinfo>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "career/career_message_screen.h"
#include "career/career_screen.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/garage/car_select_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/race_career.h"
#include "race/results/race_result_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Career.h"
#include "wire/Tier.h"

REFLECT(UITestCareer, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestCareer)
UI_SET_UP(UITestCareer, Init)
UI_TEST(UITestCareer, CheckStageListAndRaceList)
UI_TEST(UITestCareer, Warnings)
UI_TEST(UITestCareer, RaceTileActions)
UI_TEST(UITestCareer, RaceEndAnimation)
UI_TEST(UITestCareer, JustRace)
UI_TEST(UITestCareer, StageEndAnimation)
UI_TEST(UITestCareer, CareerEndAnimation)

namespace {

// The manager is asked afresh on each call, so nobody keeps a screen pointer across a close and
// reopen. Null stands for a career that is not open; ListScreen and the polling in
// RaceEndAnimation depend on that.
CareerScreen* OpenCareerScreen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<CareerScreen>();
}

// This tile belongs to the lobby, outside the career screen's root, so it is pressed by its own
// name and not through PressIn.
constexpr const char* kCareerTile = "EventTile-CAREER";
// The reward popup is taken by its claim button.
constexpr const char* kRewardPopupClaim = "Screen-MultiRewardPopup/Panel/Claim";
// The street compact that the career's and the series' worlds give the player.
constexpr const char* kSuitableCarAsset = "strevo_falke_rs";

// An animator on the object itself wins over one among its children. A null object yields null, so
// the waits can pass on a tile without testing it first.
Planimator* StateAnimator(SceneObject* o) {
  if (!o) return nullptr;
  if (auto* p = o->GetComponent<Planimator>()) return p;
  return o->GetComponentInChildren<Planimator>();
}

}  // namespace

// FindInCareer takes its root from here, so overriding this one method points the finds, presses
// and state waits at another screen's lists.
SceneObject* UITestCareer::ListScreen() const {
  CareerScreen* screen = OpenCareerScreen();
  return screen ? screen->GameObject() : nullptr;
}

// The holders are tried in order and the first active match wins; the empty one at the end takes
// the path from the screen's root. StageTile(0), for example, is first tried as
// "Content/StageList/Content/Element-Career-StageTile-0". A closed screen and a hidden object both
// give null, so callers cannot tell the two apart.
SceneObject* UITestCareer::FindInCareer(const std::string& path) const {
  SceneObject* root = ListScreen();
  if (!root) return nullptr;
  // Tiles sit in the stage list, the race list or the header's place; footers under theirs.
  for (const char* holder : {"Content/StageList/Content/", "Content/RaceList/Content/",
                             "Content/Placeholder/", "Content/Footer/", ""}) {
    SceneObject* found = root->Find(std::string(holder) + path);
    // An inactive match does not end the search, since an active object of the same name may sit
    // under a later holder.
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

// Stage and race numbers count from zero in these names: StageTile(8) is the ninth stage, and
// RaceTile(0, 9) is the tenth race of the first.
std::string UITestCareer::StageTile(int stage) {
  return Format("Element-Career-StageTile-{0}", stage);
}
std::string UITestCareer::StageHeader(int stage) {
  return Format("Element-Career-StageTile-{0}-RaceHeader", stage);
}
std::string UITestCareer::RaceTile(int stage, int race) {
  return Format("Element-Career-RaceTile-{0}-{1}", stage, race);
}
// The part of a race tile that takes the press. The state waits use the tile itself, so the two
// paths are not interchangeable.
std::string UITestCareer::RaceContent(int stage, int race) {
  return RaceTile(stage, race) + "/RaceContent";
}

// The path is taken by value because the coroutine suspends: its frame then owns the string, where
// a reference could outlive a caller's temporary. The predicate keeps a further copy and repeats
// the lookup whenever it is evaluated.
Routine UITestCareer::Appears(std::string path) {
  co_await WaitFor(New<Predicate>("Appeared(" + path + ")",
                                  [this, path] { return FindInCareer(path) != nullptr; }));
}

// This is satisfied at once when the object was never there or the whole screen is closed. To
// prove that something went away, wait for it with Appears first.
Routine UITestCareer::Disappears(std::string path) {
  co_await WaitFor(New<Predicate>("Disappeared(" + path + ")",
                                  [this, path] { return FindInCareer(path) == nullptr; }));
}

// The lookup is repeated after the wait and its result used without a null test, which the wait
// just before justifies. Press gets the object's full path, so the caller may give one relative to
// a list.
Routine UITestCareer::PressIn(std::string path) {
  co_await Appears(path);
  co_await Press(FindInCareer(path)->Path());
}

// Needs the lobby page that holds the career tile to be showing. The short pause comes after the
// screen has appeared and before any caller starts pressing tiles in it.
Routine UITestCareer::OpenCareer() {
  co_await Press(kCareerTile);
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await WaitSeconds(0.3f);
}

Routine UITestCareer::WaitSeconds(float seconds) {
  co_await Seconds{seconds};
}

// The qualified call below is needed, as the plain name would call this method again. Input is
// awaited on both sides, so that several backs in a row each meet a screen that accepts them. The
// frame in between lets the press take effect; without it the second wait could pass on the state
// from before the press.
Routine UITestCareer::PressBack() {
  co_await WaitFor(InputEnabled());
  co_await UITest::PressBack();
  co_await NextFrame{};
  co_await WaitFor(InputEnabled());
}

// The tile is looked up once and then held, so an object created later under the same path is not
// followed. The starting state is read only for the predicate's text, as in
// "PlanimatorState(Element-Career-RaceTile-0-1, Highlighted; was Normal)".
Routine UITestCareer::WaitTileState(std::string path, std::string state) {
  co_await Appears(path);
  Ref<SceneObject> tile = FindInCareer(path);
  std::string before;
  if (Planimator* p = StateAnimator(tile.get())) before = p->CurrentStateName();
  co_await WaitFor(New<Predicate>(Format("PlanimatorState({0}, {1}; was {2})", path, state, before),
                                  [tile, state] {
                                    // The animator is fetched anew each time, and a missing one
                                    // just keeps the wait going.
                                    Planimator* p = StateAnimator(tile.get());
                                    return p && p->CurrentStateName() == state;
                                  }));
}

// The bounds must ascend, because i runs on from one step to the next. With {0, 4, 7, 9} the first
// step checks nothing and snaps to tile 0; the next checks tiles 0 to 3 and snaps to 4, then 4 to
// 6 and snaps to 7, then 7 and 8. The skeleton has to stay alive throughout, so the career screen
// must not close during the walk.
Routine UITestCareer::WalkStageList(CareerScreenSkeleton* skeleton,
                                    std::function<std::string(int)> tile, std::vector<int> bounds,
                                    std::function<std::string(int)> state) {
  int i = 0;
  for (int bound : bounds) {
    for (; i < bound; ++i) co_await WaitTileState(tile(i), state(i));
    // After the last step i is 9, one past the ninth tile, so the index is held at 8 to keep the
    // lookup on a tile that exists.
    skeleton->SnapToMinBound(skeleton->StageList.get(), FindInCareer(tile(std::min(i, 8))), false);
  }
  skeleton->SnapToMinBound(skeleton->StageList.get(), FindInCareer(tile(0)), false);
}

// Each press lands on a race that is not due and must leave the list open: the next tile is
// searched in the same list, so a press that led elsewhere would stall the walk. The due race at
// index 0 is left unpressed, since pressing it moves on to the car choice, the dealer or the race.
Routine UITestCareer::WalkRaceList(CareerScreenSkeleton* skeleton,
                                   std::function<std::string(int)> tile) {
  int i = 0;
  for (int bound : {0, 4, 7, 10}) {
    for (; i < bound; ++i) {
      co_await WaitTileState(tile(i), i == 0 ? "Highlighted" : "Normal");
      if (i != 0) {
        co_await PressIn(tile(i) + "/RaceContent");
        co_await WaitSeconds(0.2f);
      }
    }
    // The bounds end at 10 while the last race tile is 9, hence the limit.
    skeleton->SnapToMinBound(skeleton->RaceList.get(), FindInCareer(tile(std::min(i, 9))), false);
  }
  skeleton->SnapToMinBound(skeleton->RaceList.get(), FindInCareer(tile(0)), false);
  // Without a running test runner the picture is skipped and the walk still counts.
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("RaceList");
}

// Tier and class must both match. The helpers that remove, add and select cars share this test, so
// they agree on which cars count.
bool UITestCareer::IsSuitableCar(const PlayerCar& car) {
  return car.Tier() == wire::Tier::STREET && car.Class() == wire::CarClass::COMPACT_SPORTS;
}

void UITestCareer::RemoveSuitableCars() {
  auto& cars = *ActiveProfile()->PlayerCars;
  // The list is copied before the loop because RemoveCar changes the garage; walking the garage's
  // own list while removing from it could invalidate the iteration.
  std::vector<Ptr<PlayerCar>> owned = cars.Items();
  for (const auto& car : owned) {
    if (IsSuitableCar(*car)) cars.RemoveCar(car->Id());
  }
}

// The new car is built without a model, then given its tier and class before it joins the garage,
// so the search below already recognises it as suitable and passes over it.
void UITestCareer::AddSuitableCarBesideCurrent() {
  auto& cars = *ActiveProfile()->PlayerCars;
  Ptr<PlayerCar> compact =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(nullptr);
  compact->StockCar()->Thrift()->SetTier(wire::Tier::STREET);
  compact->StockCar()->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
  cars.Add(compact);
  // A current car that does not suit is what makes the due race ask for a choice. If the garage
  // holds only suitable cars, the loop finds nothing and the current car stays as it was.
  for (const auto& car : cars.Items()) {
    if (!IsSuitableCar(*car)) {
      cars.SetCurrentCar(car);
      break;
    }
  }
}

// The base builds the world first, since the compact is added to the profile and catalogue it
// leaves behind. typeid on the object gives its dynamic type, so the comparison is false for
// derived fixtures.
void UITestCareer::ResetWorld() {
  UITestGenericFunctions::ResetWorld();
  // The scenarios that build on these helpers keep the plain offline world.
  if (typeid(*this) == typeid(UITestCareer)) GiveStreetCompact();
}

void UITestCareer::GiveStreetCompact() {
  // Beside the offline world's street racer the player owns a street compact, the one class
  // that the first career stage and the first car series admit.
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  std::vector<Ptr<Cars::Car>> added =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->AddDealerCars({kSuitableCarAsset});
  const Ptr<Profile>& profile = ActiveProfile();
  // The catalogue is reordered only past this point, so a missing model or profile leaves its
  // order alone.
  if (added.empty() || !profile || !profile->PlayerCars) return;
  // It leads the catalogue, so that an offline car made without a model is one of it.
  Cars& catalogue = *DependencyInjector::Resolve<Settings>()->Cars();
  // The other cars are gathered before Clear and compared by pointer, so the new one is not listed
  // twice: a catalogue of A, B, new becomes new, A, B.
  std::vector<Ptr<Cars::Car>> others;
  for (const Ptr<Cars::Car>& car : catalogue.All())
    if (car != added.front()) others.push_back(car);
  catalogue.Clear();
  catalogue.AddCar(added.front());
  for (const Ptr<Cars::Car>& car : others) catalogue.AddCar(car);
  // The car joins the garage without becoming the current one; scenarios that want to race it call
  // SuitableCar.
  profile->PlayerCars->Add(
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(added.front()));
}

// With no suitable car owned, the current car is left unchanged and nothing is reported.
void UITestCareer::SuitableCar() {
  auto& cars = *ActiveProfile()->PlayerCars;
  for (const auto& car : cars.Items()) {
    if (IsSuitableCar(*car)) {
      cars.SetCurrentCar(car);
      return;
    }
  }
}

Routine UITestCareer::ChooseAllowedCar(bool last) {
  co_await WaitScreenAppeared<CarSelectScreen>();
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Allowed"));
  SceneObject* allowed = FindActiveObject("Element-Category-Allowed");
  // The category starts with its header and its collection counter; the car places follow.
  std::vector<SceneObject*> places;
  for (int i = 0; i < allowed->ChildCount(); ++i) {
    SceneObject* child = allowed->Child(i);
    if (child->Name().starts_with("Element-CarTile-Placeholder-")) places.push_back(child);
  }
  // This has to come before the index is worked out: on an empty list size() - 1 would wrap round
  // to a huge unsigned value.
  Check(!places.empty(), "the allowed cars' category lists a car");
  // With three places, index 1 is taken, or 2 when `last` is set; with a single place both cases
  // give 0.
  const size_t index = last || places.size() < 2 ? places.size() - 1 : places.size() - 2;
  Ref<SceneObject> chosen = places[index];
  // A car's tile is put into its place in the list once the place comes into view.
  co_await WaitFor(New<Predicate>("a car tile in the allowed cars' category", [chosen] {
    return chosen && chosen->GetComponentInChildren<UiToggle>() &&
           chosen->GetComponentInChildren<UiButton>();
  }));
  // The button is looked up only after the toggle's press has finished, so it is the one the tile
  // holds at that moment.
  co_await Press(chosen->GetComponentInChildren<UiToggle>()->GameObject());
  co_await Press(chosen->GetComponentInChildren<UiButton>()->GameObject());
}

Routine UITestCareer::CheckStageListAndRaceList() {
  co_await LoadLobbyHome();
  co_await OpenCareer();
  // The pointer serves both walks, which is fine while the career screen stays open; the backs
  // that leave it come later.
  CareerScreenSkeleton* skeleton = OpenCareerScreen()->Skeleton();
  co_await WalkStageList(skeleton, StageTile, {0, 4, 7, 9},
                         [](int i) { return i == 0 ? "Normal" : "Locked"; });
  co_await NextFrame{};
  co_await PressIn(StageTile(0));
  co_await WaitSeconds(0.5f);
  co_await Appears(StageHeader(0));
  // An open stage puts its header in place of the tiles, so all nine must be gone, the opened
  // stage's own tile included.
  for (int s = 0; s < 9; ++s) co_await Disappears(StageTile(s));
  co_await WalkRaceList(skeleton, [](int race) { return RaceTile(0, race); });
  // The due race with a suitable car owned, but another one current: the car choice opens.
  co_await PressIn(RaceContent(0, 0));
  co_await WaitScreenAppeared<CarSelectScreen>();
  // Three steps lead from the car choice to the race list, to the stage list and to the lobby,
  // where the career tile can be pressed again.
  for (int back = 0; back < 3; ++back) co_await PressBack();
  ActiveProfile()->Career->SetCurrentStageNr(1);
  co_await Press(kCareerTile);
  co_await WaitSeconds(0.5f);
  co_await StageTileCompleted(0);
  // A completed stage does not open.
  co_await PressIn(StageTile(0));
  co_await WaitSeconds(0.2f);
  // Both stage tiles still showing proves that the press left the stage list up, as an opened
  // stage would have hidden them.
  co_await Appears(StageTile(0));
  co_await Appears(StageTile(1));
}

// SuitableCar is not called here, so the current car is the one the world started with and the
// first stage warns about it. The second stage is opened while stage 0 is still current, which
// brings up the licence warning instead.
Routine UITestCareer::Warnings() {
  co_await LoadLobbyHome();
  co_await OpenCareer();
  co_await PressIn(StageTile(0));
  co_await Appears("Element-Career-RaceFooter-CurrentCarWarning");
  co_await PressBack();
  co_await PressIn(StageTile(1));
  co_await Appears("Element-Career-RaceFooter-LicenseWarning");
  // Pressing these races must not leave the list, or the next tile would not be found.
  for (int i = 0; i < 4; ++i) {
    co_await PressIn(RaceContent(1, i));
    co_await WaitSeconds(0.2f);
  }
  co_await PressBack();
  co_await PressBack();
  ActiveProfile()->Career->SetCurrentStageNr(1);
  co_await Press(kCareerTile);
}

Routine UITestCareer::RaceTileActions() {
  // With no street compact car owned, the due race leads to the car dealer.
  RemoveSuitableCars();
  co_await LoadLobbyHome();
  co_await StartRaceInCareer(0, 0);
  co_await WaitScreenAppeared<CarShopScreen>();
  // Back from the dealer goes straight to the lobby, not to the race list that led there.
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  // A street compact owned beside the current car: the due race opens the car choice on the
  // allowed cars, and choosing one of them races it.
  AddSuitableCarBesideCurrent();
  co_await Press("NavigationButtons/Button-3");
  co_await StartRaceInCareer(0, 0);
  co_await ChooseAllowedCar(false);
  co_await WaitFor(New<ComponentAppeared<RaceCareer>>());
}

// The profile is put into the state that follows a win of race 0: race 1 is due, and the session
// names stage 0, race 0 as just completed. This must be in place before the career opens, because
// the screen plays the result from it.
Routine UITestCareer::RaceEndAnimation() {
  auto profile = ActiveProfile();
  profile->Career->SetCurrentRaceNr(1);
  profile->Session->CareerRaceCompleted = true;
  profile->Session->CareerPrevStageIndex = 0;
  profile->Session->CareerPrevRaceIndex = 0;
  co_await LoadLobbyHome();
  co_await Press(kCareerTile);
  while (!OpenCareerScreen()) co_await EndOfFrame{};
  // The race list is opened directly, in place of pressing the stage's tile.
  OpenCareerScreen()->OpenRaceList({});
  for (int s = 0; s < 9; ++s) co_await Disappears(StageTile(s));
  co_await Appears(StageHeader(0));
  co_await RaceTileCompleted(0, 0);
  co_await WaitTileState(RaceTile(0, 1), "Highlighted");
  co_await WaitTileState(RaceTile(0, 2), "Normal");
}

// Ends with the press on the race. Where that leads depends on the garage, so the caller waits for
// the dealer, the car choice or the race.
Routine UITestCareer::StartRaceInCareer(int stage, int race) {
  co_await OpenCareer();
  co_await PressIn(StageTile(stage));
  co_await PressIn(RaceContent(stage, race));
}

Routine UITestCareer::SkipBriefing() {
  co_await WaitFor(New<ScreenAppeared<CareerMessageScreen>>());
  co_await Press("Button-Next");
  co_await Press("Button-OK");
  // The first stage's rewards are given without the popup; every later stage shows them.
  const Ptr<Profile>& profile = ActiveProfile();
  // Without a profile or session the stage cannot be read and the popup is awaited. A previous
  // stage index of 0 returns here, while 8 goes on to claim the rewards.
  if (profile && profile->Session && profile->Session->CareerPrevStageIndex == 0) co_return;
  co_await WaitFor(New<ScreenAppeared<MultiRewardPopupScreen>>());
  co_await Press(kRewardPopupClaim);
}

// Race and stage tiles name their finished states differently, "RaceComplete" and "Completed", so
// the two waits are not interchangeable.
Routine UITestCareer::RaceTileCompleted(int stage, int race) {
  co_await WaitTileState(RaceTile(stage, race), "RaceComplete");
}

Routine UITestCareer::StageTileCompleted(int stage) {
  co_await WaitTileState(StageTile(stage), "Completed");
}

Routine UITestCareer::WinStageLastRace(int stage) {
  co_await RunRaceOnPerfects();
  co_await CheckWinRaceResultScreen();
  co_await SkipBriefing();
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  // The header is awaited first so that its disappearance at the end means something; that last
  // wait alone would also pass before the header had come up.
  co_await Appears(StageHeader(stage));
  co_await RaceTileCompleted(stage, 9);
  co_await StageTileCompleted(stage);
  co_await Disappears(StageHeader(stage));
}

// A suitable current car makes the due race start directly, with no car choice in between.
Routine UITestCareer::JustRace() {
  SuitableCar();
  co_await LoadLobbyHome();
  co_await StartRaceInCareer(0, 0);
  co_await WaitFor(New<ComponentAppeared<RaceCareer>>());
}

Routine UITestCareer::StageEndAnimation() {
  SuitableCar();
  // Race 9 is the tenth and last of the stage, so winning it completes the stage as well.
  ActiveProfile()->Career->SetCurrentRaceNr(9);
  ActiveProfile()->Career->SetCurrentStageNr(0);
  co_await LoadLobbyHome();
  co_await StartRaceInCareer(0, 9);
  co_await StartRaceScene();
  co_await WinStageLastRace(0);
  for (int s = 0; s < 4; ++s) co_await Appears(StageTile(s));
  // The second stage races under its own classes: the first stage's street compact does not
  // pass them, so its due race does not offer the race.
  co_await PressIn(StageTile(1));
  co_await Appears(RaceTile(1, 0));
  SceneObject* state = FindInCareer(RaceContent(1, 0) + "/State/Label");
  // A missing object or component leaves the text empty, and the check below then fails with its
  // message instead of a null being followed.
  UiText* label = state ? state->GetComponent<UiText>() : nullptr;
  const std::string text = label ? label->Text() : std::string();
  Check(!text.empty() && text != Localize("buttonLabelRace"),
        "the second stage's due race asks for another car: " + text);
  co_await Appears("Element-Career-RaceFooter-CurrentCarWarning");
}

Routine UITestCareer::CareerEndAnimation() {
  SuitableCar();
  ActiveProfile()->Thrift()->SetClan(2);
  // The last race of the ninth and last stage: winning it finishes the whole career.
  ActiveProfile()->Career->SetCurrentStageNr(8);
  ActiveProfile()->Career->SetCurrentRaceNr(9);
  co_await LoadLobbyHome();
  co_await Press("NavigationButtons/Button-5");
  co_await WaitSeconds(1);
  // The lobby shows one page at a time, and the career's tile is on the home page: back leads
  // there from the events page.
  co_await PressBack();
  co_await StartRaceInCareer(8, 9);
  co_await StartRaceScene();
  // The last boss speaks before the start.
  co_await WaitFor(New<ScreenAppeared<CareerMessageScreen>>());
  co_await Press("Button-Race");
  co_await WinStageLastRace(8);
  // One back is enough, since the won stage has already closed its race list and the stage list is
  // showing.
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // The lobby comes back on the events page it was left for; the career's tile is at home.
  co_await PressBack();
  co_await AssertLabel("EventTile-CAREER/BlackLineForTitle/Label-TileName",
                       Localize("labelCareerTileFinished"));
  co_await Press(kCareerTile);
}
