/*
 * Starts the profile's current career race and answers how far the career has got. LoadCareerRace
 * records the event type and the analytics, then hands over to CareerRaceLoader.
 * TryLoadCareerRaceForcibly puts that same load behind the career manager's before-race step,
 * gated by the completion checks further down.
 */
#include "race/races_helper.h"

#include "career/career_race_loader.h"
#include "core/injector.h"
#include "core/log.h"
#include "events/career_manager.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/funnel_analytics.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/EventType.h"

namespace RacesHelper {

bool LoadCareerRace(const Profile& profile) {
  if (profile.CrossSessionData)
    profile.CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::CAREER));
  // The stage and race numbers are zero-based, so stage 0, race 2 is reported as 1 and 3.
  if (profile.Career)
    RaceFunnelAnalytics::SendLoadingRace(profile.Career->CurrentStageNr() + 1,
                                         profile.Career->CurrentRaceNr() + 1);
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!settings || !ui) return false;
  return CareerRaceLoader::LoadCurrentCareerRace(*settings, *ui);
}

bool TryLoadCareerRaceForcibly(Settings& settings, CareerManager& careerManager) {
  const Ptr<::Profile>& profile = settings.Profile();
  const Ptr<::Config>& config = settings.Config();
  if (!profile || !config || !config->SkipCareerLobby() || IsThirdCareerRaceCompleted(*profile))
    return false;
  // The lambda holds its own Ptr to the profile. The result of LoadCareerRace is dropped, so true
  // means only that the step was handed over, not that a race was loaded.
  careerManager.ProcessBeforeRace({{Keep{profile}, [profile] { LoadCareerRace(*profile); }}});
  return true;
}

bool IsCareerRaceCompleted(const Profile& profile, int32_t stage, int32_t race) {
  const Ptr<wire::Career>& career = profile.Career;
  // Without a career nothing counts as completed, so the forced load above still goes ahead.
  if (!career) return false;
  const int32_t currentStage = career->CurrentStageNr();
  return stage < currentStage || (stage == currentStage && race < career->CurrentRaceNr());
}

bool IsSecondCareerRaceCompleted(const Profile& profile) {
  return IsCareerRaceCompleted(profile, 0, 1);
}

bool IsThirdCareerRaceCompleted(const Profile& profile) {
  return IsCareerRaceCompleted(profile, 0, 2);
}

}  // namespace RacesHelper
