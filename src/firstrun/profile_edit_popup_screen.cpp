/*
 * Builds one form out of up to three input rows, checks the typed text locally and passes accepted
 * values to playerManager. Init stores the mode, OnStart lays out the rows from it, and
 * OnApplyPressed branches on it again to reach the matching Apply method. Each Apply method reads
 * the fields, runs a static check that answers with a text key, and shows a non-empty key through
 * Refuse. The modes share the same fields, so what firstInput means depends on mode_. Answers
 * arrive in callbacks owned by the screen; the e-mail change alone also holds an input lock while
 * it waits.
 */
#include "firstrun/profile_edit_popup_screen.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "net/client_server_exception.h"
#include "net/password.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/UpdateProfileRequest.h"

REFLECT(ProfileEditPopupScreen, ScreenController, FIELD(title), FIELD(firstRow), FIELD(secondRow),
        FIELD(thirdRow), FIELD(firstTitle), FIELD(secondTitle), FIELD(thirdTitle),
        FIELD(firstInput), FIELD(secondInput), FIELD(thirdInput), FIELD(applyButton),
        FIELD(processing), METHOD(OnApplyPressed));

namespace {

// The static local compiles the expression once, on the first call. The class admits letters,
// digits, hyphen, underscore and space, and the pattern itself bounds the length to 3 to 30, so
// those numbers must move together with MinLength and MaxNameLength.
const std::regex& NamePattern() {
  static const std::regex pattern("^[-a-zA-Z0-9_ ]{3,30}$");
  return pattern;
}

const std::regex& EmailPattern() {
  static const std::regex pattern("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9.-]+$");
  return pattern;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An unbound field reads as empty text, so the checks refuse it instead of the caller meeting a
// null pointer.
std::string TextOf(const Ref<UiInputField>& input) {
  UiInputField* field = input.get();
  return field ? field->Text() : std::string();
}

// A null key means the mode does not use this row: the row is hidden and its caption keeps its old
// text.
void ShowRow(const Ref<SceneObject>& row, const Ref<UiText>& caption, const char* key) {
  if (SceneObject* r = row.get()) r->SetActive(key != nullptr);
  if (UiText* t = caption.get(); t && key) t->SetText(Localize(key));
}

// Sets the content type and masking before the text, so the field already has its mode's settings
// when the text goes in.
void Prepare(const Ref<UiInputField>& input, std::string text, InputContent content, bool masked) {
  UiInputField* field = input.get();
  if (!field) return;
  field->content = content;
  field->masked = masked;
  field->SetText(std::move(text));
}

bool IsInvalidEmail(const Failure& failure) {
  return IsServerError(failure, wire::ResponseError::UPDATE_PROFILE_EMAIL_INVALID);
}

}  // namespace

// Works byte by byte. In UTF-8 each byte of a non-ASCII character is 0x80 or higher, so such a
// character disappears whole: "Zoë?" becomes "Zo".
std::string ProfileEditPopupScreen::KeepAscii(const std::string& text) {
  std::string kept;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && c != '?') kept += c;
  }
  return kept;
}

// The order of the checks decides which message the player sees. The prefix test ignores case and
// looks anywhere in the name, so "xPLAYER1" is refused. It also runs before the comparison with
// the current name, so an unchanged "Player123" is refused too, while other unchanged names pass
// without the length and pattern checks.
std::string ProfileEditPopupScreen::CheckName(const std::string& name, const std::string& current) {
  if (name.empty()) return "labelLoginTooShort";
  if (Lower(name).find(Lower(DEFAULT_PLAYER_NAME_PREFIX)) != std::string::npos)
    return "labelLoginInvalidCharacters";
  if (name == current) return {};
  // The lengths are tested before the pattern, which would refuse them as well but with the less
  // helpful message about characters: "ab" is reported as too short.
  if (static_cast<int>(name.size()) < MinLength) return "labelLoginTooShort";
  if (static_cast<int>(name.size()) > MaxNameLength) return "labelLoginTooBig";
  if (!std::regex_match(name, NamePattern())) return "labelLoginInvalidCharacters";
  return {};
}

std::string ProfileEditPopupScreen::CheckEmail(const std::string& email,
                                               const std::string& confirmation) {
  if (email.empty() || email != confirmation) return "errorConfirmEmail";
  if (!std::regex_match(email, EmailPattern())) return "UPDATE_PROFILE_EMAIL_INVALID";
  return {};
}

std::string ProfileEditPopupScreen::CheckNewPassword(const std::string& password,
                                                     const std::string& confirmation) {
  // A mismatch is reported before any length problem. After that, 3 to 30 bytes are accepted, with
  // no demand on which characters they are.
  if (password != confirmation) return "errorConfirmPassword";
  if (static_cast<int>(password.size()) < MinLength) return "labelPasswordTooShort";
  if (static_cast<int>(password.size()) > MaxPasswordLength) return "labelPasswordTooBig";
  return {};
}

