/*
 * Shows one player's card and offers the actions that fit the viewer. Init stores the card and
 * derives the view mode from the active profile; drawing waits until both Init and OnStart have
 * run, in either order. UpdateView then fills the labels and pictures from the card, while the
 * hide and unhide buttons follow the active profile's own flag. Expelling and promoting end in
 * Refresh, which drops the cached cards, fetches this one again and goes back through Init, so
 * mode and buttons are worked out afresh. A visibility change redraws only the buttons.
 */
#include "social/short_profile_screen.h"

#include <ctime>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "shop/funds/price_manager.h"
#include "social/avatar_loader.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_logo_views.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Price.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/WinRatio.h"
#include "wire/network_common_constants.h"

REFLECT(ShortProfileScreen, ScreenController, FIELD(nameText), FIELD(countryFlag),
        FIELD(avatarImage), FIELD(vipAvatarFrameRoot), FIELD(hiddenProfileRoot),
        FIELD(teamOrClanNameRoot), FIELD(teamOrClanNameText), FIELD(teamLogoRoot),
        FIELD(teamLogoView), FIELD(teamRankImage), FIELD(teamRankText), FIELD(clanLogoRoot),
        FIELD(clanLogoImage), FIELD(clanRankText), FIELD(nonTeamOrClanRoot), FIELD(racesWonText),
        FIELD(carsCountText), FIELD(carLikesText), FIELD(bestRankLeagueIcon),
        FIELD(bestRankClassImages), FIELD(bestRankPointsText), FIELD(bestLicenseClassImages),
        FIELD(vipLevelRoot), FIELD(vipLevelText), FIELD(registrationDateText),
        FIELD(hideButtonRoot), FIELD(hidePriceText), FIELD(unhideButtonRoot),
        FIELD(expelButtonRoot), FIELD(promoteButtonRoot), FIELD(closeButtonRoot),
        METHOD(OnCloseScreenPressed), METHOD(OnHideOrUnhideProfilePressed),
        METHOD(OnExpelMemberFromTeamPressed), METHOD(OnPromoteMemberToTeamLeaderPressed));

namespace {

using wire::network_commonConstants::HIDE_PROFILE_PRICE_ID;
using wire::network_commonConstants::UNHIDE_PROFILE_PRICE_ID;

// A label the template leaves unset is skipped, so callers need not test for it.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// The day is taken in UTC, so a card shows the same date in every time zone: 86400 gives
// 02/01/1970. The C library counts months from 0 and years from 1900, hence the two additions. Ten
// characters and the terminator fit the buffer, as 32-bit seconds keep the year at four digits.
std::string Date(int32_t unixSeconds) {
  std::time_t t = unixSeconds;
  std::tm out{};
  gmtime_r(&t, &out);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", out.tm_mday, out.tm_mon + 1,
                out.tm_year + 1900);
  return text;
}

}  // namespace

// If no card has been given yet, UpdateView returns at once and the later Init draws it.
void ShortProfileScreen::OnStart() {
  started_ = true;
  UpdateView();
}

// May be called again on an open screen, as Refresh does, so everything that depends on the card
// or the viewer is set anew here.
void ShortProfileScreen::Init(int64_t profileId, TopPanelType panelType,
                              Ptr<wire::ShortProfile> profile, Ptr<wire::ShortTeam> team) {
  profileId_ = profileId;
  shortProfile_ = std::move(profile);
  shortTeam_ = std::move(team);
  // Set before the top panel is updated, because the panel is handed this screen to work from.
  topPanelType = panelType;
  if (uiManager)
    if (TopPanel* panel = uiManager->GetTopPanel()) panel->UpdatePanel(this);
  const auto& active = settings ? settings->Profile() : nullptr;
  viewMode_ = ViewMode::Guest;
  // The own card is tested first, so a leader looking at himself gets Profile and no expel or
  // promote button. For a leader with id 7 in team 3, card 7 gives Profile, card 9 in team 3 gives
  // TeamLeader, and card 9 in team 4 or in none stays Guest.
  if (active && active->Id() == profileId_) {
    viewMode_ = ViewMode::Profile;
  } else if (active && active->IsTeamLeader() && shortTeam_ &&
             shortTeam_->Id() == active->TeamId()) {
    viewMode_ = ViewMode::TeamLeader;
  }
  // A screen that has started shows the new card at once; otherwise its start does.
  if (started_) UpdateView();
}

