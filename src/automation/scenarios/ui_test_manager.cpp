/*
 * Each test writes the manager's state straight into the offline profile, reloads the lobby where
 * needed and leaves the judging of the icon to the checks inherited from the crew panel's tests.
 * ClearMarks comes first each time, so that marks left by an earlier test or step do not colour
 * the look.
 */
#include "automation/scenarios/ui_test_manager.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_settings.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

REFLECT(UITestManager, UITestCrewPanel);
UI_TEST_FIXTURE(UITestManager)
UI_SET_UP(UITestManager, Init)
UI_TEST(UITestManager, CheckLobbyManagerIcon)
UI_TEST(UITestManager, CheckLobbyManagerProgress)

Routine UITestManager::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  co_return;
}

// Both marks live in the cross-session data and so survive a lobby reload; replacing the manager
// does not reset them.
void UITestManager::ClearMarks() {
  const Ptr<CrossSessionData>& cross = settings->Profile()->CrossSessionData;
  cross->SetCrewMemberManagerReadyMark(false);
  cross->SetCrewMemberManagerSleepOnLastCheck(false);
}

void UITestManager::PutManager(int32_t lastUse) {
  auto manager = New<wire::CrewMember>();
  manager->SetSpeciality(wire::CrewSpeciality::MANAGER);
  manager->SetCooldownInSeconds(10);
  // A manager never used keeps the field unset instead of holding a time of 0.
  if (lastUse != 0) manager->SetLastUseTime(lastUse);
  auto profile = settings->Profile()->Thrift();
  // The profile may have no crew map yet, so one is made before the entry is set. An existing
  // manager is replaced, other crew members stay.
  if (!profile->Crew()) profile->SetCrew(New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>());
  profile->Crew()->Set(wire::CrewSpeciality::MANAGER, manager);
}

Routine UITestManager::CheckLobbyManagerIcon() {
  // Locked: a press tells when he joins, and the lobby stays.
  ClearMarks();
  if (const auto& crew = settings->Profile()->Thrift()->Crew())
    crew->Erase(wire::CrewSpeciality::MANAGER);
  SetUnlocked(*settings->Profile(), wire::UnlockableContent::CREW_MANAGER, false);
  co_await ReloadHub();
  co_await CheckIcon(Manager, Look::Normal);
  co_await WaitFor(New<ObjectAppeared>(Part(Manager, "Lock")));
  co_await CheckLockedPress(Manager);
  // The ticker's message is not enough: the screen must not exist at all after the press.
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<VMCrewManager>(),
        "a locked manager opens no screen");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await CheckIcon(Manager, Look::Normal);

  // Unlocked and awake: his screen opens.
  ClearMarks();
  // The unlock flag and the manager entry are both set before the reload that shows them.
  SetUnlocked(*settings->Profile(), wire::UnlockableContent::CREW_MANAGER, true);
  PutManager(0);
  co_await ReloadHub();
  co_await CheckIcon(Manager, Look::Normal);
  co_await WaitFor(New<ObjectDisappeared>(Part(Manager, "Lock")));
  // The function passed in marks him as used at this very moment. With the 10-second rest, a use
  // at second 1000 has him ready again at 1010, so both looks can be seen in one test.
  co_await CheckRestAndReady<VMCrewManager>(
      Manager, [this] { PutManager(static_cast<int32_t>(LocalTimestampNow())); });
}

Routine UITestManager::CheckLobbyManagerProgress() {
  ClearMarks();
  PutManager(0);
  SetUnlocked(*settings->Profile(), wire::UnlockableContent::CREW_MANAGER, true);
  // Ten races left of ten, then of twenty: the bar shows and fills to that share.
  co_await CheckRacesLeftBar(Manager, [this](int32_t left, int32_t maximum) {
    // The two numbers are stored apart, the races left in the wire profile and the maximum in the
    // cross-session data. Ten of ten is a full bar, ten of twenty a half.
    settings->Profile()->Thrift()->SetManagerRacesCount(left);
    settings->Profile()->CrossSessionData->SetManagerRacesMaximum(maximum);
  });
}
