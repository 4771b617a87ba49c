/*
 * Sends a player whose profile is in a team to the info screen for that team's id, and everyone
 * else, including a player with no profile loaded, to the team search.
 */
#include "teams/screens/team_screens.h"

#include "core/injector.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_info_screen.h"
#include "ui/screens/ui_manager.h"

namespace TeamScreens {

void OpenPlayersTeam() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (profile && profile->IsInTeam()) {
    if (auto* info = ui->Open<TeamInfoController>()) info->Init(profile->TeamId());
    return;
  }
  ui->Open<SearchTeamController>();
}

}  // namespace TeamScreens