std::string ProfileEditPopupScreen::CheckRestore(const std::string& nameOrEmail) {
  if (static_cast<int>(nameOrEmail.size()) < MinLength) return "labelLoginTooShort";
  if (static_cast<int>(nameOrEmail.size()) > MaxRestoreLength) return "labelLoginTooBig";
  // Either form will do. NamePattern stops at 30 characters, so an entry of 31 to 128 can pass
  // only as an e-mail address.
  if (!std::regex_match(nameOrEmail, NamePattern()) &&
      !std::regex_match(nameOrEmail, EmailPattern()))
    return "labelLoginInvalidCharacters";
  return {};
}

void ProfileEditPopupScreen::Init(PopupMode mode) {
  // Without a call to Init the mode stays RestorePassword, but topPanelType is then left as it
  // was.
  mode_ = mode;
  // The top bar is set up from this when the screen is shown.
  if (mode == PopupMode::RestorePassword) topPanelType = TopPanelType::OnlyBackVisible;
}

void ProfileEditPopupScreen::OnAwake() {
  for (const Ref<UiInputField>* input : {&firstInput, &secondInput, &thirdInput}) {
    UiInputField* field = input->get();
    if (!field) continue;
    // The handler holds its own reference to the field and tests it before use, instead of relying
    // on the loop's raw pointer.
    Ref<UiInputField> keep = field;
    field->changed += {this, [keep](std::string text) {
                         std::string kept = KeepAscii(text);
                         // Writes back only when something was removed. KeepAscii leaves its own
                         // result unchanged, so a further change event caused by this SetText
                         // would find nothing more to do.
                         if (kept != text && keep) keep->SetText(kept);
                       }};
  }
}

void ProfileEditPopupScreen::OnStart() {
  // The form is built here and not in OnAwake because a caller may call Init on the popup that
  // Open has just returned. A later Init would change what apply does without rebuilding the rows.
  BuildView();
}

void ProfileEditPopupScreen::OnShow() {
  UpdateGamepadSelected(firstInput.get());
}

