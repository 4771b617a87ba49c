#include "automation/scenarios/ui_test_holidays.h"
#include "automation/presets/offline_crew_presets.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "events/holiday/holiday_quest_views.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "upgrades/mechanic/mechanic_trade_car.h"
#include "upgrades/mechanic/mechanic_welcome_state.h"
#include "upgrades/model/mechanic_inventory.h"
#include "wire/Config.h"
#include "wire/HolidayQuests.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"

class CrewRacerScreen;
class LobbyScreen;
class MechanicScreen;

REFLECT(UITestHolidays, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestHolidays)
UI_SET_UP(UITestHolidays, Init)
UI_TESTS(UITestHolidays, QuestNotAvailable, ShowsUniqueNodesInOneSession, CompleteQuest)

namespace {
// The mechanic is the garage page's tile; the quest's two hiding places in offline mode are the
// mechanic's trade-car view and the crew racer's screen.
constexpr const char* kMechanicTile = "Grid/Tile-Mechanic";
constexpr const char* kFoundCount = "Element-HolidayHiddenButton/InProgress/Count";
constexpr const char* kHiddenButton = "Element-HolidayHiddenButton/Button";

// The holiday that runs in every test but the first: the enumeration's newest, from ten seconds
// ago on, two points for one premium coin.
Ptr<wire::SpecialAppearanceConfig> RunningHoliday(int64_t now) {
  auto config = New<wire::SpecialAppearanceConfig>();
  config->SetSpecialAppearance(wire::SpecialAppearance::INDEPENDENCE_DAY_2021);
  config->SetStartDate(static_cast<int32_t>(now - 10));
  config->SetEndDate(static_cast<int32_t>(now + 10000));
  config->SetPointsLimit(2);
  auto award = New<wire::Price>();
  award->SetPremiumAmount(1);
  config->SetAward(award);
  return config;
}

// Whether any hiding place on the screens shows its button, whatever its tag.
bool AnyQuestButton() {
  Runtime* runtime = Runtime::Current();
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots())
      for (HolidayQuestNode* n : root->GetComponentsInChildren<HolidayQuestNode>()) {
        HolidayQuestButton* button = n->Button();
        if (button && button->Button && button->GameObject()->ActiveInHierarchy()) return true;
      }
  }
  return false;
}
}  // namespace

Routine UITestHolidays::Init() {
  co_await UITestGenericFunctions::Init();
  if (const Ptr<Profile>& profile = settings->Profile()) {
    if (!profile->HolidayQuests) profile->HolidayQuests = New<wire::HolidayQuests>();
    profile->HolidayQuests->SetQuest({});
    profile->HolidayQuests->SetProgress({});
  }
  settings->Config()->GetThriftData()->SetSpecialAppearanceConfig(
      RunningHoliday(settings->CurrentServerTimestamp()));
  // The mechanic trades a car only while the garage holds another one to drive.
  if (const Ptr<Profile>& profile = settings->Profile()) {
    if (profile->PlayerCars && profile->PlayerCars->Count() < 2)
      profile->PlayerCars->Add(
          DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>()));
  }
}

UiButton* UITestHolidays::TradeCarButton() {
  SceneObject* root = FindUIElement("Screen-Mechanic");
  auto* welcome = root ? root->GetComponentInChildren<MechanicScreenWelcomeState>() : nullptr;
  if (!welcome) Fail("the mechanic screen has no welcome state");
  return welcome->UITest().TradeCar;
}

Routine UITestHolidays::OpenMechanicHome() {
  co_await Press(kMechanicTile);
  co_await WaitScreenAppeared<MechanicScreen>();
}

Routine UITestHolidays::OpenTradeCar() {
  UiButton* trade = TradeCarButton();
  Check(trade != nullptr, "the welcome state has a trade-car button");
  co_await Press(trade->GameObject());
  co_await WaitFor(New<ComponentAppeared<MechanicScreenTradeCar>>());
}

Routine UITestHolidays::NoQuestButtonFor(double seconds) {
  const double until = Time::time() + seconds;
  while (Time::time() < until) {
    Check(!AnyQuestButton(), "no hiding place of the quest shows its button");
    co_await NextFrame{};
  }
}

Routine UITestHolidays::OpenMechanicTradeCar() {
  OfflineCrewPresets::AvailableMechanic();
  co_await LoadLobbyGarage();
  co_await OpenMechanicHome();
  co_await OpenTradeCar();
}

Routine UITestHolidays::QuestNotAvailable() {
  OfflineCrewPresets::AvailableMechanic();
  auto off = New<wire::SpecialAppearanceConfig>();
  off->SetStartDate(0);
  off->SetEndDate(0);
  settings->Config()->GetThriftData()->SetSpecialAppearanceConfig(off);
  co_await OpenMechanicTradeCar();
  co_await NoQuestButtonFor(1.0);
}

Routine UITestHolidays::ShowsUniqueNodesInOneSession() {
  co_await OpenMechanicTradeCar();
  co_await WaitFor(New<ComponentAppeared<HolidayQuestButton>>());
  co_await Press(TopPanelButtonBack);
  co_await Seconds{0.4};
  // The hiding place was shown once in this session: the view does not offer it again.
  co_await OpenTradeCar();
  co_await NoQuestButtonFor(2.0);
}

Routine UITestHolidays::CompleteQuest() {
  co_await OpenMechanicTradeCar();
  co_await Press(kHiddenButton);
  co_await WaitFor(New<ObjectAppeared>("Reward/Collectible"));
  co_await WaitFor(New<LabelTextAppeared>(kFoundCount, "1/2"));
  co_await Press(TopPanelButtonBack);
  co_await Seconds{0.4};
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-3");
  co_await Press("Panel-CREW/Racer");
  co_await WaitScreenAppeared<CrewRacerScreen>();
  const int32_t goldBefore = settings->Profile()->PremiumFunds();
  // The last hiding place stays only a second and a half: it is pressed as soon as it shows.
  co_await Press(kHiddenButton);
  co_await WaitFor(New<ObjectAppeared>("GoldCoin"));
  Ref<OfflineSettings> s = settings;
  co_await WaitFor(New<Predicate>("the award of one premium coin", [s] {
    const Ptr<Profile>& profile = s ? s->Profile() : nullptr;
    auto awards = profile && profile->Thrift() ? profile->Thrift()->SpecialEventsAwards() : nullptr;
    auto award =
        awards ? awards->Get(wire::SpecialAppearance::INDEPENDENCE_DAY_2021, nullptr) : nullptr;
    return award && award->PremiumAmount() == 1;
  }));
  // The holiday's seeded award, one premium coin, reaches the wallet once.
  co_await WaitFor(New<Predicate>("the wallet holds the award's coin", [s, goldBefore] {
    return s && s->Profile() && s->Profile()->PremiumFunds() == goldBefore + 1;
  }));
  co_await Seconds{1};
  Check(settings->Profile()->PremiumFunds() == goldBefore + 1, "the award is paid once");
}
