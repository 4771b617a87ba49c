#include "automation/scenarios/ui_test_career.h"

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "career/career_message_screen.h"
#include "career/career_screen.h"
#include "cars/dealer/car_shop_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/race_career.h"
#include "race/results/race_result_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"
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

Ptr<Profile> ActiveProfile() {
  return DependencyInjector::Resolve<Settings>()->Profile();
}

CareerScreen* OpenCareerScreen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<CareerScreen>();
}

std::string LobbyPath(const std::string& path) {
  auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
  return lobby ? lobby->GameObject()->Path() + "/" + path : path;
}

Planimator* StateAnimator(SceneObject* o) {
  if (!o) return nullptr;
  if (auto* p = o->GetComponent<Planimator>()) return p;
  return o->GetComponentInChildren<Planimator>();
}

}  // namespace

SceneObject* UITestCareer::FindInCareer(const std::string& path) {
  CareerScreen* screen = OpenCareerScreen();
  if (!screen) return nullptr;
  SceneObject* root = screen->GameObject();
  // Tiles sit in the stage list, the race list or the header's place; footers under theirs.
  for (const char* holder : {"Content/StageList/Content/", "Content/RaceList/Content/",
                             "Content/Placeholder/", "Content/Footer/", ""}) {
    SceneObject* found = root->Find(std::string(holder) + path);
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

std::string UITestCareer::StageTile(int stage) {
  return Format("Element-Career-StageTile-{0}", stage);
}
std::string UITestCareer::StageHeader(int stage) {
  return Format("Element-Career-StageTile-{0}-RaceHeader", stage);
}
std::string UITestCareer::RaceTile(int stage, int race) {
  return Format("Element-Career-RaceTile-{0}-{1}", stage, race);
}
std::string UITestCareer::RaceContent(int stage, int race) {
  return RaceTile(stage, race) + "/RaceContent";
}

Routine UITestCareer::Appears(std::string path) {
  co_await WaitFor(
      New<Predicate>("Appeared(" + path + ")", [path] { return FindInCareer(path) != nullptr; }));
}

Routine UITestCareer::Disappears(std::string path) {
  co_await WaitFor(New<Predicate>("Disappeared(" + path + ")",
                                  [path] { return FindInCareer(path) == nullptr; }));
}

Routine UITestCareer::PressIn(std::string path) {
  co_await Appears(path);
  co_await Press(FindInCareer(path)->Path());
}

Routine UITestCareer::OpenCareer() {
  co_await Press(LobbyPath("Pages/Page-Home/Hub/Tiles/VerticalSublayout-Career/EventTile-CAREER"));
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await WaitSeconds(0.3f);
}

Routine UITestCareer::WaitSeconds(float seconds) {
  co_await Seconds{seconds};
}

Routine UITestCareer::PressBack() {
  co_await WaitFor(New<BoolCondition>(
      [] { return DependencyInjector::Resolve<UIManager>()->IsInputEnabled(); }));
  co_await UITest::PressBack();
  co_await NextFrame{};
  co_await WaitFor(New<BoolCondition>(
      [] { return DependencyInjector::Resolve<UIManager>()->IsInputEnabled(); }));
}

Routine UITestCareer::WaitTileState(std::string path, std::string state) {
  co_await Appears(path);
  Ref<SceneObject> tile = FindInCareer(path);
  std::string before;
  if (Planimator* p = StateAnimator(tile.get())) before = p->CurrentStateName();
  co_await WaitFor(New<Predicate>(Format("PlanimatorState({0}, {1}; was {2})", path, state, before),
                                  [tile, state] {
                                    Planimator* p = StateAnimator(tile.get());
                                    return p && p->CurrentStateName() == state;
                                  }));
}

void UITestCareer::SuitableCar() {
  auto& cars = *ActiveProfile()->PlayerCars;
  for (const auto& car : cars.Items()) {
    if (car->Tier() == wire::Tier::STREET && car->Class() == wire::CarClass::COMPACT_SPORTS) {
      cars.SetCurrentCar(car);
      return;
    }
  }
  // The offline world's car is of another class: its catalogue record becomes a street compact.
  auto car = cars.CurrentCar();
  car->StockCar()->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
  car->StockCar()->Thrift()->SetTier(wire::Tier::STREET);
}

Routine UITestCareer::CheckStageListAndRaceList() {
  co_await LoadLobbyHome();
  co_await OpenCareer();
  CareerScreenSkeleton* skeleton = OpenCareerScreen()->Skeleton();
  int i = 0;
  for (int bound : {0, 4, 7, 9}) {
    for (; i < bound; ++i) co_await WaitTileState(StageTile(i), i == 0 ? "Normal" : "Locked");
    skeleton->SnapToMinBound(skeleton->StageList.get(), FindInCareer(StageTile(std::min(i, 8))),
                             false);
  }
  skeleton->SnapToMinBound(skeleton->StageList.get(), FindInCareer(StageTile(0)), false);
  co_await NextFrame{};
  co_await PressIn(StageTile(0));
  co_await WaitSeconds(0.5f);
  co_await Appears(StageHeader(0));
  for (int s = 0; s < 9; ++s) co_await Disappears(StageTile(s));
  co_await WaitTileState(RaceTile(0, 0), "Highlighted");
  co_await WaitSeconds(0.3f);
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("RaceList");
  i = 0;
  for (int bound : {0, 4, 7, 10}) {
    for (; i < bound; ++i) {
      co_await WaitTileState(RaceTile(0, i), i == 0 ? "Highlighted" : "Normal");
      if (i != 0) {
        co_await PressIn(RaceContent(0, i));
        co_await WaitSeconds(0.2f);
      }
    }
    skeleton->SnapToMinBound(skeleton->RaceList.get(), FindInCareer(RaceTile(0, std::min(i, 9))),
                             false);
  }
  // Back goes from the race list to the stage list, then to the lobby.
  co_await PressBack();
  co_await Appears(StageTile(0));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  ActiveProfile()->Career->SetCurrentStageNr(1);
  co_await Press(LobbyPath("Pages/Page-Home/Hub/Tiles/VerticalSublayout-Career/EventTile-CAREER"));
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await WaitSeconds(0.5f);
  co_await StageTileCompleted(0);
  co_await WaitTileState(StageTile(1), "Normal");
  // A completed stage does not open.
  co_await PressIn(StageTile(0));
  co_await WaitSeconds(0.2f);
  co_await Appears(StageTile(0));
  co_await Appears(StageTile(1));
}

Routine UITestCareer::Warnings() {
  co_await LoadLobbyHome();
  co_await OpenCareer();
  co_await PressIn(StageTile(0));
  co_await Appears("Element-Career-RaceFooter-CurrentCarWarning");
  co_await PressBack();
  co_await PressIn(StageTile(1));
  co_await Appears("Element-Career-RaceFooter-LicenseWarning");
  for (int i = 0; i < 4; ++i) {
    co_await PressIn(RaceContent(1, i));
    co_await WaitSeconds(0.2f);
  }
  co_await PressBack();
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}

Routine UITestCareer::RaceTileActions() {
  // With no street compact car owned, the due race leads to the car dealer.
  auto& cars = *ActiveProfile()->PlayerCars;
  std::vector<Ptr<PlayerCar>> owned = cars.Items();
  for (const auto& car : owned) {
    if (car->Tier() == wire::Tier::STREET && car->Class() == wire::CarClass::COMPACT_SPORTS) {
      cars.RemoveCar(car->Id());
    }
  }
  co_await LoadLobbyHome();
  co_await OpenCareer();
  co_await PressIn(StageTile(0));
  co_await PressIn(RaceContent(0, 0));
  co_await WaitFor(New<Predicate>("ActiveScene(Shop)", [] {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->ActiveScene() && runtime->ActiveScene()->Name() == "Shop";
  }));
  co_await WaitFor(New<ScreenAppeared<CarShopScreen>>());
}

Routine UITestCareer::RaceEndAnimation() {
  auto profile = ActiveProfile();
  profile->Career->SetCurrentRaceNr(1);
  profile->Session->CareerRaceCompleted = true;
  profile->Session->CareerPrevStageIndex = 0;
  profile->Session->CareerPrevRaceIndex = 0;
  co_await LoadLobbyHome();
  co_await Press(LobbyPath("Pages/Page-Home/Hub/Tiles/VerticalSublayout-Career/EventTile-CAREER"));
  co_await WaitFor(New<BoolCondition>([] { return OpenCareerScreen() != nullptr; }));
  OpenCareerScreen()->OpenRaceList({});
  for (int s = 0; s < 9; ++s) co_await Disappears(StageTile(s));
  co_await Appears(StageHeader(0));
  co_await RaceTileCompleted(0, 0);
  co_await WaitTileState(RaceTile(0, 1), "Highlighted");
  co_await WaitTileState(RaceTile(0, 2), "Normal");
}

Routine UITestCareer::StartRaceInCareer(int stage, int race) {
  co_await OpenCareer();
  co_await PressIn(StageTile(stage));
  co_await PressIn(RaceContent(stage, race));
}

Routine UITestCareer::FinishRaceAndSkipBriefing() {
  co_await RunRaceOnPerfects();
  co_await CloseRewardBoxes();
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  auto* result = DependencyInjector::Resolve<UIManager>()->GetScreen<RaceResultScreen>();
  co_await Press(result->GameObject()->Path() + "/Footer/" + ResultButtonContinue);
  co_await SkipBriefing();
}

Routine UITestCareer::SkipBriefing() {
  co_await WaitFor(New<ScreenAppeared<CareerMessageScreen>>());
  auto* message = DependencyInjector::Resolve<UIManager>()->GetScreen<CareerMessageScreen>();
  std::string buttons = message->GameObject()->Path() + "/Panel/Buttons/";
  co_await Press(buttons + "Button-Next");
  co_await Press(buttons + "Button-OK");
  // The first stage's rewards come without a popup; later stages' are claimed by the caller.
}

Routine UITestCareer::RaceTileCompleted(int stage, int race) {
  co_await WaitTileState(RaceTile(stage, race), "RaceComplete");
}

Routine UITestCareer::StageTileCompleted(int stage) {
  co_await WaitTileState(StageTile(stage), "Completed");
}

Routine UITestCareer::JustRace() {
  SuitableCar();
  co_await LoadLobbyHome();
  co_await StartRaceInCareer(0, 0);
  co_await WaitFor(New<ComponentAppeared<RaceCareer>>());
}

Routine UITestCareer::StageEndAnimation() {
  SuitableCar();
  ActiveProfile()->Career->SetCurrentRaceNr(9);
  ActiveProfile()->Career->SetCurrentStageNr(0);
  co_await LoadLobbyHome();
  co_await StartRaceInCareer(0, 9);
  co_await WaitFor(New<ComponentAppeared<RaceCareer>>());
  co_await FinishRaceAndSkipBriefing();
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await Appears(StageHeader(0));
  co_await RaceTileCompleted(0, 9);
  co_await StageTileCompleted(0);
  co_await Disappears(StageHeader(0));
  for (int s = 0; s < 4; ++s) co_await Appears(StageTile(s));
  // The next stage is the current one now.
  co_await WaitTileState(StageTile(1), "Normal");
}

Routine UITestCareer::CareerEndAnimation() {
  // The last race of the last stage: the career ends as a stage does, with its rewards first.
  SuitableCar();
  ActiveProfile()->Thrift()->SetClan(2);
  ActiveProfile()->Career->SetCurrentStageNr(8);
  ActiveProfile()->Career->SetCurrentRaceNr(9);
  co_await LoadLobbyHome();
  co_await StartRaceInCareer(8, 9);
  co_await WaitFor(New<ComponentAppeared<RaceCareer>>());
  // The last boss speaks before the start.
  co_await WaitFor(New<ScreenAppeared<CareerMessageScreen>>());
  auto* before = DependencyInjector::Resolve<UIManager>()->GetScreen<CareerMessageScreen>();
  co_await Press(before->GameObject()->Path() + "/Panel/Buttons/Button-Race");
  co_await FinishRaceAndSkipBriefing();
  co_await WaitFor(New<ScreenAppeared<MultiRewardPopupScreen>>());
  auto* popup = DependencyInjector::Resolve<UIManager>()->GetScreen<MultiRewardPopupScreen>();
  co_await Press(popup->GameObject()->Path() + "/Panel/Claim");
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await Appears(StageHeader(8));
  co_await RaceTileCompleted(8, 9);
  co_await StageTileCompleted(8);
  co_await Disappears(StageHeader(8));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}
