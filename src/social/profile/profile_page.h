// The profile screen's summary: the player's name and avatar, VIP level, points and status, team
// or club, the best league rating reached in each car class level, and statistics (car likes,
// races won, cars, the day the account was made). Buttons open
// the player's own short profile, the VIP screen and the team or the club's standings. The
// avatar and the team are fetched once per page; everything else is read again each time the
// page is shown. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "social/profile/profile_tab.h"
#include "wire/CarClassLevel.h"
#include "wire/wire_fwd.h"

class AvatarLoader;
class Planimator;
class Settings;
class ShortProfileManager;
class TeamsManager;
class Texture2D;
class UiPicture;
class UiPlate;
class UiText;
class UIAssetManager;
class VipManager;

// One car class level's best rating on the summary: the level's class badges, the rank icon and
// the rank. A level the player has no rating in shows the starting rank, half faded.
class BestRatingView : public Component {
  REFLECTED;

 public:
  wire::CarClassLevel carClassLevel = wire::CarClassLevel::D;
  // Set from the template: the badges (dressed as the level's classes; in data
  // `carClassLevelImages`, paths below the view), the icon and the rank.
  std::vector<std::string> carClassLevelImagePaths;
  Ref<UiPicture> rankImage;
  Ref<UiText> rankText;

  // Shows `rating`, or the starting rating faded when it is null.
  void Show(const Ptr<wire::LeagueLevelRating>& rating);
};

class ProfilePage : public ProfileTab {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<VipManager> vipManager{this};
  Inject<TeamsManager> teamsManager{this};
  Inject<AvatarLoader> avatarLoader{this};
  Inject<ShortProfileManager> shortProfileManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<UiText> nameText;
  Ref<SceneObject> hiddenProfileIcon;
  Ref<UiPicture> avatarImage;
  Ref<SceneObject> vipRoot;
  Ref<UiText> vipLevelText, vipPointsText;
  Ref<UiPlate> vipPointsFill;
  Ref<Planimator> vipStatusAnimator;  // states "VipActive" and "VipNotActive"
  Ref<SceneObject> teamOrClanRoot, nonTeamOrClanRoot, teamLogoRoot, clanLogoRoot, teamTapIcon;
  Ref<UiText> teamOrClanNameText;
  Ref<UiPicture> teamRankImage, clanLogoImage;
  Ref<UiText> carLikesText, racesWonText, carsCountText, registrationDateText;
  std::vector<std::string> bestRatingViewPaths;  // in data `bestRatingViews`, below the page

  void OnShortProfilePressed();
  void OnVipPressed();
  void OnTeamOrClanPressed();

  // "dd/MM/yyyy" of a time in seconds since 1970 (UTC).
  static std::string FormatDate(int64_t unixSeconds);

 protected:
  void OnAwaked() override;
  void OnEnabled() override;

 private:
  void Refresh();
  void RefreshVip();
  void RefreshTeamOrClan();
  void RefreshStatistics();
  void RefreshBestRatings();
  void OnTeam(const Ptr<wire::Team>& team);
  bool ClanButtonEnabled() const;

  Ptr<Texture2D> avatar_;
  bool avatarRequested_ = false;
  Ptr<wire::Team> team_;
  std::vector<Ref<BestRatingView>> bestRatingViews_;
};
