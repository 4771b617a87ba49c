/*
 * Runs four dialogs: a typed confirmation that deletes the account, a prompt that leads to the
 * system settings, a choice between two player ids, and an interview screen limited to certain
 * countries. Deletion has the longest path: Accept checks the typed word and sends the request,
 * then OnDeleted removes the local profile and either loads the welcome scene or logs in a
 * remaining profile. The other dialogs mostly record an answer and close, handing a callback to
 * CloseScreen or reporting through OnClosed.
 */
#include "firstrun/privacy_screens.h"

#include <set>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/deleted_profile_events.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/welcome_screen.h"
#include "net/client.h"
#include "net/sign_in_helpers.h"
#include "platform/deployment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/subscriptions_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/DeleteUserRequest.h"
#include "wire/DeleteUserResponse.h"
#include "wire/Platform.h"
#include "wire/SubscriptionV2.h"

REFLECT(DeletedProfileEvents, Object);
SERVICE(DeletedProfileEvents)
REFLECT(DeleteDataConfirmScreen, ScreenController, FIELD(confirmInput), FIELD(incorrectInputHint),
        FIELD(acceptButton), FIELD(declineButton), FIELD(confirmText), FIELD(subscriptionWarning),
        METHOD(Accept), METHOD(Decline));
REFLECT(CustomIDFAPopupScreen, ScreenController, FIELD(okButton), FIELD(privacyButton),
        METHOD(OnOkPressed), METHOD(OpenPrivacyPolicy));
REFLECT(IosPopupGCController, ScreenController, FIELD(stayLabel), FIELD(loginLabel),
        FIELD(descriptionLabel), FIELD(stayButton), FIELD(loginButton), METHOD(Stay),
        METHOD(Login));
REFLECT(CustomerInterviewScreen, ScreenController, FIELD(closeButton), METHOD(Close));