void ProfileEditPopupScreen::OnClose() {
  // An answer that never came must not leave the game locked.
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

bool ProfileEditPopupScreen::ProfileHasPassword() const {
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  // Every signed-in profile holds a hash, a device account's one made up for it; only a
  // password the player chose counts as set.
  return profile && profile->PasswordSet();
}

void ProfileEditPopupScreen::BuildView() {
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  // This start value is the heading of RestorePassword, the one case below that sets none.
  const char* heading = "btnLabelRestorePassword";
  switch (mode_) {
    case PopupMode::EditName:
      heading = "username";
      ShowRow(firstRow, firstTitle, "labelEnterName");
      ShowRow(secondRow, secondTitle, nullptr);
      ShowRow(thirdRow, thirdTitle, nullptr);
      Prepare(firstInput, profile ? profile->Thrift()->Username() : std::string(),
              InputContent::alphanumeric, false);
      break;
    case PopupMode::EditEmail:
      heading = "labelE-mail";
      ShowRow(firstRow, firstTitle, "labelEnterEmail");
      ShowRow(secondRow, secondTitle, "confirmEmail");
      ShowRow(thirdRow, thirdTitle, nullptr);
      Prepare(firstInput, profile ? profile->Thrift()->Email() : std::string(), InputContent::email,
              false);
      Prepare(secondInput, {}, InputContent::email, false);
      break;
    case PopupMode::EditPassword:
      heading = "labelPassword";
      // The first row asks for the current password only when there is one to check. Its field is
      // still emptied and masked below, even while the row is hidden.
      ShowRow(firstRow, firstTitle, ProfileHasPassword() ? "currentPassword" : nullptr);
      ShowRow(secondRow, secondTitle, "newPassword");
      ShowRow(thirdRow, thirdTitle, "confirmPassword");
      Prepare(firstInput, {}, InputContent::standard, true);
      Prepare(secondInput, {}, InputContent::standard, true);
      Prepare(thirdInput, {}, InputContent::standard, true);
      break;
    case PopupMode::RestorePassword:
      ShowRow(firstRow, firstTitle, "labelLoginorEmail");
      ShowRow(secondRow, secondTitle, nullptr);
      ShowRow(thirdRow, thirdTitle, nullptr);
      Prepare(firstInput, {}, InputContent::email, false);
      break;
  }
  title->SetText(Localize(heading));
  processing->SetActive(false);
  // The panel is as tall as the rows it shows: title, rows, the button's band.
  int rows = 0;
  // Counts active rows, not modes, so it must run after the switch. One row gives 160 + 144 + 150
  // = 454, two give 598 and three give 742; a password popup without the current-password row
  // therefore comes out at 598.
  for (const Ref<SceneObject>* row : {&firstRow, &secondRow, &thirdRow})
    if (SceneObject* r = row->get(); r && r->ActiveSelf()) ++rows;
  if (SceneObject* panel = GameObject()->Find("Panel")) {
    if (auto* rect = panel->GetComponent<UiRect>())
      rect->SetSize({rect->size.x, 160.0f + 144.0f * rows + 150.0f});
  }
  // The keys start on the first field shown: a password popup without a current password
  // hides the first row.
  for (const Ref<SceneObject>* row : {&firstRow, &secondRow, &thirdRow})
    if (SceneObject* r = row->get(); r && r->ActiveSelf()) {
      // Compares addresses, not contents: row points at one of the three members, which tells
      // which input belongs to it.
      const Ref<UiInputField>& input = row == &firstRow    ? firstInput
                                       : row == &secondRow ? secondInput
                                                           : thirdInput;
      if (input) SelectedItem = input->GameObject();
      break;
    }
}

void ProfileEditPopupScreen::Refuse(const std::string& key) {
  if (Alert* alert = uiManager->GetAlert()) alert->Message(key, "buttonLabelOk");
}

void ProfileEditPopupScreen::OnApplyPressed() {
  // The lock is held while an e-mail change is waiting for its answer, so a second press cannot
  // send the request twice.
  if (lock_) return;
  switch (mode_) {
    case PopupMode::EditName:
      return ApplyName();
    case PopupMode::EditEmail:
      return ApplyEmail();
    case PopupMode::EditPassword:
      return ApplyPassword();
    case PopupMode::RestorePassword:
      return ApplyRestore();
  }
}

void ProfileEditPopupScreen::ApplyName() {
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  std::string current = profile ? profile->Thrift()->Username() : std::string();
  std::string name = TextOf(firstInput);
  if (std::string refusal = CheckName(name, current); !refusal.empty()) return Refuse(refusal);
  // An unchanged name needs no request, so the popup simply closes.
  if (name == current) return CloseScreen();
  auto request = New<wire::UpdateProfileRequest>();
  request->SetUsername(name);
  // Closing waits for the server's success. The failure callback is empty, so after a failure this
  // popup stays open with the typed name and shows no alert of its own.
  playerManager->UpdateProfile(request, {{this, [this] { CloseScreen(); }}}, {});
}

void ProfileEditPopupScreen::ApplyEmail() {
  std::string email = TextOf(firstInput);
  if (std::string refusal = CheckEmail(email, TextOf(secondInput)); !refusal.empty())
    return Refuse(refusal);
  // Locked only after the check has passed: a refused address returns above, and nothing on that
  // path would release the lock.
  lock_ = uiManager->LockInput();
  processing->SetActive(true);
  auto request = New<wire::UpdateProfileRequest>();
  request->SetEmail(email);
  // Shared by both outcomes. It runs before closing or showing an alert, so neither happens with
  // input still locked, and it clears lock_ so that OnApplyPressed accepts presses again.
  auto done = [this] {
    if (lock_) lock_->Unlock();
    lock_ = nullptr;
    if (SceneObject* p = processing.get()) p->SetActive(false);
  };
  playerManager->UpdateProfile(request,
                               {{this,
                                 [this, done] {
                                   done();
                                   CloseScreen();
                                 }}},
                               {{this, [this, done](Failure failure) {
                                   done();
                                   // Only the server's verdict on the address itself raises an
                                   // alert here; after other failures the popup just becomes
                                   // usable again.
                                   if (IsInvalidEmail(failure)) Refuse("labelNonExistentMail");
                                 }}});
}

void ProfileEditPopupScreen::ApplyPassword() {
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  std::string old = TextOf(firstInput);
  if (ProfileHasPassword()) {
    // The old password is checked on the device: its hash is hashed again with the profile id and
    // compared with the stored value, which has gone through the same two steps. An empty entry is
    // refused without hashing.
    bool matches = !old.empty() && profile &&
                   Password::RehashPassword(Password::HashPassword(old), profile->Id()) ==
                       profile->PasswordHash();
    if (!matches) return Refuse("errorIncorrectPassword");
  }
  std::string fresh = TextOf(secondInput);
  if (std::string refusal = CheckNewPassword(fresh, TextOf(thirdInput)); !refusal.empty())
    return Refuse(refusal);
  // With no password set there is no old one to send: the server would hold an empty one
  // against the account's own and refuse the change.
  playerManager->ChangePassword(fresh, ProfileHasPassword() ? &old : nullptr,
                                {{this, [this] { CloseScreen(); }}});
}

void ProfileEditPopupScreen::ApplyRestore() {
  std::string nameOrEmail = TextOf(firstInput);
  if (std::string refusal = CheckRestore(nameOrEmail); !refusal.empty()) return Refuse(refusal);
  playerManager->PasswordRecovery(nameOrEmail,
                                  {{this, [this](bool sent) {
                                      // The field is emptied whether or not the mail was sent.
                                      // After a failure the popup stays open for another entry.
                                      if (UiInputField* field = firstInput.get())
                                        field->SetText({});
                                      Alert* alert = uiManager->GetAlert();
                                      if (!alert) return;
                                      if (!sent) {
                                        alert->Message("passRecoverySentBad", "buttonLabelOk");
                                        return;
                                      }
                                      alert->Message("passRecoverySentGood", "buttonLabelOk");
                                      // Closes the popup only once the player has dismissed the
                                      // success alert, so the message is read first.
                                      alert->OnClosed += {this, [this] { CloseScreen(); }};
                                    }}});
}
