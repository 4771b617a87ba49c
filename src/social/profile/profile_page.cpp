/*
 * Fills the profile summary from the current profile each time the page is enabled, with a rating
 * view per car class level drawn by a separate component. Showing the page runs Refresh, which
 * returns at once without a profile and otherwise hands over to the smaller refresh steps; these
 * read `settings->Profile()` again and lean on that first check. The avatar and the team arrive
 * later through callbacks, are kept in `avatar_` and `team_`, and are drawn from there on later
 * shows. The button handlers open other screens or the platform's achievements. The resume
 * handler, subscribed when the page is created and removed when it is destroyed, starts a delayed
 * check of the sign-in state.
 */
#include "social/profile/profile_page.h"

#include <algorithm>

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "core/application_event_dispatcher.h"
#include "core/settings/options.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/game_event_manager.h"
#include "net/sign_in_helpers.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "social/achievements_manager.h"
#include "social/avatar_loader.h"
#include "social/short_profile_manager.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/CarClassTier.h"
#include "wire/ClanRaceStats.h"
#include "wire/EventType.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"
#include "wire/UnlockableContent.h"
#include "wire/VipLevelConfig.h"
#include "wire/WinRatio.h"

// The data key and the member differ here: `carClassLevelImages` in data fills
// `carClassLevelImagePaths`, so the two names have to be changed separately.
REFLECT(BestRatingView, Component, FIELD(carClassLevel),
        reflect::Field<Self, &Self::carClassLevelImagePaths>("carClassLevelImages"),
        FIELD(rankImage), FIELD(rankText));
REFLECT(ProfilePage, ProfileTab, FIELD(nameText), FIELD(hiddenProfileIcon), FIELD(avatarImage),
        FIELD(vipRoot), FIELD(vipLevelText), FIELD(vipPointsText), FIELD(vipPointsFill),
        FIELD(vipStatusAnimator), FIELD(teamOrClanRoot), FIELD(nonTeamOrClanRoot),
        FIELD(teamLogoRoot), FIELD(teamLogoView), FIELD(clanLogoRoot), FIELD(teamTapIcon),
        FIELD(teamOrClanNameText), FIELD(teamRankImage), FIELD(clanLogoImage), FIELD(carLikesText),
        FIELD(racesWonText), FIELD(carsCountText), FIELD(registrationDateText),
        reflect::Field<Self, &Self::bestRatingViewPaths>("bestRatingViews"),
        FIELD(platformAchievementsRoot), FIELD(achievementsSyncedIcon),
        FIELD(achievementsActivateIcon), FIELD(otherPlatformAchievementsRoot),
        METHOD(OnShortProfilePressed), METHOD(OnVipPressed), METHOD(OnTeamOrClanPressed),
        METHOD(OnGoogleAchievementsPressed), METHOD(OnGameCenterAchievementsPressed),
        METHOD(CheckGoogleAchievementsLogOut));

