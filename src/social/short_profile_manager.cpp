/*
 * Answers a request for a player's card by one of three routes: the active profile's own card is
 * assembled from the stored record, a live cache entry is handed over at once, and otherwise the
 * server is asked and its response cached. Each route ends in the same callback with a card and an
 * optional team, which ShowProfileScreen passes on to the screen's Init. The own card never enters
 * the cache, so it follows the record as it stands at the call. Hide and like requests go straight
 * to the client and leave cached cards as they are.
 */
#include "social/short_profile_manager.h"

#include "core/application_event_dispatcher.h"
#include "net/client.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "social/avatar_loader.h"
#include "social/short_profile_screen.h"
#include "teams/teams_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarClassTier.h"
#include "wire/GetShortProfileRequest.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/HideProfileRequest.h"
#include "wire/HideProfileResponse.h"
#include "wire/LeagueLevelRating.h"
#include "wire/LikePlayerCarRequest.h"
#include "wire/LikePlayerCarResponse.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/WinRatio.h"

REFLECT(ShortProfileManager, Object);
SERVICE(ShortProfileManager)

ShortProfileManager::ShortProfileManager()
    : profileCache_(New<Cache<int64_t, Ptr<wire::GetShortProfileResponse>>>(CACHE_SECONDS)) {}
ShortProfileManager::~ShortProfileManager() = default;

void ShortProfileManager::PostConstruct() {
  profileCache_->ScheduleRemovalOfExpiredEntries(eventDispatcher.get(), CACHE_SECONDS);
  // Registered with this manager as the owner, which is the handle Dispose later uses to remove
  // it.
  eventDispatcher->OnProfileSwitched += {this, [this](const Ptr<::Profile>&) { ClearCache(); }};
}

void ShortProfileManager::Dispose() {
  profileCache_->ScheduleRemovalOfExpiredEntries(nullptr, CACHE_SECONDS);
  if (eventDispatcher) eventDispatcher->OnProfileSwitched.RemoveOwner(this);
}

void ShortProfileManager::ClearCache() {
  profileCache_->Clear();
}

void ShortProfileManager::GetShortProfile(int64_t userId, CardCallback onSuccess) {
  const Ptr<::Profile>& own = settings->Profile();
  // With no active profile nothing counts as the own card, and the id goes through the cache and
  // the server like any other.
  if (own && own->Id() == userId) {
    if (own->Thrift() && IsInTeam(*own->Thrift())) {
      // `own` refers to the pointer held by the settings, which a profile switch can replace while
      // the team request is pending. The copy keeps this profile alive and makes the card describe
      // the player who was asked about.
      Ptr<::Profile> profile = own;
      teamsManager->GetTeam(
          own->TeamId(),
          {{this, [this, profile,
                   onSuccess](Ptr<wire::Team> team) { BuildOwnCard(*profile, team, onSuccess); }}},
          {{this, [this, profile, onSuccess](Failure) {
              BuildOwnCard(*profile, nullptr, onSuccess);
              return true;  // the card goes without its team; no error is shown
            }}});
    } else {
      BuildOwnCard(*own, nullptr, onSuccess);
    }
    return;
  }
  // Expired entries go first, so the lookup cannot return one. For a response stored at second 0,
  // a request at second 120 is answered from the cache, while one at second 301 asks the server
  // again.
  profileCache_->ClearExpiredEntries();
  Ptr<wire::GetShortProfileResponse> cached;
  // A stored null counts as a miss and is fetched again.
  if (profileCache_->TryGetValue(userId, cached) && cached) {
    onSuccess.Fire(cached->Profile(), cached->Team());
    return;
  }
  GetShortProfile(userId,
                  {{this,
                    [this, userId, onSuccess](Ptr<wire::GetShortProfileResponse> response) {
                      // Stored before the callback fires, so a callback that asks for the same
                      // card again finds it here.
                      profileCache_->Put(userId, response, CACHE_SECONDS);
                      onSuccess.Fire(response->Profile(), response->Team());
                    }}},
                  {});
}

// The plain request: it neither reads nor fills the cache, so the caller gets the server's present
// answer and is told of a failure.
void ShortProfileManager::GetShortProfile(int64_t userId,
                                          Callback<Ptr<wire::GetShortProfileResponse>> onSuccess,
                                          Callback<Failure> onFailure) {
  auto request = New<wire::GetShortProfileRequest>();
  request->SetUserId(userId);
  client->Send<wire::GetShortProfileResponse>(wire::Operation::GET_SHORT_PROFILE, request,
                                              std::move(onSuccess), std::move(onFailure));
}

