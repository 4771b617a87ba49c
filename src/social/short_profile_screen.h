#pragma once
// The public card of one player: name and flag, avatar, team or clan, races won, cars and
// likes, best rank and licence, VIP level and registration date. On the player's own card it
// offers hiding or showing the profile for a price; a team leader looking at a member of the
// own team can expel the member or hand over the lead. Main thread only.

#include <cstdint>
#include <string>

#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class AvatarLoader;
class CarAssetManager;
class PriceManager;
class ShortProfileManager;
class SpriteManager;
class TeamsManager;
class TickersManager;
class UIAssetManager;
class UiPicture;
class UiText;
class VipManager;

class ShortProfileScreen : public ScreenController {
  REFLECTED;

 public:
  enum class ViewMode : int32_t { Guest = 0, Profile = 1, TeamLeader = 2 };

  Inject<ShortProfileManager> shortProfileManager{this};
  Inject<TeamsManager> teamsManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<VipManager> vipManager{this};
  Inject<AvatarLoader> avatarLoader{this};
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<SpriteManager> spriteManager{this};

  // Set from the template.
  Ref<UiText> nameText;
  Ref<UiPicture> countryFlag;
  Ref<UiPicture> avatarImage;
  Ref<SceneObject> vipAvatarFrameRoot;
  Ref<SceneObject> hiddenProfileRoot;
  Ref<SceneObject> teamOrClanNameRoot;
  Ref<UiText> teamOrClanNameText;
  Ref<SceneObject> teamLogoRoot;
  Ref<SceneObject> teamLogoView;
  Ref<UiPicture> teamRankImage;
  Ref<UiText> teamRankText;
  Ref<SceneObject> clanLogoRoot;
  Ref<UiPicture> clanLogoImage;
  Ref<UiText> clanRankText;
  Ref<SceneObject> nonTeamOrClanRoot;
  Ref<UiText> racesWonText;
  Ref<UiText> carsCountText;
  Ref<UiText> carLikesText;
  Ref<UiPicture> bestRankLeagueIcon;
  Ref<SceneObject> bestRankClassImages;  // its children carry the class-tier pictures
  Ref<UiText> bestRankPointsText;
  Ref<SceneObject> bestLicenseClassImages;
  Ref<SceneObject> vipLevelRoot;
  Ref<UiText> vipLevelText;
  Ref<UiText> registrationDateText;
  Ref<SceneObject> hideButtonRoot;
  Ref<UiText> hidePriceText;
  Ref<SceneObject> unhideButtonRoot;
  Ref<SceneObject> expelButtonRoot;
  Ref<SceneObject> promoteButtonRoot;
  Ref<SceneObject> closeButtonRoot;

  void Init(int64_t profileId, TopPanelType panelType, Ptr<wire::ShortProfile> profile,
            Ptr<wire::ShortTeam> team);

  void OnCloseScreenPressed();
  void OnHideOrUnhideProfilePressed();
  void OnExpelMemberFromTeamPressed();
  void OnPromoteMemberToTeamLeaderPressed();

  bool IsGuestViewMode() const { return viewMode_ == ViewMode::Guest; }
  bool IsProfileViewMode() const { return viewMode_ == ViewMode::Profile; }
  bool IsTeamLeaderViewMode() const { return viewMode_ == ViewMode::TeamLeader; }
  int64_t ProfileId() const { return profileId_; }
  const Ptr<wire::ShortProfile>& ShortProfile() const { return shortProfile_; }
  const Ptr<wire::ShortTeam>& ShortTeam() const { return shortTeam_; }

 protected:
  void OnStart() override;

 private:
  void UpdateView();
  void UpdateTeamOrClan();
  void UpdateHiddenAndButtons();
  void ShowClassTiers(SceneObject* images, int32_t level);
  void ShowSprite(UiPicture* picture, const std::string& name, const std::string& atlas);
  // Clears the cache, fetches the card again and shows it; without a card the screen closes.
  void Refresh();
  bool ActiveProfileHidden() const;

  int64_t profileId_ = 0;
  Ptr<wire::ShortProfile> shortProfile_;
  Ptr<wire::ShortTeam> shortTeam_;
  ViewMode viewMode_ = ViewMode::Guest;
  bool started_ = false;
};
