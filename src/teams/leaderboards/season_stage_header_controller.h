#pragma once
// The header over a season track's stages and over its group leaderboard: the league's (or the
// qualification's) icon on the league's colour, the league's name, and, when known, the
// player's rank and group.
//
//   header->Init(seasonManager->GetLeague(isDrift), playerEntry, playerGroup);
//
// A missing entry hides the rank, a group without a number hides the group; the qualification
// has no league name. The rank line is hidden until an entry is given. Main thread only.

#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/ui/ui_color.h"
#include "wire/SeasonLeague.h"
#include "wire/wire_fwd.h"

class SeasonManager;
class SpriteManager;
class UiPicture;
class UiText;

class SeasonStageHeaderController : public Component {
  REFLECTED;

 public:
  Inject<SpriteManager> spriteManager{this};
  Inject<SeasonManager> seasonManager{this};
  UiColor qualificationColor{0xFFFFFFFF};
  // Indexed by the league's value, bronze 1 to diamond 5.
  std::vector<UiColor> leagueColors;
  Ref<UiPicture> leagueIconImage, leagueIconBackgroundImage;
  Ref<SceneObject> leagueNameRoot, playerRoot, playerGroupRoot;
  Ref<UiText> leagueNameText, playerRankText, playerGroupText;

  void Awake() override;
  void Init(std::optional<wire::SeasonLeague> leagueOrQualification,
            const Ptr<wire::LeaderboardEntry>& playerEntry,
            const Ptr<wire::SeasonGroup>& playerGroup);
  UiColor GetLeagueOrQualificationColor(std::optional<wire::SeasonLeague> league) const;
};