// Speaks of the active profile, not of the card on screen, so the answer is meaningful only
// together with the own-card view mode. Without an active profile it is false.
bool ShortProfileScreen::ActiveProfileHidden() const {
  const auto& active = settings ? settings->Profile() : nullptr;
  return active && active->IsHidden();
}

// When the atlas has no such sprite, the picture keeps what it showed before.
void ShortProfileScreen::ShowSprite(UiPicture* picture, const std::string& name,
                                    const std::string& atlas) {
  if (!picture || !uiAssetManager) return;
  if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(name, atlas))
    sprite->ApplyTo(picture);
}

void ShortProfileScreen::UpdateView() {
  const Ptr<wire::ShortProfile>& card = shortProfile_;
  // Reached when the screen starts before Init has supplied a card.
  if (!card) return;
  // Name and country.
  SetText(nameText, card->Username());
  ShowSprite(countryFlag.get(),
             "country_" + std::to_string(card->HasCountryId() ? card->CountryId() : 0), "Flags");
  // Avatar.
  if (avatarLoader && avatarImage) {
    // The picture arrives later, when the screen may be gone. The lambda therefore holds its own
    // reference and tests it again before drawing.
    Ref<UiPicture> avatar = avatarImage;
    avatarLoader->LoadAsync(card, {{this, [avatar](Ptr<Texture2D> picture) {
                                      if (picture && avatar)
                                        CarAssetManager::ShowThumbnail(avatar.get(), picture);
                                    }}});
  }
  // While the VIP configuration is inactive, both the avatar frame and the VIP level are hidden,
  // whatever the card says.
  const bool vipActive = vipManager && vipManager->IsVipConfigActive();
  SetShown(vipAvatarFrameRoot,
           vipActive && card->HasVipAvatarFrameActive() && card->VipAvatarFrameActive());
  UpdateTeamOrClan();
  // Races won.
  int64_t won = 0, total = 0;
  // Wins and races are added up over all cars: 12 of 20 and 3 of 5 show as 15/25. A card without
  // ratios shows 0/0.
  if (const auto& ratios = card->PlayerCarWinRatios()) {
    for (const auto& [carId, ratio] : *ratios) {
      if (!ratio) continue;
      won += ratio->WonRaces();
      total += ratio->TotalRaces();
    }
  }
  SetText(racesWonText, Format("{0}/{1}", won, total));
  // Cars and likes.
  SetText(carsCountText, card->HasActivePlayerCarsCount()
                             ? std::to_string(card->ActivePlayerCarsCount())
                             : std::string("0"));
  // Summed in 64 bits, since the total over many cars may exceed what a single count holds.
  int64_t likes = 0;
  if (const auto& carLikes = card->PlayerCarLikes())
    for (const auto& [carId, count] : *carLikes) likes += count;
  SetText(carLikesText, std::to_string(likes));
  // Best rank.
  ShowClassTiers(bestRankClassImages.get(),
                 card->HasBestLevel() ? static_cast<int32_t>(card->BestLevel()) : 0);
  if (const auto& best = card->BestLeagueLevelRating()) {
    ShowSprite(bestRankLeagueIcon.get(), best->IconName(), "Main");
    SetText(bestRankPointsText, best->RankString());
  } else {
    // A card without a rating gets the icon of the initial league and 0 points, so nothing from a
    // previously shown card stays behind.
    ShowSprite(bestRankLeagueIcon.get(), wire::LeagueLevelRating::Initial()->IconName(), "Main");
    SetText(bestRankPointsText, "0");
  }
  // Best licence.
  ShowClassTiers(bestLicenseClassImages.get(),
                 card->HasLicense() ? static_cast<int32_t>(card->License()) : 0);
  // VIP level.
  SetShown(vipLevelRoot, vipActive);
  SetText(vipLevelText, card->HasVipLevel() ? std::to_string(card->VipLevel()) : std::string("0"));
  // A card without a registration time (an offline rival's) shows no date, not 01/01/1970.
  const bool registered = card->HasTimeCreated() && card->TimeCreated() > 0;
  SetText(registrationDateText, registered ? Date(card->TimeCreated()) : std::string());
  // The label's parent is switched rather than the label, so whatever sits beside the date in that
  // row disappears with it. It is also switched back on when the next card has a date.
  if (registrationDateText && registrationDateText->GameObject())
    if (SceneObject* row = registrationDateText->GameObject()->Parent()) row->SetActive(registered);
  UpdateHiddenAndButtons();
}

