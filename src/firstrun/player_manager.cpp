/*
 * Keeps the player's data in step with the server and sends the player's account changes to it. A
 * sync sends the versions of what the client holds, and OnSynced applies the answer, saves it,
 * loads missing team details and then lets the caller go on. The same sync starts by itself on
 * resume or lost synchronization, spaced by lastSyncDateTime_, which a successful answer moves
 * forward. Social id and clan changes go through UpdateProfile, and the profile in settings takes
 * the new value once the server has accepted it. Sync and the Connect calls need an active profile
 * and throw without one.
 */
#include "firstrun/player_manager.h"

#include <ctime>

#include "core/application_event_dispatcher.h"
#include "core/future.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/time/device_clock.h"
#include "firstrun/login_manager.h"
#include "firstrun/sign_in_screens.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/password.h"
#include "net/sign_in_helpers.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "teams/teams_manager.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/Achievement.h"
#include "wire/AchievementConfig.h"
#include "wire/AppliedPatches.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/Cars.h"
#include "wire/ClientAcknowledgementRequest.h"
#include "wire/ClientAcknowledgementResponse.h"
#include "wire/ClientAction.h"
#include "wire/Config.h"
#include "wire/Coupon.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/CustomizationAsset.h"
#include "wire/DriftConfig.h"
#include "wire/EmojiPackType.h"
#include "wire/EventTicket.h"
#include "wire/EventType.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/GameCenterIdentityVerification.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodsInAppInfo.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/InvestOfferInfo.h"
#include "wire/Language.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/LocalizationConfig.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/MarketItem.h"
#include "wire/OpenCratesInfo.h"
#include "wire/Operation.h"
#include "wire/PasswordRecoveryRequest.h"
#include "wire/PasswordRecoveryResponse.h"
#include "wire/PatchedConfig.h"
#include "wire/PlayerCars.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/QuestProgress.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RealPrizeInfo.h"
#include "wire/ResponseError.h"
#include "wire/SocialNetwork.h"
#include "wire/SocializeRequest.h"
#include "wire/SocializeResponse.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialOffer.h"
#include "wire/Subscription.h"
#include "wire/SyncMLRequest.h"
#include "wire/SyncMLResponse.h"
#include "wire/SyncRequest.h"
#include "wire/SyncResponse.h"
#include "wire/Team.h"
#include "wire/TeamPosition.h"
#include "wire/ThirdPartyDetails.h"
#include "wire/Ticker.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpdateProfileRequest.h"
#include "wire/UpdateProfileResponse.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/Vip.h"
#include "wire/VipConfig.h"
#include "wire/WinRatio.h"
#include "wire/network_common_constants.h"

REFLECT(PlayerManager, Object);
SERVICE(PlayerManager)