namespace {

// An unset reference is skipped, so a template may leave a text out without the refresh steps
// having to check for it.
void SetText(const Ref<UiText>& text, const std::string& value) {
  if (UiText* t = text.get()) t->SetText(value);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// Only the alpha changes: each widget keeps its own colour.
void SetAlpha(SceneObject* object, float alpha) {
  // Null is expected: the rating view's badge list keeps an empty slot for each path it did not
  // find.
  if (!object) return;
  if (auto* rect = object->GetComponent<UiRect>()) rect->SetAlpha(alpha);
}

}  // namespace

// Pairs the sorted classes of the level with the badge objects by position, then sets icon, rank
// and fading. With classes B1 and B and three badge paths, the sort gives B, B1: the first badge
// shows B, the second B1 and the third is hidden.
void BestRatingView::Show(const Ptr<wire::LeagueLevelRating>& rating) {
  // The badges name the level's classes from the weakest up (B before B1), as they read left to
  // right: as many as the level has, the rest hidden.
  std::vector<Ptr<wire::CarClassTier>> pairs;
  // Both the list and its entries may be null. Null entries are dropped here, so the sort and the
  // badge loop can use each pair unchecked.
  if (const auto list = CarClassLevelExtensions::ToClassTierKeysList(carClassLevel, false))
    for (const Ptr<wire::CarClassTier>& pair : *list)
      if (pair) pairs.push_back(pair);
  static const std::vector<std::string> kLadder = {"D", "C", "B", "B1", "A", "A1", "S", "S1"};
  // The position in kLadder is the sort key: "C" gives 1, "B1" gives 3. A letter that is not in
  // the list gives 8, the list's size, and so sorts after all known classes.
  const auto rung = [](const Ptr<wire::CarClassTier>& pair) {
    const std::string letter = ClassBadges::Letter(pair->CarClass());
    return std::find(kLadder.begin(), kLadder.end(), letter) - kLadder.begin();
  };
  std::sort(pairs.begin(), pairs.end(),
            [&](const auto& a, const auto& b) { return rung(a) < rung(b); });
  std::vector<SceneObject*> badges;
  // A path that finds nothing still adds a null, which keeps badge index and path index equal. The
  // class at that position is then not shown, rather than moving to the next badge.
  for (const std::string& path : carClassLevelImagePaths)
    badges.push_back(GameObject()->Find(path));
  for (size_t i = 0; i < badges.size(); ++i) {
    SceneObject* badge = badges[i];
    if (!badge) continue;
    const bool shown = i < pairs.size();
    badge->SetActive(shown);
    if (shown) ClassBadges::Show(*badge, pairs[i]->CarClass(), pairs[i]->Tier());
  }
  // Without a rating the icon and the rank still get real content, that of the initial rating, and
  // only the alpha of 0.5 tells the two cases apart. The alpha is also written when it is 1, so a
  // view that was faded before becomes full again once a rating exists.
  const Ptr<wire::LeagueLevelRating> shown = rating ? rating : wire::LeagueLevelRating::Initial();
  const float alpha = rating ? 1.0f : 0.5f;
  if (UiPicture* picture = rankImage.get()) {
    picture->SetPicture("sprites/Main/" + shown->IconName());
    SetAlpha(picture->GameObject(), alpha);
  }
  if (UiText* text = rankText.get()) {
    text->SetText(shown->RankString());
    SetAlpha(text->GameObject(), alpha);
  }
  for (SceneObject* badge : badges) SetAlpha(badge, alpha);
}

std::string ProfilePage::FormatDate(int64_t unixSeconds) {
  return LocalizationExtensions::LocalizeDateShort(static_cast<int32_t>(unixSeconds));
}

// The cached avatar and team start empty, so the first refresh requests them. The resume
// subscription made here is undone in OnDestroy with the same object and method; the two have to
// stay a pair.
void ProfilePage::OnAwaked() {
  avatar_ = nullptr;
  avatarRequested_ = false;
  team_ = nullptr;
  if (applicationEventDispatcher)
    applicationEventDispatcher->OnResume += {this, &ProfilePage::OnResume};
}

void ProfilePage::OnDestroy() {
  // The dispatcher outlives every screen: a handler left on it would stay for the session.
  if (applicationEventDispatcher)
    applicationEventDispatcher->OnResume -= {this, &ProfilePage::OnResume};
}

void ProfilePage::OnEnabled() {
  Refresh();
  if (Options::IsGooglePlayGameServiceAutoconnect()) OnGoogleAchievementsPressed();
}

// The subscription lasts as long as the page, not just while it is shown, so a resume can reach a
// hidden page. Such a call is dropped, and the roots are read again when the page is next enabled.
void ProfilePage::OnResume() {
  if (Enabled() && GameObject() && GameObject()->ActiveInHierarchy())
    CheckGoogleAchievementsLogOut();
}

// The two icons are always set to opposite states, and a missing achievements manager counts as
// signed out. Where the service is unavailable the icons are left as they are, since the root
// around the platform's achievements is hidden.
void ProfilePage::RefreshAchievementRoots() {
  const bool available = googlePlusLoginHelper && googlePlusLoginHelper->IsGooglePlayAvailable();
  SetShown(platformAchievementsRoot, available);
  if (available) {
    const bool signedIn = achievementsManager && achievementsManager->Authenticated();
    SetShown(achievementsSyncedIcon, signedIn);
    SetShown(achievementsActivateIcon, !signedIn);
  }
  SetShown(otherPlatformAchievementsRoot, false);
}

void ProfilePage::OnGoogleAchievementsPressed() {
  if (!achievementsManager) return;
  if (achievementsManager->Authenticated()) {
    achievementsManager->ShowAchievementsUi();
    return;
  }
  // The lock is taken before Activate, so the callback finds it even if the answer comes at once.
  // It stays null when there is no UI manager, hence the check before unlocking.
  if (uiManager) activateLock_ = uiManager->LockInput();
  // The callback takes no result: after unlocking, it reads the sign-in state again through
  // RefreshAchievementRoots, so success and failure both end with the matching icon.
  achievementsManager->Activate({{this, [this] {
                                    if (activateLock_) activateLock_->Unlock();
                                    activateLock_ = nullptr;
                                    RefreshAchievementRoots();
                                  }}});
}

void ProfilePage::OnGameCenterAchievementsPressed() {
  if (!gameCenterManager || !achievementsManager) return;
  if (gameCenterManager->IsAuthenticated()) {
    achievementsManager->ShowAchievementsUi();
    return;
  }
  // Two steps chained by callbacks: loading starts only after a successful sign-in, and the
  // achievements open only after loading has finished. Opening them earlier would skip the load
  // that this path exists to wait for.
  gameCenterManager->AuthenticateAndConnect(
      {{this, [this](bool ok) {
          if (!ok) return;
          achievementsManager->LoadPlatformAndCache(
              {{this, [this] { achievementsManager->ShowAchievementsUi(); }}});
        }}});
}

void ProfilePage::CheckGoogleAchievementsLogOut() {
  StartRoutine(LogOutCheck());
}

// The wait comes first, so the state is read one second after the resume and not at the moment of
// it. The roots are refreshed whatever the option says. The option is only ever cleared here,
// never set, and a missing manager counts as not signed in.
Routine ProfilePage::LogOutCheck() {
  co_await Seconds{1};
  RefreshAchievementRoots();
  if (Options::IsGooglePlayGameServiceAutoconnect() &&
      !(achievementsManager && achievementsManager->Authenticated()))
    Options::SetIsGooglePlayGameServiceAutoconnect(false);
}

// The null check on the profile covers the steps called below: the team, statistics and rating
// steps use the profile without a check of their own. Calling one of them from elsewhere needs the
// same check first.
void ProfilePage::Refresh() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  SetText(nameText, profile->Username());
  SetShown(hiddenProfileIcon, profile->IsHidden());
  // The avatar is fetched once for the page's lifetime.
  if (!avatarRequested_ && avatarLoader) {
    // Set before the request, not in its callback, so a page shown again while the picture is
    // still loading does not ask twice. It stays set when the answer is null, and the image then
    // keeps what it had.
    avatarRequested_ = true;
    avatarLoader->LoadAsync(profile.get(), {{this, [this](Ptr<Texture2D> picture) {
                                               avatar_ = picture;
                                               if (picture && avatarImage)
                                                 CarAssetManager::ShowThumbnail(avatarImage.get(),
                                                                                picture);
                                             }}});
  } else if (avatar_ && avatarImage) {
    // Reached on later shows, once the request has been made. While the answer is still pending
    // `avatar_` is null and nothing is drawn; the callback draws it when it arrives.
    CarAssetManager::ShowThumbnail(avatarImage.get(), avatar_);
  }
  RefreshVip();
  RefreshTeamOrClan();
  RefreshStatistics();
  RefreshBestRatings();
  RefreshAchievementRoots();
}