// Gives the own card the same shape as a fetched one, so the screen needs no separate path for it.
// `team` may be null even for a player in a team.
void ShortProfileManager::BuildOwnCard(const ::Profile& profile, const Ptr<wire::Team>& team,
                                       const CardCallback& onSuccess) {
  const wire::Profile& record = *profile.Thrift();
  auto card = New<wire::ShortProfile>();
  card->SetUsername(record.Username());
  card->SetCountryId(record.CountryId());
  card->SetTimeCreated(record.TimeCreated());
  card->SetPlayerCarLikes(record.PlayerCarLikes());
  // The VIP state is taken from the manager, not from the profile record.
  card->SetVipAvatarFrameActive(vipManager->IsAvatarFrameActive());
  card->SetVipLevel(vipManager->CurrentVipLevel());
  card->SetActivePlayerCarsCount(profile.PlayerCars ? profile.PlayerCars->Count() : 0);
  Ptr<wire::ShortTeam> shortTeam;
  if (IsInTeam(record)) {
    shortTeam = New<wire::ShortTeam>();
    shortTeam->SetId(record.TeamId());
    // If the team could not be fetched, the short team still carries its id, and the name, rating,
    // logo, bonuses and member count stay unset.
    if (team) {
      shortTeam->SetMemberRestriction(team->MemberRestriction());
      shortTeam->SetName(team->Name());
      shortTeam->SetRating(team->Rating());
      shortTeam->SetLogo(team->Logo());
      shortTeam->SetBonuses(team->Bonuses());
      // The count is summed over the event entries: two entries listing 3 and 2 members give 5.
      // Null entries or member lists add nothing, and a team without entries gets 0.
      int32_t members = 0;
      if (team->EventMembers()) {
        for (const auto& info : *team->EventMembers()) {
          if (info && info->Members()) members += static_cast<int32_t>(info->Members()->size());
        }
      }
      shortTeam->SetMembersQty(members);
    }
    card->SetTeamId(record.TeamId());
    // A stored record without a position is a member's: the card must not read as a candidate's.
    card->SetTeamPosition(record.HasTeamPosition() ? record.TeamPosition()
                                                   : wire::TeamPosition::MEMBER);
  }
  // The three clan fields are set together or not at all, since the screen takes a set clan as
  // leave to read the rank as well.
  if (record.HasClan()) {
    card->SetClan(record.Clan());
    card->SetClanPoints(record.ClanPoints());
    card->SetClanRank(record.ClanRank());
  }
  card->SetPlayerCarWinRatios(record.PlayerCarWinRatios());
  card->SetBestLeagueLevelRating(record.BestLeagueLevelRating()
                                     ? record.BestLeagueLevelRating()
                                     : wire::LeagueLevelRating::Initial());
  card->SetBestLevel(record.BestLevel());
  card->SetLicense(record.License());
  card->SetGoogleId(record.GoogleId());
  card->SetFacebookId(record.FacebookId());
  // Without a confirmed e-mail the card has no avatar-service id at all.
  if (std::string gravatar = AvatarLoader::GravatarIdOf(record); !gravatar.empty())
    card->SetGravatarId(gravatar);
  // Copied only when set, so that an absent class stays distinct from a default value.
  if (record.HasHighestUnlockedCarClass()) {
    card->SetHighestUnlockedCarClass(record.HighestUnlockedCarClass());
  }
  // The card is never null on this route; only a server response can lack one.
  onSuccess.Fire(card, shortTeam);
}

void ShortProfileManager::SetProfileVisibility(bool hide, const Ptr<wire::Price>& price,
                                               Callback<> onSuccess) {
  SetProfileVisibility(hide, price, std::move(onSuccess), {});
}

// Does not check that the player can pay; the caller does that first. The answer's content is not
// used, its arrival alone means success.
void ShortProfileManager::SetProfileVisibility(bool hide, const Ptr<wire::Price>& price,
                                               Callback<> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::HideProfileRequest>();
  request->SetPrice(price);
  request->SetHide(hide);
  client->Send<wire::HideProfileResponse>(
      wire::Operation::HIDE_PROFILE, request,
      {{this, [onSuccess](Ptr<wire::HideProfileResponse>) { onSuccess.Fire(); }}},
      std::move(onFailure));
}

// The car id comes before the user id. Both are 64-bit integers, so swapped arguments would still
// compile. The callback receives the like count from the answer.
void ShortProfileManager::LikeOppponentCar(int64_t playerCarId, int64_t userId,
                                           Callback<int32_t> onSuccess,
                                           Callback<Failure> onFailure) {
  auto request = New<wire::LikePlayerCarRequest>();
  request->SetOpponentId(userId);
  request->SetOpponentPlayerCarId(playerCarId);
  client->Send<wire::LikePlayerCarResponse>(
      wire::Operation::LIKE_PLAYER_CAR, request,
      {{this, [onSuccess](Ptr<wire::LikePlayerCarResponse> r) { onSuccess.Fire(r->LikeCount()); }}},
      std::move(onFailure));
}

void ShortProfileManager::ShowProfileScreen(int64_t userId, Callback<> onDone) {
  ShowProfileScreen(userId, TopPanelType::Normal, std::move(onDone));
}

void ShortProfileManager::ShowProfileScreen(int64_t userId, TopPanelType panelType,
                                            Callback<> onDone) {
  GetShortProfile(userId, {{this, [this, userId, panelType, onDone](Ptr<wire::ShortProfile> card,
                                                                    Ptr<wire::ShortTeam> team) {
                              if (!card) {
                                onDone.Fire();
                                return;
                              }
                              // A shown card's closing does not call back.
                              if (!uiManager) return;
                              // Init may run before or after the screen's start; the screen copes
                              // with either order.
                              if (auto* screen = uiManager->Open<ShortProfileScreen>())
                                screen->Init(userId, panelType, std::move(card), std::move(team));
                            }}});
}