namespace {

// An unset reference is skipped, so a layout without this label does not stop the rest of the
// screen from being filled in.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// --- DeleteDataConfirmScreen ---

void DeleteDataConfirmScreen::OnShow() {
  SetActive(incorrectInputHint, false);
  // The word shown here comes from the same key that Accept compares with, so the prompt and the
  // check follow the same language.
  SetText(confirmText,
          Format(Localize("labelPrivacyCaptureText"), Localize("labelPrivacyCapture")));
  Ptr<wire::SubscriptionV2> subscription =
      subscriptionsManager->GetActiveInvestmentSubscriptionV2();
  subscriptionWarning->GameObject()->SetActive(subscription != nullptr);
  if (subscription) {
    // Only ANDROID selects the Google Play label; a subscription from any other platform is
    // described with Apple's store.
    std::string store =
        Localize(subscription->Platform() == wire::Platform::ANDROID ? "labelStoreGooglePlay"
                                                                     : "labelStoreApple");
    subscriptionWarning->SetText(Format(Localize("labelPrivacyWarning2"), store, store));
  }
}

void DeleteDataConfirmScreen::Accept() {
  const Ptr<::Profile>& profile = settings->Profile();
  // sent_ blocks a second request while one is under way. The failure callback clears it so that
  // the player can try again; success leaves it set.
  if (sent_ || !profile) return;
  // Id and name are copied now because OnDeleted needs them after the server has answered: the id
  // to remove the profile, the name for a message built when that profile is already gone from the
  // settings.
  deletedId_ = profile->Id();
  deletedName_ = profile->Username();
  auto* field = confirmInput->GetComponent<UiInputField>();
  // The word of the current language, exactly as it is written there.
  if (!field || field->Text() != Localize("labelPrivacyCapture")) {
    SetActive(incorrectInputHint, true);
    return;
  }
  SetActive(incorrectInputHint, false);
  sent_ = true;
  // A failed request keeps the profile; the client's error handling tells the player.
  client->Send<wire::DeleteUserResponse>(
      wire::Operation::USER_DELETE, New<wire::DeleteUserRequest>(),
      Callback<Ptr<wire::DeleteUserResponse>>{
          {this, [this](Ptr<wire::DeleteUserResponse>) { OnDeleted(); }}},
      Callback<Failure>{{this, [this](Failure) { sent_ = false; }}});
}

namespace {

// The deleted account's session ends here, and so does the social network's sign-in.
void EndSession(PlayerManager& players) {
  players.InvalidateActiveSession();
  if (Ptr<FacebookClient> facebook = DependencyInjector::Resolve<FacebookClient>()) {
    facebook->Logout();
  }
}

}  // namespace

void DeleteDataConfirmScreen::OnDeleted() {
  // Removal goes by the id remembered in Accept, not by whichever profile is active now, so the
  // confirmed account is the one removed.
  settings->RemoveProfile(deletedId_);
  settings->UpdateProfilesBackup();
  // The callbacks below capture these pointers instead of the screen, so they do not depend on the
  // screen's members when they run later.
  Ptr<UIManager> ui = uiManager.ptr();
  Ptr<PlayerManager> players = playerService.ptr();
  Ptr<LoginManager> login = loginManager.ptr();
  std::vector<Ptr<::Profile>> left = settings->Profiles();
  if (left.empty()) {
    settings->ClearProfiles();
    settings->Persist();
    settings->UpdateProfilesBackup();
    Callback<> shown{{Keep{ui}, [ui, players] {
                        EndSession(*players);
                        ui->LoadScene<WelcomeScreen>(SceneName::Garage);
                      }}};
    // Without a loading screen the same callback fires at once, so the change to the welcome scene
    // happens either way.
    if (Loading* loading = ui->GetLoading()) return loading->ShowLoadingTips(shown);
    return shown.Fire();
  }
  // The last profile in the list becomes active: with A, B and C left, that is C. This has to come
  // before the text is built, since the message reads the new player's name from the active
  // profile.
  settings->SetProfile(left.back());
  settings->Persist();
  settings->UpdateProfilesBackup();
  std::string text =
      Format(Localize("labelDataDeleted"), deletedName_, settings->Profile()->Username());
  // The steps are chained: closing the alert fires afterAlert, which shows the loading tips and
  // hands them relogin. If the alert or the loading screen is missing, that stage is skipped and
  // the next one fires directly.
  Callback<> relogin{{Keep{ui}, [players, login] {
                        // The old session has to end before the login, or the next profile's login
                        // could start with the deleted account's session still in place.
                        EndSession(*players);
                        DependencyInjector::Resolve<DeletedProfileEvents>()->ForgetEvents();
                        login->LoginActiveProfile();
                      }}};
  Callback<> afterAlert{{Keep{ui}, [ui, relogin] {
                           if (Loading* loading = ui->GetLoading()) {
                             return loading->ShowLoadingTips(relogin);
                           }
                           relogin.Fire();
                         }}};
  Alert* alert = ui->GetAlert();
  if (!alert) return afterAlert.Fire();
  alert->Message(text, "buttonLabelOk", false);
  alert->OnClosed += {Keep{ui}, [afterAlert] { afterAlert.Fire(); }};
}

void DeleteDataConfirmScreen::Decline() {
  CloseScreen();
}

// --- CustomIDFAPopupScreen ---

void CustomIDFAPopupScreen::Init(const std::string& source) {
  Ptr<DataScienceAnalytics> tracker = analytics.ptr();
  // The answer is reported on closing, so leaving in any way other than OK counts as dismissed.
  // The source is copied into the handler because it is needed after Init returns.
  OnClosed += {Keep{tracker}, [this, tracker, source] {
                 tracker->TrackIDFAPopupAnswer(hasAgreed_ ? "agreed" : "dismissed", source);
               }};
}

void CustomIDFAPopupScreen::OnOkPressed() {
  // Set before CloseScreen because the OnClosed handler reads it; in the reverse order an agreeing
  // player could be reported as dismissed.
  hasAgreed_ = true;
  CloseScreen();
  NativeBindings::OpenSettings();
}

void CustomIDFAPopupScreen::OpenPrivacyPolicy() {
  const auto& deployment = platform::CurrentDeployment();
  OpenPublisherPage(deployment ? deployment->privacyUrl : std::string());
}

// --- IosPopupGCController ---

void IosPopupGCController::Init(const std::string& currentPlayerId,
                                const std::string& currentLicense, const std::string& otherPlayerId,
                                Callback<> onLogin, Callback<> onStay) {
  onLogin_ = std::move(onLogin);
  onStay_ = std::move(onStay);
  SetText(stayLabel, Format(Localize("buttonPlayAs1"), currentPlayerId));
  SetText(loginLabel, Format(Localize("buttonLoad1"), otherPlayerId));
  SetText(descriptionLabel,
          Format(Localize("labelGCChangeOrLoad"), currentPlayerId, currentLicense, otherPlayerId));
}

void IosPopupGCController::Stay() {
  // The exchange empties the member while passing the callback on, so a second press hands over an
  // empty callback and the choice is not repeated.
  CloseScreen(std::exchange(onStay_, {}));
}

void IosPopupGCController::Login() {
  CloseScreen(std::exchange(onLogin_, {}));
}

void IosPopupGCController::OnBackPressed() {
  // Back chooses neither id: both callbacks are dropped before closing, so neither onStay nor
  // onLogin is run.
  onStay_ = {};
  onLogin_ = {};
  CloseScreen();
}

// --- CustomerInterviewScreen ---

bool CustomerInterviewScreen::ShouldShow(const ::Profile& profile) {
  Log::Info(Format("CountryId = {0}", profile.CountryId()));
  // Built once, on the first call. A profile with country id 40 is shown the screen, one with 41
  // is not.
  static const std::set<int32_t> countries{40, 235, 236, 237};
  return countries.contains(profile.CountryId());
}

void CustomerInterviewScreen::Open() {
  CloseScreen();
}

void CustomerInterviewScreen::Close() {
  CloseScreen(OnCloseCallback);
}

void CustomerInterviewScreen::OnBackPressed() {
  // Back takes the same path as the close button, so OnCloseCallback is handed on here too.
  Close();
}