// Shows progress towards the next level. At level 2 with 150 points and 600 needed for level 3,
// the text is "150 / 600" and the fill 0.25. With no next level the text is the points alone and
// the bar is full.
void ProfilePage::RefreshVip() {
  const bool active = vipManager && vipManager->IsVipConfigActive();
  SetShown(vipRoot, active);
  if (!active) return;
  const int32_t level = vipManager->CurrentVipLevel();
  const int32_t points = vipManager->CurrentVipPoints();
  SetText(vipLevelText, std::to_string(level));
  // Levels are asked for by number up to the count. With a count of 10, level 9 asks for level 10,
  // while level 10 has no next one and gives null.
  Ptr<wire::VipLevelConfig> next = level < vipManager->VipConfigLevelsCount()
                                       ? vipManager->GetVipLevelConfig(level + 1)
                                       : nullptr;
  float fill = 1;
  // A requirement below 1 is treated like a missing next level, which also keeps the division
  // below from dividing by zero. The clamp holds the bar at full when the points already exceed
  // the requirement.
  if (next && next->VipPoints() >= 1) {
    SetText(vipPointsText, Format("{0} / {1}", points, next->VipPoints()));
    fill =
        std::clamp(static_cast<float>(points) / static_cast<float>(next->VipPoints()), 0.0f, 1.0f);
  } else {
    SetText(vipPointsText, std::to_string(points));
  }
  vipPointsFill->SetFillAmount(fill);
  // Having reached a level is not enough for the active look: the status must be running too, so a
  // player at level 3 whose status is not active gets "VipNotActive".
  vipStatusAnimator->Play(level >= 1 && vipManager->IsVipStatusActive() ? "VipActive"
                                                                        : "VipNotActive");
}

