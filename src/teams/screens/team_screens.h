#pragma once
// The way into the team screens from elsewhere (the lobby's team tile, unlock popups): the
// player's own team for a member, else the team search.

namespace TeamScreens {

void OpenPlayersTeam();

}  // namespace TeamScreens
