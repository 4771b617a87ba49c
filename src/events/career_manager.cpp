/*
 * Decides which career message is due around a race and passes control on through callbacks, and
 * also looks up car-series stages and their restrictions. Before a race, and after a won one, the
 * rent-car step comes first and the message follows from its callback. The message paths meet in
 * ProcessGameEvent, which compares a numeric id with the last seen id in the cross-session values
 * and then opens the popup or fires onClose. ShowEndMessage moves that stored id forward before it
 * asks for the end message, so the order of those two steps matters. The lookups return null when
 * a link in the profile data is absent.
 */
#include "events/career_manager.h"

#include <utility>

#include "ads/car_rent/car_rent_manager.h"
#include "career/career_message_screen.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/format.h"
#include "events/clan/join_clan_message_screen.h"
#include "events/restrictions/event_restrictions.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/License.h"
#include "wire/OpponentCar.h"
#include "wire/Profile.h"
#include "wire/RentCar.h"

REFLECT(CareerManager, Object);
SERVICE(CareerManager)
REFLECT(CarSeriesManager, Object);
SERVICE(CarSeriesManager)

CareerManager::CareerManager() = default;
CareerManager::~CareerManager() = default;

Ptr<wire::Career> CareerManager::Career() const {
  return settings && settings->Profile() ? settings->Profile()->Career : nullptr;
}

// The career record counts from 0, so its stage 0 is reported as 1. Without a career the answer is
// also 1, the same as for a fresh one.
int32_t CareerManager::CurrentStage() const {
  auto career = Career();
  return (career ? career->CurrentStageNr() : 0) + 1;
}

int32_t CareerManager::CurrentRace() const {
  auto career = Career();
  return (career ? career->CurrentRaceNr() : 0) + 1;
}

// Stage 3, race 5 gives 3050 for "before" and "start" alike and 3051 for "end". Ids grow in
// playing order as long as a stage has fewer than 100 races; race 100 would reach into the next
// stage's thousand.
int32_t CareerManager::MessageId(int32_t stage, int32_t race, const std::string& trigger) {
  return stage * 1000 + race * 10 + (trigger == kEnd ? 1 : 0);
}

// Builds the stem of the localization keys: stage 3, race 5 and "end" give "3-5-end", to which
// "-message" and "-next" are appended.
std::string CareerManager::MessagePrefix(int32_t stage, int32_t race, const std::string& trigger) {
  return std::to_string(stage) + "-" + std::to_string(race) + "-" + trigger;
}

CrossSessionData* CareerManager::Marks() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->CrossSessionData.get() : nullptr;
}

// Reads 0 without a profile. Ids for stages and races counted from 1 start at 1010, so nothing
// counts as seen then.
int32_t CareerManager::LastSeenCareerMessageId() const {
  auto* marks = Marks();
  return marks ? marks->LastSeenCareerMessageId() : 0;
}

void CareerManager::SetLastSeenCareerMessageId(int32_t value) {
  if (auto* marks = Marks()) marks->SetLastSeenCareerMessageId(value);
}

void CareerManager::ProcessBeforeRace(Callback<> onClose) {
  if (!carRentManager) {
    ShowBeforeMessage(std::move(onClose));
    return;
  }
  // The "before" message follows whether the player rents a car or skips.
  carRentManager->ShowRentCarsIfAvailable(
      wire::EventType::CAREER,
      {{this, [this, onClose](const Ptr<wire::RentCar>&) { ShowBeforeMessage(onClose); }}},
      {{this, [this, onClose] { ShowBeforeMessage(onClose); }}});
}

void CareerManager::ShowBeforeMessage(Callback<> onClose) {
  ProcessGameEvent(CurrentStage(), CurrentRace(), kBefore, std::move(onClose));
}

void CareerManager::ProcessRaceStart(Callback<> onClose) {
  ProcessGameEvent(CurrentStage(), CurrentRace(), kStart, std::move(onClose));
}