namespace {
// A moment as "yyyy-MM-dd HH:mm:ss" UTC; the start of the clock reads as its year 1970.
std::string UtcText(std::chrono::system_clock::time_point t) {
  // Fractions of a second are dropped here, so two moments within the same second give the same
  // text.
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  // The format yields 19 characters plus the terminator for a four-digit year, so 32 bytes leave
  // room to spare. A count of 0 gives "1970-01-01 00:00:00".
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// Now on the game's clock, which `--date` and the tests set and which runs virtually headless.
std::chrono::system_clock::time_point GameNow() {
  // The millisecond count is taken as time since the start of system_clock, so 90000 reads in
  // UtcText as 1970-01-01 00:01:30.
  return std::chrono::system_clock::time_point{std::chrono::milliseconds{DeviceUtcMs()}};
}
}  // namespace

PlayerManager::PlayerManager() = default;
PlayerManager::~PlayerManager() = default;

// Both events lead to the same throttled sync. Dispose has to remove exactly these two
// subscriptions, so a handler added here needs its counterpart there.
void PlayerManager::PostConstruct() {
  eventDispatcher->OnResume += {this, &PlayerManager::SyncSilently};
  eventDispatcher->OnSynchronizationLost += {this, &PlayerManager::SyncSilently};
}

void PlayerManager::Dispose() {
  eventDispatcher->OnResume -= {this, &PlayerManager::SyncSilently};
  eventDispatcher->OnSynchronizationLost -= {this, &PlayerManager::SyncSilently};
}

// Describes what the client already holds, so that the server can tell which parts are out of
// date. The profile, its PlayerCars, the cars, the config and the achievement config must be
// loaded, as they are read without a check; the purchase products, the goods config and the
// fortune wheel may be missing.
Ptr<wire::SyncRequest> PlayerManager::BuildSyncRequest() const {
  auto profile = settings->Profile();
  if (!profile) throw std::runtime_error("Sync needs an active profile");
  auto r = New<wire::SyncRequest>();
  r->SetCarVersion(settings->Cars()->Version);
  r->SetConfigVersion(settings->Config()->Version());
  r->SetPricelistVersion(settings->PriceListVersion);
  // A part that is not held is reported as version 0. With no PurchaseProducts the request carries
  // 0, while a held set of version 12 is sent as 12.
  r->SetPurchaseProductVersion(profile->PurchaseProducts ? profile->PurchaseProducts->Version()
                                                         : 0);
  r->SetAchievementConfigVersion(settings->AchievementConfig()->Version());
  r->SetVipConfigLastModified(settings->VipConfigLastModified());
  r->SetLocalizationVersion(settings->LocalizationVersion());
  r->SetDriftConfigVersion(settings->DriftConfigVersion());
  r->SetGoodsInAppInfoVersion(profile->GoodsSkuConfig ? profile->GoodsSkuConfig->Version() : 0);
  auto wheel = settings->Config()->FortuneWheelConfig();
  r->SetFortuneWheelConfigVersion(wheel ? wheel->Version() : 0);
  r->SetPlayerCarVersion(profile->PlayerCars->Version());
  r->SetProfileVersion(profile->Version());
  r->SetRacePassId(settings->RacePassConfigSeasonId());
  r->SetRacePassVersion(settings->RacePassConfigVersion());
  return r;
}

// A missing profile shows as an exception from this call, thrown before anything is sent, and not
// through onFailure. onFailure is for requests that were sent and failed; in that case OnSynced
// does not run and lastSyncDateTime_ stays as it was.
void PlayerManager::Sync(Callback<> onSuccess, Callback<Failure> onFailure) {
  auto request = BuildSyncRequest();
  // Read before sending, because OnSynced applies the answer to settings first and could no longer
  // tell what the profile held before it.
  bool predicted = settings->Profile()->DsWillUserPurchase();
  client->Send<wire::SyncResponse>(
      wire::Operation::SYNC, request,
      {{Keep{this},
        [this, predicted, onSuccess](Ptr<wire::SyncResponse> response) {
          OnSynced(response, predicted, onSuccess);
        }}},
      Callback<Failure>{{Keep{this}, [onFailure](Failure f) { onFailure.Fire(f); }}});
}

// Applies one sync answer. onSuccess fires once on every path: at once when no team has to be
// loaded, otherwise from the team request's success or failure callback.
void PlayerManager::OnSynced(const Ptr<wire::SyncResponse>& r, bool predictedPurchase,
                             const Callback<>& onSuccess) {
  // Everything below reads settings in its updated state, so this has to come first.
  settings->Update(r);
  // Saves are written when the answer brought at least one of these parts. An answer that carries
  // none of them causes no write.
  if (r->HasCars() || r->HasConfig() || r->HasProfile() || r->HasPricelist() || r->HasVipConfig() ||
      r->HasPlayerCars() || r->HasPurchaseProducts())
    settings->Persist();
  // Set on any successful sync, also one the player asked for, so a silent sync is not due again
  // for the next minute.
  lastSyncDateTime_ = GameNow();
  if (r->HasFortuneWheelConfig())
    settings->Config()->SetFortuneWheelConfig(r->FortuneWheelConfig());
  // The server can ask for a receipt. SyncConfirmation sends its own request and does not come
  // back through OnSynced, so one confirmation cannot trigger another.
  if (r->RequestConfirmation()) SyncConfirmation();
  // Logs the change from not predicted to predicted, not the state itself. With false before the
  // sync and true in the answer the event is logged; with true on both sides it is not. An answer
  // without a profile, or one whose profile leaves the field unset, logs nothing.
  if (r->Profile() && r->Profile()->HasDsWillUserPurchase() && r->Profile()->DsWillUserPurchase() &&
      !predictedPurchase) {
    DependencyInjector::Resolve<AnalyticsManager>()->LogEvent("PayingPlayer",
                                                              nlohmann::json::object());
  }
  // The player's team is loaded when its logo or name is missing, before the caller goes on. A
  // team that cannot be loaded (gone, or the link failing) must not hold the caller up: it goes
  // on without it, and the error handler reports the failure.
  const Ptr<::Profile>& profile = settings->Profile();
  // Raised before GetTeam is called, so even if that request answered at once, the check after
  // this block would not fire onSuccess a second time.
  bool waitForTeam = false;
  if (profile && profile->Thrift() && IsInTeam(*profile->Thrift())) {
    Ptr<TeamsManager> teams = DependencyInjector::Resolve<TeamsManager>();
    // The logo and the name are checked separately because either may be missing alone. With both
    // present no request is made and the caller goes on immediately.
    if (!teams->HaveLoadedTeamLogo(profile->TeamId()) || profile->Session->TeamName().empty()) {
      waitForTeam = true;
      teams->GetTeam(profile->TeamId(),
                     {{this,
                       [this, onSuccess](Ptr<wire::Team>) {
                         // The profile is read again, since it may have changed while the team was
                         // on its way. The chat is refreshed before the caller goes on.
                         if (const auto& p = settings->Profile(); p && p->TeamChat)
                           p->TeamChat->TryRefreshChat(*DependencyInjector::Resolve<TeamsManager>(),
                                                       {});
                         onSuccess.Fire();
                       }}},
                     TeamsManager::FailureHandler{{this, [onSuccess](Failure) {
                                                     onSuccess.Fire();
                                                     return false;
                                                   }}});
    }
  }
  if (!waitForTeam) onSuccess.Fire();
  // The sync itself has succeeded, whether or not a team load is still out.
  eventDispatcher->FireOnSyncSuccess();
}

// Runs a sync nobody asked for, so it gives way to anything that could be disturbed. The profile
// check also keeps Sync from throwing out of an event handler.
void PlayerManager::SyncSilently() {
  if (!settings->Profile() || LoginManager::IsAuthProcessing || eventDispatcher->OnPauseDisabled)
    return;
  // No sync starts in the scene named "First" or during a race. The skipped sync is not
  // remembered; the next resume or lost synchronization checks again.
  if (SceneExtensions::CurrentSceneName() == "First" || SceneExtensions::IsRaceScene()) return;
  auto now = GameNow();
  // The gap must be longer than 60 seconds. A last sync at 12:00:00 makes 12:01:00 exactly too
  // early and 12:01:01 due. A failed sync leaves the last time unchanged, so the next event may
  // try again without waiting another minute.
  bool due = now - lastSyncDateTime_ > std::chrono::seconds(60);
  Log::InfoFormat("Now = {0}, Last = {1}, ShouldSync = {2}", UtcText(now),
                  UtcText(lastSyncDateTime_), due ? "True" : "False");
  if (!due) return;
  // A silent sync must not leave an overlay that something else showed meanwhile, unless a
  // scene load is waiting behind it.
  auto hideLoading = [] {
    // The UI is looked up when the sync ends, not when it starts, so the checks below see the
    // screens as they are then. Success and failure both end here.
    auto ui = DependencyInjector::Resolve<UIManager>();
    if (!ui->IsInitialized() || ui->WaitingForSceneLoad()) return;
    if (Loading* loading = ui->GetLoading(); loading && loading->Shown()) loading->Hide();
  };
  Sync({{Keep{this}, hideLoading}}, {{Keep{this}, [hideLoading](Failure) { hideLoading(); }}});
}

// Sends a SYNC request that holds the confirmation flag alone, without the versions that
// BuildSyncRequest fills in. The answer is only logged: it is not applied to settings, and a
// failure does not affect the sync being confirmed.
void PlayerManager::SyncConfirmation() {
  auto request = New<wire::SyncRequest>();
  request->SetSynchronizationConfirmation(true);
  client->Send<wire::SyncResponse>(
      wire::Operation::SYNC, request,
      {{Keep{this}, [](Ptr<wire::SyncResponse>) { Log::ReleaseInfo("Success"); }}},
      Callback<Failure>{{Keep{this}, [](Failure f) {
                           // A Failure is an exception pointer, so its message can be read only by
                           // rethrowing it and catching it here.
                           try {
                             std::rethrow_exception(f);
                           } catch (const std::exception& e) {
                             Log::ReleaseInfo(std::string("Error: ") + e.what());
                           }
                         }}});
}

// Asks the server to send a recovery mail in the player's chosen language. onSuccess receives
// whether a mail was sent, so it also fires with false when the server answered without sending
// one. A failed request does not fire it.
void PlayerManager::PasswordRecovery(const std::string& usernameOrEmail, Callback<bool> onSuccess) {
  // The transport state is reset before the request and again after either outcome, so the
  // requests that follow do not build on state from this exchange.
  InvalidateActiveSession();
  auto request = New<wire::PasswordRecoveryRequest>();
  request->SetUsernameOrEmail(usernameOrEmail);
  // The option is cast by number, so the values of the language option and of wire::Language have
  // to stay aligned.
  request->SetLanguage(static_cast<wire::Language>(Options::GetLanguage()));
  client->Send<wire::PasswordRecoveryResponse>(
      wire::Operation::PASSWORD_RECOVERY, request,
      {{Keep{this},
        [this, onSuccess](Ptr<wire::PasswordRecoveryResponse> r) {
          // The reset comes before the callback, so a request the caller sends from onSuccess
          // already starts from the reset state.
          InvalidateActiveSession();
          onSuccess.Fire(r && r->EmailSent());
        }}},
      Callback<Failure>{{Keep{this}, [this](Failure) { InvalidateActiveSession(); }}});
}

// Sends hashes, never the typed text. A null oldPassword leaves the old hash out of the request
// altogether, which differs from passing an empty string, whose hash would be sent.
void PlayerManager::ChangePassword(const std::string& newPassword, const std::string* oldPassword,
                                   Callback<> onSuccess) {
  auto request = New<wire::UpdateProfileRequest>();
  std::string newHash = Password::HashPassword(newPassword);
  request->SetNewPasswordHash(wire::Bytes(newHash.begin(), newHash.end()));
  if (oldPassword) {
    std::string oldHash = Password::HashPassword(*oldPassword);
    request->SetOldPasswordHash(wire::Bytes(oldHash.begin(), oldHash.end()));
  }
  client->Send<wire::UpdateProfileResponse>(
      wire::Operation::UPDATE_PROFILE, request,
      {{Keep{this},
        [this, newHash, onSuccess](Ptr<wire::UpdateProfileResponse>) {
          // onSuccess depends on the hash being stored as well: if no profile is active by the
          // time the answer arrives, it does not fire.
          if (StorePasswordHash(newHash)) onSuccess.Fire();
        }}},
      Client::FailureHandler{{Keep{this}, [this, newHash](Failure f) {
                                // The server took the new password though its answer was
                                // lost: without its hash the next start signs in with the old
                                // one and is refused. Where nothing tells whether it did, the
                                // new one is kept too: the saves' previous copy keeps the old,
                                // which the login tries when the new one is refused. The
                                // player is still told what happened.
                                try {
                                  // Rethrowing is how the kind of failure is told apart.
                                  // AnswerLost stores the new hash; any other failure, such as a
                                  // refusal by the server, leaves the stored one untouched.
                                  std::rethrow_exception(f);
                                } catch (const AnswerLost&) {
                                  StorePasswordHash(newHash);
                                } catch (...) {
                                }
                                return false;
                              }}});
}

// Makes the new password the one used for later logins and saves it. Returns false, with nothing
// changed, when no profile is active.
bool PlayerManager::StorePasswordHash(const std::string& newHash) {
  auto profile = settings->Profile();
  if (!profile) return false;
  // The stored value is not the hash that was sent: it is hashed again together with the profile
  // id. Callers must therefore pass the result of Password::HashPassword, not the password or an
  // already rehashed value.
  profile->SetPasswordHash(Password::RehashPassword(newHash, profile->Id()));
  profile->Thrift()->SetPasswordSet(true);
  settings->UpdateProfilesBackup();
  settings->Persist();
  return true;
}

void PlayerManager::InvalidateActiveSession() {
  client->ResetTransportState();
}

// Finds the price that serves as reward for following the game on a network. A network without a
// reward gives null, so callers have to check the result.
Ptr<wire::Price> PlayerManager::GetSocialNetworkLikeReward(wire::SocialNetwork network) {
  namespace C = wire::network_commonConstants;
  int32_t id = 0;
  switch (network) {
    case wire::SocialNetwork::FACEBOOK:
      id = C::FACEBOOK_LIKE_PRICE_ID;
      break;
    case wire::SocialNetwork::TWITTER:
      id = C::TWITTER_FOLLOW_PRICE_ID;
      break;
    case wire::SocialNetwork::YOUTUBE:
      id = C::YOUTUBE_SUBSCRIBE_PRICE_ID;
      break;
    case wire::SocialNetwork::SV_COMMUNITY:
      id = C::SV_COMMUNITY_JOIN_PRICE_ID;
      break;
    case wire::SocialNetwork::INSTAGRAM:
      id = C::INSTAGRAM_FOLLOW_PRICE_ID;
      break;
    case wire::SocialNetwork::DISCORD:
      id = C::DISCORD_JOIN_PRICE_ID;
      break;
    case wire::SocialNetwork::REDDIT:
      id = C::REDDIT_JOIN_PRICE_ID;
      break;
    default:
      return nullptr;
  }
  // The amount comes from the price list in settings, so only the id is fixed here.
  return settings->GetPrice(id);
}

void PlayerManager::SuppressTickers(const Ptr<List<Ptr<wire::Ticker>>>& tickers,
                                    Callback<> onSuccess) {
  auto request = New<wire::ClientAcknowledgementRequest>();
  request->SetSuppressTickers(tickers);
  client->Send<wire::ClientAcknowledgementResponse>(
      wire::Operation::CLIENT_ACKNOWLEDGEMENT, request,
      {{this, [onSuccess](Ptr<wire::ClientAcknowledgementResponse>) { onSuccess.Fire(); }}},
      Callback<Failure>{});
}

void PlayerManager::SavePageLike(wire::SocialNetwork network, Callback<> onSuccess) {
  auto request = New<wire::SocializeRequest>();
  request->SetSocialNetwork(network);
  // Without a reward the price field stays unset and the like is still reported.
  if (auto reward = GetSocialNetworkLikeReward(network)) request->SetSocializePrice(reward);
  client->Send<wire::SocializeResponse>(
      wire::Operation::SOCIALIZE, request,
      {{this, [onSuccess](Ptr<wire::SocializeResponse>) { onSuccess.Fire(); }}},
      Callback<Failure>{});
}

// ---- the account's social ids, clan and details ----

void PlayerManager::UpdateProfile(Ptr<wire::UpdateProfileRequest> request, Callback<> onSuccess,
                                  Callback<Failure> onFailure) {
  // An update without an email, or with an empty one, needs no check and is sent straight away.
  // The social id and clan changes below take this path.
  if (!request->HasEmail() || request->Email().empty())
    return SendUpdateProfile(std::move(request), std::move(onSuccess), std::move(onFailure));
  std::string email = request->Email();
  // The address is captured by copy because the check may run after this call has returned. The
  // outcome comes back through eventDispatcher, so the request is sent later than the call.
  Future<bool> valid([email] { return EmailValidator::ValidateEmail(email); });
  valid.Then(*eventDispatcher, {{Keep{this}, [this, request, onSuccess, onFailure](bool ok) {
                                   if (ok) return SendUpdateProfile(request, onSuccess, onFailure);
                                   // A bad address is reported with a server error code, so
                                   // callers can treat it like a refusal from the server although
                                   // nothing was sent.
                                   onFailure.Fire(std::make_exception_ptr(ClientServerException(
                                       wire::ResponseError::UPDATE_PROFILE_EMAIL_INVALID)));
                                 }}});
}

// Sends without looking at the email. The answer's content is ignored, so a caller that changes a
// field must also write it to the local profile in onSuccess.
void PlayerManager::SendUpdateProfile(Ptr<wire::UpdateProfileRequest> request, Callback<> onSuccess,
                                      Callback<Failure> onFailure) {
  client->Send<wire::UpdateProfileResponse>(
      wire::Operation::UPDATE_PROFILE, std::move(request),
      {{Keep{this}, [onSuccess](Ptr<wire::UpdateProfileResponse>) { onSuccess.Fire(); }}},
      Callback<Failure>{{Keep{this}, [onFailure](Failure f) { onFailure.Fire(f); }}});
}

// Sorts a refused binding into three outcomes: `otherwise` for any error but `inUse`, `keep` when
// the id is taken but no alert can be shown, and otherwise the player's choice between the two
// profiles. Without a UI the current profile thus stays, and no switch happens unasked.
void PlayerManager::OnBindFailure(const Failure& failure, wire::ResponseError inUse,
                                  const char* network, Callback<> loadLinked, Callback<> keep,
                                  Callback<> otherwise) {
  if (!IsServerError(failure, inUse)) return otherwise.Fire();
  Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr;
  if (!alert) return keep.Fire();
  alert->Confirm(Localize("labelSocialIdInUseChoice", network, Localize("labelEditSwitchProfile")),
                 "buttonLoadLinkedProfile", std::move(loadLinked), "buttonKeepCurrentProfile",
                 std::move(keep));
}

// Signs in at the provider first and then binds the id it returned. onFailure covers a failed
// sign-in, a refused update and the player's choice to keep the current profile.
void PlayerManager::ConnectFacebook(Callback<std::string> onSuccess, Callback<> onFailure) {
  if (!settings->Profile()) throw std::runtime_error("Binding an id needs an active profile");
  facebookClient->Login(
      {{Keep{this},
        [this, onSuccess, onFailure](std::string, std::string facebookId) {
          auto request = New<wire::UpdateProfileRequest>();
          request->SetFacebookId(facebookId);
          UpdateProfile(request,
                        {{Keep{this},
                          [this, facebookId, onSuccess] {
                            // The profile is fetched again because the answer comes later; the id
                            // is written only after the server has accepted it.
                            if (auto p = settings->Profile()) p->SetFacebookId(facebookId);
                            onSuccess.Fire(facebookId);
                          }}},
                        {{Keep{this}, [this, onFailure](Failure f) {
                            Callback<> load{{Keep{this}, [this] {
                                               account->LoginToSocial(&LoginManager::LoginFacebook);
                                             }}};
                            OnBindFailure(f, wire::ResponseError::UPDATE_PROFILE_FACEBOOK_ID_IN_USE,
                                          "Facebook", load, onFailure, onFailure);
                          }}});
        }}},
      onFailure);
}

// Has a single callback, in which an empty string means that nothing was bound: the picker was
// cancelled, or the player kept the current profile. An id that is already bound is returned at
// once, without opening the picker.
void PlayerManager::ConnectGoogle(Callback<std::string> onSuccess) {
  auto profile = settings->Profile();
  if (!profile) throw std::runtime_error("Binding an id needs an active profile");
  if (!profile->GoogleId().empty()) return onSuccess.Fire(profile->GoogleId());
  AccountPicked picked{
      {Keep{this}, [this, onSuccess](bool okPressed, std::string googleId, std::string) {
         if (!okPressed) return onSuccess.Fire(std::string());
         auto request = New<wire::UpdateProfileRequest>();
         request->SetGoogleId(googleId);
         UpdateProfile(
             request,
             {{Keep{this},
               [this, googleId, onSuccess] {
                 if (auto p = settings->Profile()) p->SetGoogleId(googleId);
                 onSuccess.Fire(googleId);
               }}},
             {{Keep{this}, [this, onSuccess](Failure f) {
                 Callback<> load{
                     {Keep{this}, [this] { account->Login(&LoginManager::LoginGoogle); }}};
                 Callback<> keep{{Keep{this}, [onSuccess] { onSuccess.Fire(std::string()); }}};
                 OnBindFailure(f, wire::ResponseError::UPDATE_PROFILE_GOOGLE_ID_IN_USE, "Google",
                               load, keep, nullptr);
               }}});
       }}};
  googlePlusLoginHelper->LaunchAccountPicker(false, picked, {});
}

// Follows ConnectGoogle's convention: an id already bound is returned as it is, and an empty
// string means that none was bound.
void PlayerManager::ConnectAppleId(Callback<std::string> onSuccess) {
  auto profile = settings->Profile();
  if (!profile) throw std::runtime_error("Binding an id needs an active profile");
  if (!profile->AppleId().empty()) return onSuccess.Fire(profile->AppleId());
  // TODO(AppleSignIn): sign in, send its user id as `appleId` (on success the profile takes it;
  // UPDATE_PROFILE_APPLE_ID_IN_USE offers LoginAppleId through the same choice). No platform
  // here offers the sign-in, so it reports failure: nothing is bound.
  onSuccess.Fire(std::string());
}

void PlayerManager::DisconnectFacebook(Callback<> onSuccess) {
  auto request = New<wire::UpdateProfileRequest>();
  // The empty string is set explicitly so that the field travels in the request and clears the id;
  // an unset field would ask for no change. Locally the id becomes absent instead of empty.
  request->SetFacebookId("");
  UpdateProfile(request,
                {{Keep{this},
                  [this, onSuccess] {
                    if (auto p = settings->Profile()) p->SetFacebookId(std::nullopt);
                    onSuccess.Fire();
                  }}},
                nullptr);
  // The provider's logout follows the sending directly and does not wait for the server's answer.
  LogoutFromFacebook();
}

void PlayerManager::DisconnectGoogle(Callback<> onSuccess) {
  auto request = New<wire::UpdateProfileRequest>();
  request->SetGoogleId("");
  UpdateProfile(request,
                {{Keep{this},
                  [this, onSuccess] {
                    if (auto p = settings->Profile()) p->SetGoogleId(std::nullopt);
                    onSuccess.Fire();
                  }}},
                nullptr);
  // As with Facebook, the sign-out here runs without waiting for the answer, while the profile's
  // id is cleared only in the success callback.
  googlePlusLoginHelper->SignOut();
}

void PlayerManager::DisconnectAppleId(Callback<> onSuccess) {
  auto request = New<wire::UpdateProfileRequest>();
  request->SetAppleId("");
  UpdateProfile(request,
                {{Keep{this},
                  [this, onSuccess] {
                    if (auto p = settings->Profile()) p->SetAppleId(std::nullopt);
                    onSuccess.Fire();
                  }}},
                nullptr);
}

void PlayerManager::LogoutFromFacebook() {
  facebookClient->Logout();
}

// The local profile takes the clan only once the server has accepted it, so after a failure it
// still shows the previous one.
void PlayerManager::SetClan(int32_t clan, Callback<> onSuccess) {
  auto request = New<wire::UpdateProfileRequest>();
  request->SetClan(clan);
  UpdateProfile(request,
                {{Keep{this},
                  [this, clan, onSuccess] {
                    if (auto p = settings->Profile()) p->SetClan(clan);
                    onSuccess.Fire();
                  }}},
                nullptr);
}

// Sends the id of the held discount set and replaces that set with the one in the answer. The
// config is read again at that point, since it may have been exchanged in the meantime. A failed
// request leaves the held set in place.
void PlayerManager::GetMlCarDiscounts() {
  auto request = New<wire::SyncMLRequest>();
  const auto& held = settings->Config()->MLCars;
  // Without a held set the server is asked for the id "0", which it answers with a new set.
  request->SetMlOfferId(held ? held->Id() : std::string("0"));
  client->Send<wire::SyncMLResponse>(
      wire::Operation::SYNC_ML_OFFERS, request,
      {{Keep{this},
        [this](Ptr<wire::SyncMLResponse> r) { settings->Config()->MLCars = r->MlCarDiscounts(); }}},
      Callback<Failure>(nullptr));
}