void ShortProfileScreen::UpdateTeamOrClan() {
  const Ptr<wire::ShortProfile>& card = shortProfile_;
  // A team needs both the team data and a position above 0; a candidate's card does not show the
  // team. The team takes precedence over the clan, so a card carrying both shows only the team,
  // and exactly one of the team logo, the clan logo and the "neither" block is visible.
  const bool teamView =
      shortTeam_ && card->HasTeamPosition() && static_cast<int32_t>(card->TeamPosition()) > 0;
  const bool clanView = !teamView && card->HasClan();
  SetShown(teamOrClanNameRoot, teamView || clanView);
  SetShown(nonTeamOrClanRoot, !teamView && !clanView);
  SetShown(teamLogoRoot, teamView);
  SetShown(clanLogoRoot, clanView);
  if (teamView) {
    SetText(teamOrClanNameText, shortTeam_->Name());
    if (auto* logo = teamLogoView->GetComponent<TeamLogoController>())
      logo->Init(shortTeam_->Logo());
    // A team without a rating is ranked as if it had 0.
    const TeamRankData rank = TeamRankData::GetTeamRank(
        shortTeam_->HasRating() ? shortTeam_->Rating() : 0, settings.get());
    ShowSprite(teamRankImage.get(), rank.SpriteIcon, "Main");
    SetText(teamRankText, rank.RankString);
  } else if (clanView) {
    // The number becomes part of the text keys: clan 4 with rank 2 looks up "clan4" for the name
    // and "Clan_4_Rank_2" for the rank. The differing capitals belong to the keys.
    const std::string clan = std::to_string(card->Clan());
    SetText(teamOrClanNameText, Format("{0}{1} {2}", Localize("labelClub"), Localize("labelDots"),
                                       Localize("clan" + clan)));
    if (spriteManager) {
      if (Ptr<UiSprite> sprite = spriteManager->GetClanLogo(card->Clan()))
        sprite->ApplyTo(clanLogoImage.get());
    }
    SetText(clanRankText,
            Format("{0}{1} {2}", Localize("labelRank"), Localize("labelDots"),
                   Localize("Clan_" + clan + "_Rank_" + std::to_string(card->ClanRank()))));
  }
}

// Spreads the class tiers of a level over the pictures below `images`, in child order. With three
// tiers and five pictures, the first three are shown and the other two hidden; tiers beyond the
// last picture are not shown.
void ShortProfileScreen::ShowClassTiers(SceneObject* images, int32_t level) {
  if (!images) return;
  Ptr<List<Ptr<wire::CarClassTier>>> pairs =
      CarClassLevelExtensions::ToClassTierKeysList(static_cast<wire::CarClassLevel>(level), false);
  size_t n = 0;
  for (const auto& child : images->Children()) {
    UiPicture* picture = child->GetComponent<UiPicture>();
    // A child without a picture is left alone and uses up no tier.
    if (!picture) continue;
    const bool shown = pairs && n < pairs->size() && carAssetManager;
    child->SetActive(shown);
    if (shown) {
      if (Ptr<UiSprite> logo = carAssetManager->GetClassTierLogo(*(*pairs)[n]))
        logo->ApplyTo(picture);
    }
    // Counts hidden pictures too, so the index stays in step with the picture's place.
    ++n;
  }
}

// On the own card exactly one of the hide and unhide buttons is visible. It also runs by itself
// after a visibility change, so it must not depend on the rest of UpdateView.
void ShortProfileScreen::UpdateHiddenAndButtons() {
  const bool hidden = ActiveProfileHidden();
  const bool own = IsProfileViewMode();
  SetShown(hiddenProfileRoot, own && hidden);
  SetShown(hideButtonRoot, own && !hidden);
  SetShown(unhideButtonRoot, own && hidden);
  SetShown(expelButtonRoot, IsTeamLeaderViewMode());
  SetShown(promoteButtonRoot, IsTeamLeaderViewMode());
  SetShown(closeButtonRoot, true);
  // Only the hide button has a price label here; the price of unhiding is looked up when the
  // player confirms.
  if (own && !hidden && hidePriceText && settings) {
    Ptr<wire::Price> price = settings->GetPrice(HIDE_PROFILE_PRICE_ID);
    UIExtensions::ShowSingleCurrency(*hidePriceText, price.get(), std::nullopt, true);
  }
}

void ShortProfileScreen::OnCloseScreenPressed() {
  CloseScreen();
}

