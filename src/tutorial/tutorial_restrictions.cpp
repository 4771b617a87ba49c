/*
 * Decides whether a tutorial may start by joining the version minimum from its settings asset, the
 * profile's completed set and a rule for each type. IsAvailable runs the whole chain, with the
 * version check inside IsCompleted, while CanContinueTutorial looks just at the current tutorial.
 * The completed set lives in the profile's CompletedTutorialsValidator, which UpdateRestrictions
 * creates and fills. Until that has happened, a tutorial that fits the version reads as not
 * completed.
 */
#include "tutorial/tutorial_restrictions.h"

#include "cars/car_class_level_extensions.h"
#include "cars/garage/garage_screen.h"
#include "core/injector.h"
#include "offline/offline_settings.h"
#include "player/game_version_utils.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "tutorial/played_tutorials.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_stages_settings.h"
#include "tutorial/tutorial_upgrade_version_check.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/CarClassTier.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/Profile.h"

using TT = wire::TutorialType;

REFLECT(TutorialUpgradeVersionCheck, UpgradeTutorialVersionCheck);
SERVICE(TutorialUpgradeVersionCheck)

bool TutorialUpgradeVersionCheck::UpgradeTutorialFitsVersion(const Profile& profile) {
  return TutorialRestrictions::IsAvailableByGameVersion(&profile, TT::UPGRADE_CAR);
}

namespace {

bool Unlocked(const Profile& profile, wire::UnlockableContent content) {
  return Locks(profile.Thrift()->UnlockedContent()).IsUnlocked(content);
}

// A profile without a validator counts as having completed nothing.
bool InCompletedSet(const Profile& profile, TT type) {
  return profile.CompletedTutorialsValidator &&
         profile.CompletedTutorialsValidator->IsCompleted(type);
}

// An owned car (not of the fun class) whose class level none of the current career stage's
// class-and-tier pairs has.
bool HasCarOutsideCareerStage(const Profile& profile) {
  std::vector<wire::CarClassLevel> stageLevels;
  const auto& stage = profile.Career ? profile.Career->CurrentStage() : nullptr;
  if (stage && stage->Restrictions() && stage->Restrictions()->CarClassTiers()) {
    for (const auto& pair : *stage->Restrictions()->CarClassTiers())
      if (pair) stageLevels.push_back(CarClassLevelExtensions::ToCarClassLevel(*pair));
  }
  // With no stage restrictions stageLevels is empty, so the first car outside the fun class
  // already gives true.
  if (!profile.PlayerCars) return false;
  for (const auto& car : profile.PlayerCars->Items()) {
    if (!car || car->Class() == wire::CarClass::FUN) continue;
    auto level = CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class());
    if (std::find(stageLevels.begin(), stageLevels.end(), level) == stageLevels.end()) return true;
  }
  return false;
}

}  // namespace

TutorialRestrictions::TutorialRestrictions(Ptr<Settings> settings)
    : settings_(std::move(settings)) {}
TutorialRestrictions::~TutorialRestrictions() = default;

// Runs anew for each query and, offline, applies the played tutorials each time. IsAvailable
// therefore does this twice, once itself and once through IsCompleted.
Profile* TutorialRestrictions::ActiveProfile() const {
  // Offline mode replaces the settings root, so without one of its own it is looked up anew.
  Ptr<Settings> settings = settings_ ? settings_ : DependencyInjector::Resolve<Settings>();
  Profile* profile = settings ? settings->Profile().get() : nullptr;
  // Offline the tutorials played in earlier games are kept on the device, not on a server.
  if (profile && Cast<OfflineSettings>(settings)) PlayedTutorials::ApplyTo(*profile);
  return profile;
}

bool TutorialRestrictions::IsAvailableByGameVersion(const Profile* profile, TT type) {
  if (!profile) return false;
  // Load follows the remote switch, so the "on" and "off" copies can set different minimum
  // versions for the same type.
  auto asset = TutorialStagesSettings::Load(type);
  if (!asset) return true;  // no asset sets no minimum
  return GameVersionUtils::IsGameVersionFit(*profile, asset->MinMajorVersion(),
                                            asset->MinMinorVersion(), asset->MinPathVersion());
}

bool TutorialRestrictions::IsCompleted(TT type) {
  Profile* profile = ActiveProfile();
  // Also guards the dereference below: a null profile fails the version check, so the method
  // returns true before using it.
  if (!IsAvailableByGameVersion(profile, type)) return true;
  return InCompletedSet(*profile, type);
}

// Covers progress alone; completion and version are left to IsCompleted, so a caller that needs
// the full answer goes through IsAvailable.
bool TutorialRestrictions::TypeRuleHolds(const Profile& profile, TT type) {
  switch (type) {
    case TT::FIRST_SWITCH_CAR:
      return TutorialCareer::CurrentStage(&profile) == 2 &&
             TutorialCareer::CurrentRace(&profile) == 1;
    case TT::RTB_EVENT:
      return Unlocked(profile, wire::UnlockableContent::EVENT_GROUP_REALTIME);
    case TT::FIRST_RACE_PASS_PRIZE: {
      auto helper = DependencyInjector::Resolve<RacePass::RacePassHelper>();
      return helper->IsRacePassAvailable() && helper->IsRacePassActive() &&
             helper->HasNotClaimedRewards();
    }
    case TT::UPGRADE_CAR:
      // Asks the set directly instead of IsCompleted, which would also say true when CAR_SERIES
      // does not fit the player's version. The car series tutorial must really be recorded as
      // completed.
      return InCompletedSet(profile, TT::CAR_SERIES);
    case TT::RACER:
      return Unlocked(profile, wire::UnlockableContent::CREW_RACER) &&
             HasCarOutsideCareerStage(profile);
    case TT::UNDERGROUND_TOURNAMENT:
      // Keeps IsAvailable false for this type whatever the progress; CanContinueTutorial does not
      // consult this rule.
      return false;
    case TT::CAR_SERIES:
      return Unlocked(profile, wire::UnlockableContent::EVENT_GROUP_CAR_SERIES);
    case TT::UPGRADE_NITRO:
      return UpgradesHelper::IsUpgradeNitroTutorialAvailable(&profile);
    case TT::FIRST_CAREER_RACE:
    case TT::INSTALL_BLUEPRINT:
    case TT::TUNING:
    default:
      return true;
  }
}

bool TutorialRestrictions::IsAvailable(const ITutorial* tutorial, TT type) {
  Profile* profile = ActiveProfile();
  // Any current tutorial blocks a new start, even a paused one of the same type, which goes
  // through CanContinueTutorial instead.
  if (tutorial || !profile) return false;
  return !IsCompleted(type) && TypeRuleHolds(*profile, type);
}

bool TutorialRestrictions::CanContinueTutorial(const ITutorial* tutorial, TT type) {
  return tutorial && tutorial->IsPaused() && tutorial->TutorialType() == type;
}

void TutorialRestrictions::UpdateRestrictions() {
  Profile* profile = ActiveProfile();
  // Without a completed list in the record, an existing validator keeps its set as it is.
  if (!profile || !profile->Thrift()->HasCompletedTutorials()) return;
  if (!profile->CompletedTutorialsValidator)
    profile->CompletedTutorialsValidator = New<CompletedTutorialsValidator>();
  profile->CompletedTutorialsValidator->InitPassedTutorialsSet(
      profile->Thrift()->CompletedTutorials());
}