void CareerManager::ProcessRaceEnd(bool won, Callback<> onClose) {
  // The sale offer belongs to a won race. A lost race goes straight to ShowEndMessage, which still
  // has to record the progress.
  if (won && carRentManager) {
    // The rented car's sale offer first; without a rented car it calls back at once.
    carRentManager->ShowRentCarOffer(won,
                                     {{this, [this, onClose] { ShowEndMessage(true, onClose); }}});
    return;
  }
  ShowEndMessage(won, std::move(onClose));
}

void CareerManager::ShowEndMessage(bool won, Callback<> onClose) {
  const auto& session = settings && settings->Profile() ? settings->Profile()->Session : nullptr;
  // The session's previous indices describe the race just driven, counted from 0. The career's
  // current position is not used for it, as a win may already have moved that on.
  int32_t prevStage = session ? session->CareerPrevStageIndex : 0;
  int32_t prevRace = session ? session->CareerPrevRaceIndex : 0;
  // Equals the "before" id of the race just driven: indices 2 and 4 give 2000 + 40 + 1010 = 3050,
  // which is MessageId(3, 5). That marks its "before" and "start" messages as seen, also after a
  // loss, so a retry does not repeat them. The end id 3051 is still higher and stays due.
  SetLastSeenCareerMessageId(prevStage * 1000 + prevRace * 10 + 1010);
  if (!won) {
    onClose.Fire();
    return;
  }
  auto career = Career();
  if (career && career->StagesCount() < career->CurrentStageNr()) {
    const auto& stage = career->CurrentStage();
    // Here the message is keyed by the stage's licence and its number of races instead of the
    // previous indices. Missing restrictions or races count as 0.
    int32_t license = stage && stage->Restrictions()
                          ? static_cast<int32_t>(stage->Restrictions()->PlayerLicense())
                          : 0;
    int32_t races = stage && stage->Races() ? stage->Races()->Count() : 0;
    ProcessGameEvent(license, races, kEnd, std::move(onClose));
    return;
  }
  ProcessGameEvent(prevStage + 1, prevRace + 1, kEnd, std::move(onClose));
}

void CareerManager::ProcessGameEvent(int32_t stage, int32_t race, const std::string& trigger,
                                     Callback<> onClose) {
  // Greater or equal, so a message whose id was stored is not shown again. This method only reads
  // the stored id; showing a message does not change it here.
  if (LastSeenCareerMessageId() >= MessageId(stage, race, trigger)) {
    onClose.Fire();
    return;
  }
  std::string prefix = MessagePrefix(stage, race, trigger);
  if (CheckIfCareerMessageShouldBeShown(prefix)) {
    ShowCareerPopup(prefix, trigger, std::move(onClose));
  } else {
    onClose.Fire();
  }
}

bool CareerManager::CheckIfCareerMessageShouldBeShown(const std::string& prefix) {
  // The localization table decides whether a message exists at all: most of the logic needs no
  // list of races, and adding or removing a "-message" key switches a message on or off.
  if (!Localization::Exists(prefix + "-message")) return false;
  if (Localize(prefix + "-next") != "Profile") return true;
  // The create-profile message: shown at every second check while no password is set.
  auto* marks = Marks();
  // Marks are reached through the settings and the profile, so a non-null result also proves that
  // both can be dereferenced on the next line.
  if (!marks) return false;
  bool passwordSet = settings->Profile()->Thrift() && settings->Profile()->Thrift()->PasswordSet();
  // The stored flag flips at each check: false gives shown and stores true, and the next check
  // finds true, hides the message and stores false. With a password set it is stored as false.
  // Because asking changes the flag, call this once per occasion and not as a mere query.
  bool shown = !passwordSet && !marks->CreateProfileCareerMessageShown();
  marks->SetCreateProfileCareerMessageShown(shown);
  return shown;
}

void CareerManager::ShowCareerPopup(const std::string& messageId, const std::string& trigger,
                                    Callback<> onClose) {
  auto* screen = uiManager ? uiManager->Open<CareerMessageScreen>({}, true) : nullptr;
  // Without a screen nothing would ever close and fire the callback, so it is fired here to keep
  // the caller's chain moving.
  if (!screen) {
    onClose.Fire();
    return;
  }
  // Handed over before Init, so the callback is already in place whatever Init does with the
  // screen.
  screen->OnCloseCallback = std::move(onClose);
  screen->Init(messageId, trigger);
}