void ShortProfileScreen::OnHideOrUnhideProfilePressed() {
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert) return;
  // Read once at the press and captured, so the question asked, the price taken and the change
  // requested agree even if the profile changes while the alert is open.
  const bool hidden = ActiveProfileHidden();
  alert->Confirm(
      hidden ? "labelUnHideProfileTxt" : "labelHideProfileTxt", "labelIAgree",
      {{this,
        [this, hidden] {
          if (!settings || !priceManager || !shortProfileManager) return;
          Ptr<wire::Price> price =
              settings->GetPrice(hidden ? UNHIDE_PROFILE_PRICE_ID : HIDE_PROFILE_PRICE_ID);
          // The request is sent only from the callback of the funds check, and with the same price
          // object that was checked.
          priceManager->CheckFunds(
              price,
              {{this,
                [this, hidden, price] {
                  // The argument is the wanted state: a hidden profile sends false along with the
                  // unhide price. On success the buttons are redrawn from the active profile's
                  // flag, not from anything in the answer.
                  shortProfileManager->SetProfileVisibility(
                      !hidden, price, {{this, &ShortProfileScreen::UpdateHiddenAndButtons}},
                      {{this, [this](Failure f) {
                          // Changed though the answer was lost: the sync
                          // that found it brought the profile as the
                          // server has it, and the buttons follow it
                          // rather than offer the paid change again.
                          const auto* lost = FailureAs<AnswerLost>(f);
                          // Any other failure leaves the buttons as they were.
                          if (lost && lost->GetOutcome() == AnswerLost::Outcome::Applied)
                            UpdateHiddenAndButtons();
                        }}});
                }}},
              {}, false, false);
        }}},
      "buttonLabelCancel", {});
}

void ShortProfileScreen::OnExpelMemberFromTeamPressed() {
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert || !shortTeam_ || !shortProfile_) return;
  // Copied now, so that the later message names the player who was confirmed even if the screen
  // holds another card by then.
  const std::string name = shortProfile_->Username();
  alert->Confirm(LocalizationExtensions::Localize("labelTeamExpelPopup", name), "buttonLabelYes",
                 {{this,
                   [this, name] {
                     // Tested again because the confirmation comes later than the press, and the
                     // team may have been replaced in between.
                     if (!teamsManager || !shortTeam_) return;
                     teamsManager->ExpelMemberFromTeam(
                         shortTeam_->Id(), profileId_,
                         {{this, [this, name](Ptr<wire::Team>) {
                             if (tickersManager)
                               tickersManager->ShowLocalizedMessage(
                                   LocalizationExtensions::Localize("labelTeamMemberKicked", name));
                             // The card is fetched again; once it no longer carries the leader's
                             // team, Init falls back to Guest and both leader buttons vanish.
                             Refresh();
                           }}});
                   }}},
                 "cancel", {}, false);
}

// Follows the same steps as the expulsion: ask, send, announce, fetch again. The view mode is then
// recomputed from the active profile, so the leader buttons go once that profile no longer leads
// the team.
void ShortProfileScreen::OnPromoteMemberToTeamLeaderPressed() {
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert || !shortTeam_ || !shortProfile_) return;
  const std::string name = shortProfile_->Username();
  alert->Confirm(
      LocalizationExtensions::Localize("labelTeamAssignNewLeader", name), "buttonLabelYes",
      {{this,
        [this, name] {
          if (!teamsManager || !shortTeam_) return;
          teamsManager->PromoteMemberToTeamLeader(
              shortTeam_->Id(), profileId_,
              {{this, [this, name](Ptr<wire::Team>) {
                  if (tickersManager)
                    tickersManager->ShowLocalizedTeamsMessage(
                        LocalizationExtensions::Localize("labelTeamNewLeaderAssigned", name));
                  Refresh();
                }}});
        }}},
      "cancel", {}, false);
}

void ShortProfileScreen::Refresh() {
  if (!shortProfileManager) return;
  // Must come before the fetch, which would otherwise return the card from before the change. It
  // empties the cache for all players, not just this one.
  shortProfileManager->ClearCache();
  // If the request fails, the callback does not run and the old card stays on screen.
  shortProfileManager->GetShortProfile(
      profileId_, {{this, [this](Ptr<wire::ShortProfile> card, Ptr<wire::ShortTeam> team) {
                      if (!card) {
                        CloseScreen();
                        return;
                      }
                      // Passes the present id and panel type back in, so only the card, the team
                      // and what follows from them change.
                      Init(profileId_, topPanelType, std::move(card), std::move(team));
                    }}});
}