// True when clans are unlocked and the current car has a clan tournament among its events. A true
// result also means that `PlayerCars` and the current car exist, which OnTeamOrClanPressed relies
// on when it asks for the car's statistics. The profile itself must be non-null on entry.
bool ProfilePage::ClanButtonEnabled() const {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::CLANS))
    return false;
  const Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) return false;
  for (const Ptr<GameEvent>& event : car->Events()) {
    if (event && event->Type() == wire::EventType::CLAN_TOURNAMENT) return true;
  }
  return false;
}

// A team takes precedence: a player in both a team and a club gets the team's row.
// OnTeamOrClanPressed tests in the same order, so the press opens what the row shows.
void ProfilePage::RefreshTeamOrClan() {
  const Ptr<::Profile>& profile = settings->Profile();
  const bool inTeam = profile->IsInTeam();
  const bool inClan = profile->IsClanMember();
  SetShown(teamOrClanRoot, inTeam || inClan);
  SetShown(nonTeamOrClanRoot, !inTeam && !inClan);
  if (!inTeam && !inClan) return;
  // The row is the button; its tap mark follows whether it takes a press.
  UiButton* button = teamOrClanRoot ? teamOrClanRoot->GetComponent<UiButton>() : nullptr;
  // A team's row can always be pressed, a club's only when its tournament can be opened. The
  // button and the tap mark take the same value and so cannot disagree.
  const bool pressable = inTeam || ClanButtonEnabled();
  if (button) button->SetInteractable(pressable);
  SetShown(teamTapIcon, pressable);
  if (inTeam) {
    SetShown(clanLogoRoot, false);
    // The session's team name fills the row until the team itself arrives; OnTeam then replaces
    // it. The logo stays hidden until there is a team to draw it from.
    SetText(teamOrClanNameText, profile->Session ? profile->Session->TeamName() : std::string());
    SetShown(teamLogoRoot, team_ != nullptr);
    // A team already kept is drawn without a new request. OnTeam keeps only a team that has a
    // logo, so a team without one is requested again at the next refresh.
    if (team_) {
      OnTeam(team_);
    } else if (teamsManager) {
      teamsManager->GetTeam(profile->TeamId(), {{this, &ProfilePage::OnTeam}});
    }
    return;
  }
  SetShown(teamLogoRoot, false);
  const std::string club = Localize("labelClub"), dots = Localize("labelDots"),
                    number = Localize("clan" + std::to_string(profile->Clan()));
  // The order of the parts is reversed for right-to-left languages. With C for the club label, a
  // colon for the dots and N for the name, the usual result is "C: N" and the reversed one "N :C".
  SetText(teamOrClanNameText, IsRightToLeft(Localization::Language())
                                  ? Format("{2} {1}{0}", club, dots, number)
                                  : Format("{0}{1} {2}", club, dots, number));
  SetShown(clanLogoRoot, true);
  if (Ptr<UiSprite> sprite =
          DependencyInjector::Resolve<SpriteManager>()->GetClanLogo(profile->Clan()))
    sprite->ApplyTo(clanLogoImage.get());
}

