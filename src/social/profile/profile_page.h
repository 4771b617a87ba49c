// The profile screen's summary: the player's name and avatar, VIP level, points and status, team
// or club, the best league rating reached in each car class level, and statistics (car likes,
// races won, cars, the day the account was made). Buttons open
// the player's own short profile, the VIP screen and the team or the club's standings. Where
// the platform has a game service, its achievements are shown or signed in to from here; a
// player who signed out of it outside the game has the automatic sign-in turned off when the
// game comes back. The avatar and the team are fetched once per page; everything else is read
// again each time the page is shown. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "social/profile/profile_tab.h"
#include "wire/CarClassLevel.h"
#include "wire/wire_fwd.h"

class AchievementsManager;
class ApplicationEventDispatcher;
class AvatarLoader;
class GameCenterManager;
class GooglePlusLoginHelper;
class InputLock;
class Planimator;
class Settings;
class ShortProfileManager;
class TeamsManager;
class Texture2D;
class UiPicture;
class UiPlate;
class UiText;
class UIAssetManager;
class UIManager;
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
  Inject<AchievementsManager> achievementsManager{this};
  Inject<GooglePlusLoginHelper> googlePlusLoginHelper{this};
  Inject<GameCenterManager> gameCenterManager{this};
  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};
  Inject<UIManager> uiManager{this};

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
  // The team's logo, drawn from its layers.
  Ref<SceneObject> teamLogoView;
  Ref<UiPicture> teamRankImage, clanLogoImage;
  Ref<UiText> carLikesText, racesWonText, carsCountText, registrationDateText;
  std::vector<std::string> bestRatingViewPaths;  // in data `bestRatingViews`, below the page
  // The platform game service's achievements: shown only where the service exists, with the
  // icon of a signed-in account or of one still to sign in; the other platform's never here.
  Ref<SceneObject> platformAchievementsRoot, achievementsSyncedIcon, achievementsActivateIcon,
      otherPlatformAchievementsRoot;

  void OnShortProfilePressed();
  void OnVipPressed();
  void OnTeamOrClanPressed();
  // Shows the platform's achievements, or signs in to its game service first (input locked
  // until it answers).
  void OnGoogleAchievementsPressed();
  // The same for the other platform's game center: shown when authenticated, else authenticated,
  // connected and loaded first; a failed sign-in does nothing.
  void OnGameCenterAchievementsPressed();
  // A second later: the roots read again, and the automatic sign-in turned off when it is on
  // but no account is signed in (the player signed out outside the game).
  void CheckGoogleAchievementsLogOut();

  // "dd/MM/yyyy" of a time in seconds since 1970 (UTC).
  static std::string FormatDate(int64_t unixSeconds);

 protected:
  void OnAwaked() override;
  void OnEnabled() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void RefreshVip();
  void RefreshTeamOrClan();
  void RefreshStatistics();
  void RefreshBestRatings();
  void RefreshAchievementRoots();
  void OnResume();
  [[nodiscard]] Routine LogOutCheck();
  void OnTeam(const Ptr<wire::Team>& team);
  bool ClanButtonEnabled() const;

  Ptr<Texture2D> avatar_;
  bool avatarRequested_ = false;
  Ptr<wire::Team> team_;
  std::vector<Ref<BestRatingView>> bestRatingViews_;
  Ptr<InputLock> activateLock_;
};
