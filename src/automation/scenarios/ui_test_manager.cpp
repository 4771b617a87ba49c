#include "automation/scenarios/ui_test_manager.h"

#include <set>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_settings.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

REFLECT(UITestManager, UITest);
UI_TEST_FIXTURE(UITestManager)
UI_SET_UP(UITestManager, Init)
UI_TEST(UITestManager, CheckLobbyManagerIcon)
UI_TEST(UITestManager, CheckLobbyManagerProgress)

namespace {

constexpr const char* kManager = "Panel-CREW/Manager";

std::string Part(const char* name) {
  return std::string(kManager) + "/" + name;
}

void SetManagerUnlocked(Profile& profile, bool unlocked) {
  std::set<int32_t> open = Locks(profile.Thrift()->UnlockedContent()).UnlockedContent();
  const auto content = static_cast<int32_t>(wire::UnlockableContent::CREW_MANAGER);
  if (unlocked)
    open.insert(content);
  else
    open.erase(content);
  profile.Thrift()->SetUnlockedContent(Locks::ToBits(open));
}

}  // namespace

Routine UITestManager::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  co_return;
}

void UITestManager::ClearMarks() {
  const Ptr<CrossSessionData>& cross = settings->Profile()->CrossSessionData;
  cross->SetCrewMemberManagerReadyMark(false);
  cross->SetCrewMemberManagerSleepOnLastCheck(false);
}

void UITestManager::PutManager(int32_t lastUse) {
  auto manager = New<wire::CrewMember>();
  manager->SetSpeciality(wire::CrewSpeciality::MANAGER);
  manager->SetCooldownInSeconds(10);
  if (lastUse != 0) manager->SetLastUseTime(lastUse);
  auto profile = settings->Profile()->Thrift();
  if (!profile->Crew()) profile->SetCrew(New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>());
  profile->Crew()->Set(wire::CrewSpeciality::MANAGER, manager);
}

Routine UITestManager::ReloadLobby() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-3");
}

// Resting, the icon is dimmed and carries the sleep mark; ready again, the ready badge.
Routine UITestManager::CheckIcon(Look look) {
  co_await WaitFor(New<ObjectAppeared>(kManager));
  co_await WaitFor(New<ObjectAppeared>(Part("Icon")));
  const bool sleep = look == Look::Sleep, ready = look == Look::Ready;
  co_await WaitFor(ready ? Ptr<WaitCondition>(New<ObjectAppeared>(Part("Ready")))
                         : Ptr<WaitCondition>(New<ObjectDisappeared>(Part("Ready"))));
  co_await WaitFor(sleep ? Ptr<WaitCondition>(New<ObjectAppeared>(Part("Sleep")))
                         : Ptr<WaitCondition>(New<ObjectDisappeared>(Part("Sleep"))));
}

Routine UITestManager::CheckLobbyManagerIcon() {
  // Locked: a press tells when he joins, and the lobby stays.
  ClearMarks();
  if (const auto& crew = settings->Profile()->Thrift()->Crew())
    crew->Erase(wire::CrewSpeciality::MANAGER);
  SetManagerUnlocked(*settings->Profile(), false);
  co_await ReloadLobby();
  co_await CheckIcon(Look::Normal);
  co_await WaitFor(New<ObjectAppeared>(Part("Lock")));
  co_await Press(kManager);
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await WaitFor(
      New<Predicate>("the ticker has gone", [] { return !FindActiveComponent<Ticker>(); }));
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<VMCrewManager>(),
        "a locked manager opens no screen");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await CheckIcon(Look::Normal);

  // Unlocked and awake: his screen opens.
  ClearMarks();
  SetManagerUnlocked(*settings->Profile(), true);
  PutManager(0);
  co_await ReloadLobby();
  co_await CheckIcon(Look::Normal);
  co_await WaitFor(New<ObjectDisappeared>(Part("Lock")));
  co_await Press(kManager);
  co_await WaitScreenAppeared<VMCrewManager>();
  co_await Press("Panel/Button-Close");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await CheckIcon(Look::Normal);

  // Used just now: resting, also after a visit to his screen.
  PutManager(static_cast<int32_t>(LocalTimestampNow()));
  co_await ReloadLobby();
  co_await CheckIcon(Look::Sleep);
  co_await Press(kManager);
  co_await WaitScreenAppeared<VMCrewManager>();
  co_await Press("Panel/Button-Close");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await CheckIcon(Look::Sleep);

  // Ten seconds on he is ready, until his screen has been seen.
  co_await Seconds{10};
  co_await CheckIcon(Look::Ready);
  co_await Press(kManager);
  co_await WaitScreenAppeared<VMCrewManager>();
  co_await Press("Panel/Button-Close");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await CheckIcon(Look::Normal);
}

Routine UITestManager::CheckLobbyManagerProgress() {
  ClearMarks();
  PutManager(0);
  SetManagerUnlocked(*settings->Profile(), true);
  const Ptr<CrossSessionData>& cross = settings->Profile()->CrossSessionData;
  settings->Profile()->Thrift()->SetManagerRacesCount(0);
  cross->SetManagerRacesMaximum(0);
  co_await ReloadLobby();
  co_await CheckIcon(Look::Normal);
  co_await WaitFor(New<ObjectDisappeared>(Part("Progress")));
  co_await WaitFor(New<ObjectDisappeared>(Part("Progress/Bar")));
  // Ten races left of ten, then of twenty: the bar shows and fills to that share.
  for (int32_t maximum : {10, 20}) {
    settings->Profile()->Thrift()->SetManagerRacesCount(10);
    cross->SetManagerRacesMaximum(maximum);
    co_await ReloadLobby();
    co_await CheckIcon(Look::Normal);
    co_await WaitFor(New<ObjectAppeared>(Part("Progress")));
    co_await WaitFor(New<ObjectAppeared>(Part("Progress/Bar")));
    auto* bar = FindActiveObject(Part("Progress/Bar"))->GetComponent<UiPicture>();
    Check(bar && bar->Amount() == 10.0f / static_cast<float>(maximum),
          "the bar shows the share of races left");
  }
}