void CareerManager::ShowJoinClanPopup(const std::string& messageId, const std::string& trigger,
                                      Callback<> onClose, const Ptr<wire::ClanRaceStats>& stats) {
  auto* screen = uiManager ? uiManager->Open<JoinClanMessageScreen>({}, true) : nullptr;
  if (!screen) {
    onClose.Fire();
    return;
  }
  screen->OnCloseCallback = std::move(onClose);
  screen->Init(messageId, trigger, stats);
}

std::string CareerManager::ForcedClanJoinMessageId() {
  // Yields "4-1-forcedClanJoin", the same shape MessagePrefix builds, though the numbers are fixed
  // and not the player's position.
  return Format("{0}-{1}-forcedClanJoin", 4, 1);
}

Ptr<PlayerCar> CareerManager::GetCurrentCar() const {
  if (carRentManager && settings) {
    // A selected rent car goes before the player's own. It is wrapped in a new PlayerCar on each
    // call, so two calls return different objects, and changes made to one are not seen in the
    // other.
    if (Ptr<wire::RentCar> rented = carRentManager->GetCurrentSelectedRentCar();
        rented && rented->OpponentCar()) {
      return New<PlayerCar>(rented->OpponentCar(), settings->Cars(), 0);
    }
  }
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars) return nullptr;
  auto& cars = *settings->Profile()->PlayerCars;
  // The count is checked first, so an empty garage gives null without asking for a current car.
  return cars.Count() > 0 ? cars.CurrentCar() : nullptr;
}

// --- car series -----------------------------------------------------------------------------

CarSeriesManager::CarSeriesManager() = default;
CarSeriesManager::~CarSeriesManager() = default;

Ptr<wire::CarSeriesSet> CarSeriesManager::CurrentSet() const {
  if (!settings || !settings->Profile()) return nullptr;
  const auto& data = settings->Profile()->CarSeriesData;
  if (!data || !data->CarSeriesSets() || !data->CarSeriesSets()->Sets()) return nullptr;
  const auto& sets = *data->CarSeriesSets()->Sets();
  int32_t index = data->CurrentSet();
  // The index comes from the profile data, so it is checked against the sets really present: with
  // three sets, 0 to 2 are accepted and 3 gives null.
  if (index < 0 || index >= sets.Count()) return nullptr;
  return sets[static_cast<size_t>(index)];
}

Ptr<wire::CarSeries> CarSeriesManager::GetStageByIndex(int32_t index) const {
  auto set = CurrentSet();
  if (!set || !set->Series() || index < 0 || index >= set->Series()->Count()) return nullptr;
  return (*set->Series())[static_cast<size_t>(index)];
}

Ptr<EventRestrictions> CarSeriesManager::GetStageRestriction(int32_t stageIndex) const {
  return GetStageRestriction(GetStageByIndex(stageIndex));
}

Ptr<EventRestrictions> CarSeriesManager::GetStageRestriction(
    const Ptr<wire::CarSeries>& stage) const {
  if (!stage || !stage->Restrictions() || !settings) return nullptr;
  // A fresh view is filled on each call and belongs to the caller; the stage's own record is only
  // read.
  auto view = New<EventRestrictions>();
  view->FillRestrictions({}, stage->Restrictions(), *settings);
  return view;
}

namespace CareerStageExtenstion {

Ptr<List<Ptr<wire::CarClassTier>>> LicenseReward(int32_t stageIndex) {
  // Stage indices 0 to 7 become class levels 1 to 8. Others are refused before the cast, so no
  // level outside that range is requested.
  if (stageIndex < 0 || stageIndex > 7) return nullptr;
  return CarClassLevelExtensions::ToClassTierKeysList(
      static_cast<wire::CarClassLevel>(stageIndex + 1), false);
}

}  // namespace CareerStageExtenstion