// Serves both as the answer to GetTeam and as the drawing step for the kept team. In the second
// case `team` refers to `team_` itself, and the assignment below changes nothing.
void ProfilePage::OnTeam(const Ptr<wire::Team>& team) {
  // A team without a logo changes nothing.
  if (!team || !team->Logo()) return;
  team_ = team;
  SetShown(teamLogoRoot, true);
  if (auto* logo = teamLogoView->GetComponent<TeamLogoController>()) logo->Init(team->Logo());
  // A team without a rating is ranked as if it had 0, so it still gets a rank.
  const TeamRankData data =
      TeamRankData::GetTeamRank(team->HasRating() ? team->Rating() : 0, settings.get());
  if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(data.SpriteIcon, "Main"))
    sprite->ApplyTo(teamRankImage.get());
  SetText(teamOrClanNameText, team->Name());
}

// Races won are not stored as one number but summed over the win ratios of the cars. Ratios of
// 120, null and 35 give 155; with no map at all the result is 0. The car count likewise falls back
// to 0 when there is no car collection.
void ProfilePage::RefreshStatistics() {
  const Ptr<::Profile>& profile = settings->Profile();
  SetText(carLikesText, std::to_string(profile->PlayerCarLikesTotal()));
  int64_t won = 0;
  if (const auto& ratios = profile->CarWinRatio()) {
    for (const auto& [carId, ratio] : *ratios) won += ratio ? ratio->WonRaces() : 0;
  }
  SetText(racesWonText, std::to_string(won));
  SetText(carsCountText, std::to_string(profile->PlayerCars ? profile->PlayerCars->Count() : 0));
  SetText(registrationDateText, FormatDate(profile->TimeCreated()));
}

void ProfilePage::RefreshBestRatings() {
  // The views are looked up once, on the first refresh, and kept. A path without a matching view
  // is stored as an empty reference and skipped below.
  if (bestRatingViews_.empty()) {
    for (const std::string& path : bestRatingViewPaths) {
      SceneObject* found = GameObject()->Find(path);
      bestRatingViews_.emplace_back(found ? found->GetComponent<BestRatingView>() : nullptr);
    }
  }
  const auto& ratings = settings->Profile()->BestRatings();
  for (const Ref<BestRatingView>& view : bestRatingViews_) {
    if (!view) continue;
    // A null is passed on purpose when there are no ratings: the view answers it with the faded
    // starting rank, where skipping the call would leave its template content or an older rating
    // on show.
    view->Show(ratings ? ratings->Get(view->carClassLevel) : nullptr);
  }
}

void ProfilePage::OnShortProfilePressed() {
  if (const Ptr<::Profile>& profile = settings->Profile())
    shortProfileManager->ShowProfileScreen(profile->Id(), {});
}

void ProfilePage::OnVipPressed() {
  vipManager->ShowVipScreen({});
}

void ProfilePage::OnTeamOrClanPressed() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return;
  if (profile->IsInTeam()) {
    auto* info = DependencyInjector::Resolve<UIManager>()->Open<TeamInfoController>();
    if (info) info->Init(profile->TeamId());
    return;
  }
  // The press repeats the test that decided whether the row was pressable, because the car or its
  // events may have changed since the last refresh.
  if (!ClanButtonEnabled()) return;
  // The club tournament's standings, filled once the current car's clan statistics arrive.
  auto* popup = DependencyInjector::Resolve<UIManager>()->Open<EventClubInfoPopupScreen>();
  if (!popup) return;
  // The callback names the popup as its owner, not this page, as it is the popup that the
  // statistics fill. The current car is used without a check because ClanButtonEnabled has just
  // confirmed it.
  DependencyInjector::Resolve<GameEventManager>()->GetClanRaceStats(
      profile->PlayerCars->CurrentCar(),
      {{popup, [popup](Ptr<wire::ClanRaceStats> stats) { popup->InitLiveState(stats); }}});
}
