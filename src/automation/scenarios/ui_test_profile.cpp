/*
 * Drives the profile screen from the lobby through its tabs, popups and neighbouring screens, over
 * the offline player and a mock client. A scenario mostly sets the profile's data first and then
 * calls OpenPage through one of its two wrappers, which loads the lobby afresh and walks to the
 * tab; after a later change of data it opens the page again before looking. Lookups and field
 * edits go through the active screen, so a wait for the right screen has to come before them.
 * Results are read from labels, from objects shown or hidden, and from the settings and profile
 * themselves.
 */
#include "automation/scenarios/ui_test_profile.h"

#include <set>

#include "automation/mocks/mock_client.h"
#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "firstrun/profile_edit_popup_screen.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_player_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_info_screen.h"
#include "rewards/vip/vip_manager.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/funds/price_manager.h"
#include "social/profile/profile_screen.h"
#include "social/short_profile_screen.h"
#include "teams/screens/team_info_screen.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/TeamPosition.h"
#include "wire/UnlockableContent.h"
#include "wire/network_common_constants.h"

REFLECT(UITestProfile, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestProfile)
UI_SET_UP(UITestProfile, Init)
UI_TEST(UITestProfile, OpenProfileScreen)
UI_TEST(UITestProfile, OpenShortProfileScreen)
UI_TEST(UITestProfile, OpenVipInfoScreen)
UI_TEST(UITestProfile, OpenTeamScreen)
UI_TEST(UITestProfile, OpenClanScreen)
UI_TEST(UITestProfile, EditProfileUsername)
UI_TEST(UITestProfile, EditProfileEmail)
UI_TEST(UITestProfile, EditProfilePassword)
UI_TEST(UITestProfile, RestoreProfilePassword)
UI_TEST(UITestProfile, SubscribeNewsletter)
UI_TEST(UITestProfile, AddProfile)
UI_TEST(UITestProfile, RemoveProfile)
UI_TEST(UITestProfile, SwitchProfile)

namespace {

constexpr const char* kTestPassword = "quietgravels";

// Builds one condition for both directions: a missing alert counts as hidden, so waiting for false
// also succeeds when the manager has no alert at all. The flag is captured by value because the
// predicate is polled after this function has returned.
Ptr<WaitCondition> AlertShown(bool shown) {
  return New<Predicate>(shown ? "AlertShown" : "AlertHidden", [shown] {
    Alert* alert = DependencyInjector::Resolve<UIManager>()->GetAlert();
    return (alert && alert->Shown()) == shown;
  });
}

}  // namespace

// The base set-up runs first. The mock takes the Client's place in the injector before a scenario
// body starts, so whatever resolves Client from then on gets the mock.
Routine UITestProfile::Init() {
  co_await UITestGenericFunctions::Init();
  DependencyInjector::InjectObject(*this);
  DependencyInjector::ReplaceComponent<Client>(New<MockClient>());
}

// The path is relative to the active screen's own object, so the same path can give another result
// once a popup is on top. Null comes back when no screen is active.
SceneObject* UITestProfile::FindInActiveScreen(const std::string& path) {
  ScreenController* screen = uiManager->ActiveScreen();
  return screen ? screen->GameObject()->Find(path) : nullptr;
}

// A missing object and an object without a UiText end in the same failure. Fail has to leave the
// method, since the next line reads through the pointer.
std::string UITestProfile::LabelIn(const std::string& path) {
  SceneObject* found = FindInActiveScreen(path);
  UiText* text = found ? found->GetComponent<UiText>() : nullptr;
  if (!text) Fail("no label at " + path);
  return text->Text();
}

// Searches by name at any depth, where FindInActiveScreen takes a path. The edit popup must
// already be the active screen, which is why the callers wait for ProfileEditPopupScreen first.
// The text is set on the field directly, without simulated typing.
void UITestProfile::SetField(const std::string& name, const std::string& text) {
  ScreenController* screen = uiManager->ActiveScreen();
  SceneObject* found = screen ? screen->GameObject()->FindDeep(name) : nullptr;
  UiInputField* field = found ? found->GetComponent<UiInputField>() : nullptr;
  if (!field) Fail("no input field " + name);
  field->SetText(text);
}

// Starts from a newly loaded lobby each time, so a scenario can call it again from wherever it
// stands to see changed data. The two paths are taken by value: the coroutine's frame then keeps
// its own copies across the waits.
Routine UITestProfile::OpenPage(std::string tab, std::string page) {
  co_await LoadScene(SceneName::Lobby);
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Profile");
  co_await WaitScreenAppeared<ProfileScreen>();
  // The tab can be looked up only now, since the search runs in the active screen and that was the
  // lobby until the wait above ended.
  SceneObject* tabObject = FindInActiveScreen(tab);
  if (!tabObject) Fail("the profile screen has no tab " + tab);
  co_await Press(tabObject);
  co_await WaitFor(New<ObjectAppeared>(page));
  FlipPage* flip = FindInActiveScreen(PAGES_PATH)->GetComponent<FlipPage>();
  // The page object can appear while the flip to it is still running, so the method returns only
  // once the animation has stopped. Without a FlipPage on the object there is nothing to wait for
  // and it goes on at once.
  co_await WaitUntil{[flip] { return !flip || !flip->Animating; }};
}

Routine UITestProfile::OpenProfilePage() {
  co_await OpenPage(PROFILE_TAB_PATH, PROFILE_PAGE_PATH);
}

Routine UITestProfile::OpenProfileEditSwitchPage() {
  co_await OpenPage(PROFILE_EDIT_SWITCH_TAB_PATH, PROFILE_EDIT_SWITCH_PAGE_PATH);
}

Routine UITestProfile::WaitAlertAppeared() {
  co_await WaitFor(AlertShown(true));
}

Routine UITestProfile::WaitAlertDisappeared() {
  co_await WaitFor(AlertShown(false));
}

// The first wait makes sure there is an alert to answer. The second keeps the next step from
// running under the old alert, and keeps a following AcceptAlert from taking it for a new one.
Routine UITestProfile::AcceptAlert() {
  co_await WaitAlertAppeared();
  uiManager->GetAlert()->Positive();
  co_await WaitAlertDisappeared();
}

Routine UITestProfile::OpenProfileScreen() {
  co_await OpenProfilePage();
  SceneObject* tabs = FindInActiveScreen(TABS_PATH);
  Check(tabs && tabs->GetComponent<UiToggleGroup>(), "the profile screen has its tab bar");
  // Children without a toggle are passed over, and one toggle that is on is enough; which tab it
  // belongs to is not checked.
  bool anyOn = false;
  for (const Ptr<SceneObject>& child : tabs->Children()) {
    if (UiToggle* toggle = child->GetComponent<UiToggle>()) anyOn = anyOn || toggle->IsOn();
  }
  Check(anyOn, "a tab of the bar is on");
  FlipPage* flip = FindInActiveScreen(PAGES_PATH)->GetComponent<FlipPage>();
  Check(flip && !flip->Pages.empty() && flip->Pages.front(), "the flipper has its pages");
}

Routine UITestProfile::OpenShortProfileScreen() {
  // Exactly the funds for one hide and one unhide.
  auto funds = New<wire::Price>();
  // Cash and gold are summed apart: 100 + 100 gives 200 cash, 123 + 5 gives 128 gold. An id
  // without a price adds nothing, which would leave the sum short of the totals checked at the
  // end.
  for (int32_t id : {wire::network_commonConstants::HIDE_PROFILE_PRICE_ID,
                     wire::network_commonConstants::UNHIDE_PROFILE_PRICE_ID}) {
    if (Ptr<wire::Price> price = settings->GetPrice(id)) funds->Add(*price);
  }
  const Ptr<::Profile>& profile = settings->Profile();
  profile->SetFunds(funds->Amount());
  profile->SetPremiumFunds(funds->PremiumAmount());
  co_await OpenProfilePage();
  co_await Press(FindInActiveScreen(OPEN_SHORT_PROFILE_BUTTON_PATH));
  co_await WaitScreenAppeared<ShortProfileScreen>();
  co_await Press(HIDE_SHORT_PROFILE_BUTTON_PATH);
  co_await AcceptAlert();
  // Hiding costs more gold than a purchase made without asking, so the purchase is confirmed.
  if (settings->GetPrice(wire::network_commonConstants::HIDE_PROFILE_PRICE_ID)->PremiumAmount() >
      PriceManager::MaxPremiumAmountForFastPurchase) {
    co_await WaitScreenAppeared<STV::ConfirmPurchaseScreen>();
    co_await Press("Screen-ConfirmPurchase/Dialog/Positive");
    co_await WaitScreenAppeared<ShortProfileScreen>();
  }
  co_await Press(UNHIDE_SHORT_PROFILE_BUTTON_PATH);
  co_await AcceptAlert();
  // The alert closing does not show that the profile has changed, so the flag is awaited before
  // the balance is read. The flag would also be clear if the hiding had never happened; the gold
  // tells the two apart, as 128 - 123 - 5 leaves 0 only when both steps were charged.
  co_await WaitUntil{[profile] { return !profile->IsHidden(); }};
  // The offline price list asks 100 cash and 123 gold to hide, 100 cash and 5 gold to show
  // again, and the player held exactly that; the offline server takes the gold of each and
  // leaves the cash.
  Check(funds->Amount() == 200 && funds->PremiumAmount() == 128,
        "the player holds the seeded price of a hide and a show");
  Check(profile->Funds() == 200 && profile->PremiumFunds() == 0,
        Format("hiding and showing the profile took their 128 gold: {0} cash and {1} gold left",
               profile->Funds(), profile->PremiumFunds()));
  co_await Press(CLOSE_SHORT_PROFILE_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileScreen>();
}

Routine UITestProfile::OpenTeamScreen() {
  const Ptr<::Profile>& profile = settings->Profile();
  // The team id is set in both halves of the scenario and only the position changes, so the
  // position alone decides whether the team or the club is shown.
  profile->SetTeamId(1);
  profile->SetTeamPosition(wire::TeamPosition::CANDIDATE);
  // A candidate is no member of his team yet: the player's club shows instead of it (the club
  // is a thing apart from the team).
  Check(profile->IsClanMember(), "the scenario's player is in a club");
  co_await OpenProfilePage();
  co_await WaitFor(New<ObjectAppeared>(CLAN_LOGO_PATH));
  co_await WaitFor(New<ObjectDisappeared>(TEAM_LOGO_PATH));
  co_await WaitFor(New<ObjectDisappeared>(NO_TEAM_OR_CLAN_PATH));
  // A member's team shows in place of his club.
  profile->SetTeamPosition(wire::TeamPosition::MEMBER);
  // The position changed after the page was opened, so the page is opened anew before its objects
  // are looked at.
  co_await OpenProfilePage();
  co_await WaitFor(New<ObjectAppeared>(TEAM_RANK_PATH));
  co_await WaitFor(New<ObjectDisappeared>(CLAN_LOGO_PATH));
  co_await WaitFor(New<ObjectDisappeared>(NO_TEAM_OR_CLAN_PATH));
  // The same button serves team and club: here it must lead to the team's screen, in
  // OpenClanScreen to the club's popup.
  co_await Press(TEAM_OR_CLAN_PATH);
  co_await WaitScreenAppeared<TeamInfoController>();
  co_await PressBack();
  co_await WaitScreenAppeared<ProfileScreen>();
}

Routine UITestProfile::OpenClanScreen() {
  const Ptr<::Profile>& profile = settings->Profile();
  // The lobby invites a player outside every club once his daily events are open: with them
  // still closed he goes on to his profile.
  wire::Profile& record = *profile->Thrift();
  // A copy of the bits as they were at the start. Both halves build their set from it, so the
  // daily events taken out for the first half are back in the second.
  const wire::Bytes unlocked = record.UnlockedContent();
  std::set<int32_t> content = Locks(unlocked).UnlockedContent();
  content.erase(static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_DAILY));
  // The record is a reference to the profile's own data, so this changes the live player. Locks
  // turns the bits into a set for editing and ToBits turns the set back.
  record.SetUnlockedContent(Locks::ToBits(content));
  profile->SetIsClanMember(false);
  co_await OpenProfilePage();
  co_await WaitFor(New<ObjectAppeared>(NO_TEAM_OR_CLAN_PATH));
  co_await WaitFor(New<ObjectDisappeared>(TEAM_OR_CLAN_PATH));
  // A club's member with the club tournament open to him.
  content = Locks(unlocked).UnlockedContent();
  // Inserting into a set changes nothing if the content is already open, so the player's starting
  // unlocks do not matter here.
  content.insert(static_cast<int32_t>(wire::UnlockableContent::CLANS));
  record.SetUnlockedContent(Locks::ToBits(content));
  // The team id goes to -1 as the club is set, because a member's team would show in the club's
  // place; the wait for the rank to be gone checks this.
  profile->SetTeamId(-1);
  profile->SetClan(1);
  profile->SetIsClanMember(true);
  co_await OpenProfilePage();
  co_await WaitFor(New<ObjectDisappeared>(TEAM_RANK_PATH));
  co_await WaitFor(New<ObjectDisappeared>(NO_TEAM_OR_CLAN_PATH));
  co_await Press(TEAM_OR_CLAN_PATH);
  co_await WaitScreenAppeared<EventClubInfoPopupScreen>();
  // The popup's own close stands for back.
  co_await Press("Screen-EventClubInfoPopup/Dialog/Positive");
  co_await WaitScreenDisappeared<EventClubInfoPopupScreen>();
  co_await WaitScreenAppeared<ProfileScreen>();
}

// The switch exists on the offline manager only, hence the cast, and another implementation fails
// the scenario at once. Call it before opening the page, as OpenVipInfoScreen does, so that the
// page is opened with the new state.
void UITestProfile::SetVip(bool active) {
  auto* vip = dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get());
  if (!vip) Fail("the VIP service is not the offline one");
  vip->InitVipConfing(active, false, true);
}

Routine UITestProfile::OpenVipInfoScreen() {
  SetVip(true);
  co_await OpenProfilePage();
  co_await Press(OPEN_VIP_INFO_BUTTON_PATH);
  co_await WaitScreenAppeared<VipInfoScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<ProfileScreen>();
  // The second half is the counterpart: with VIP off and the page reopened, the button that was
  // pressed above must be gone.
  SetVip(false);
  co_await OpenProfilePage();
  co_await WaitFor(New<ObjectDisappeared>(OPEN_VIP_INFO_BUTTON_PATH));
}

Routine UITestProfile::EditProfileUsername() {
  co_await OpenProfileEditSwitchPage();
  const std::string label = EDIT_NAME_BUTTON_TEXT_PATH;
  // Checking the old name first gives the last wait its meaning: "TestName" can then only have
  // come from the edit.
  Check(LabelIn(label) == OfflineModeManager::OFFLINE_PLAYER_NAME,
        "the name row shows the offline player's name, not \"" + LabelIn(label) + "\"");
  co_await Press(EDIT_NAME_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileEditPopupScreen>();
  co_await WaitFor(New<ObjectAppeared>(EDIT_POPUP_FIRST_INPUT_FIELD_PATH));
  SetField(EDIT_POPUP_FIRST_INPUT_FIELD_PATH, "TestName");
  co_await Press(EDIT_POPUP_OK_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileScreen>();
  // The label is awaited and not read at once, since the screen may be back before its row shows
  // the new name.
  co_await WaitFor(New<LabelTextAppeared>(label, "TestName"));
}

Routine UITestProfile::EditProfileEmail() {
  co_await OpenProfileEditSwitchPage();
  const std::string label = EDIT_EMAIL_BUTTON_TEXT_PATH;
  // The offline player starts without an address.
  Check(LabelIn(label).empty(),
        "the e-mail row of a player without an address is empty, not \"" + LabelIn(label) + "\"");
  co_await Press(EDIT_EMAIL_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileEditPopupScreen>();
  co_await WaitFor(New<ObjectAppeared>(EDIT_POPUP_FIRST_INPUT_FIELD_PATH));
  SetField(EDIT_POPUP_FIRST_INPUT_FIELD_PATH, OfflinePlayerManager::CORRECTEMAIL);
  co_await Press(EDIT_POPUP_OK_BUTTON_PATH);
  // Without its confirmation the address is refused and the popup stays.
  co_await AcceptAlert();
  // Only the confirmation is filled in here. The address typed before the refusal is not entered
  // again, so the popup must have kept it for this second OK to pass.
  SetField(EDIT_POPUP_SECOND_INPUT_FIELD_PATH, OfflinePlayerManager::CORRECTEMAIL);
  co_await Press(EDIT_POPUP_OK_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileScreen>();
  co_await WaitFor(New<LabelTextAppeared>(label, OfflinePlayerManager::CORRECTEMAIL));
}

Routine UITestProfile::EditProfilePassword() {
  // Cleared before the page opens, so that the password row starts empty whatever the player had.
  settings->Profile()->SetPasswordSet(false);
  co_await OpenProfileEditSwitchPage();
  Check(LabelIn(EDIT_PASSWORD_BUTTON_TEXT_PATH).empty(), "no password is shown as none");
  co_await Press(EDIT_PASSWORD_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileEditPopupScreen>();
  // The password goes into the second and third fields; the first is left alone. Both are awaited
  // before the first is filled, although the third is written only after the refusal.
  co_await WaitFor(New<ObjectAppeared>(EDIT_POPUP_SECOND_INPUT_FIELD_PATH));
  co_await WaitFor(New<ObjectAppeared>(EDIT_POPUP_THIRD_INPUT_FIELD_PATH));
  SetField(EDIT_POPUP_SECOND_INPUT_FIELD_PATH, kTestPassword);
  co_await Press(EDIT_POPUP_OK_BUTTON_PATH);
  // The first OK comes with the third field still unfilled and must raise an alert that leaves the
  // popup open. The second OK, with both fields equal, has to lead back to the profile screen.
  co_await AcceptAlert();
  SetField(EDIT_POPUP_THIRD_INPUT_FIELD_PATH, kTestPassword);
  co_await Press(EDIT_POPUP_OK_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileScreen>();
}

Routine UITestProfile::RestoreProfilePassword() {
  co_await OpenProfileEditSwitchPage();
  co_await Press(RESTORE_PASSWORD_BUTTON_PATH);
  co_await WaitScreenAppeared<ProfileEditPopupScreen>();
  co_await WaitFor(New<ObjectAppeared>(EDIT_POPUP_FIRST_INPUT_FIELD_PATH));
  SetField(EDIT_POPUP_FIRST_INPUT_FIELD_PATH, OfflinePlayerManager::CORRECTEMAIL);
  co_await Press(EDIT_POPUP_OK_BUTTON_PATH);
  // Here the alert ends the request and the profile screen follows, while in EditProfileEmail
  // accepting the alert leaves the popup open for another try.
  co_await AcceptAlert();
  co_await WaitScreenAppeared<ProfileScreen>();
}

Routine UITestProfile::SubscribeNewsletter() {
  // First half: the address is not confirmed, and the toggle must be missing. The second half sets
  // both an address and its confirmation, then reopens the page to find the toggle shown; the
  // toggle itself is never pressed.
  settings->Profile()->Thrift()->SetEmailConfirmed(false);
  co_await OpenProfileEditSwitchPage();
  co_await WaitFor(New<ObjectDisappeared>("EditProfile/Newsletter/Toggle"));
  settings->Profile()->SetEmail(OfflinePlayerManager::CORRECTEMAIL);
  settings->Profile()->Thrift()->SetEmailConfirmed(true);
  co_await OpenProfileEditSwitchPage();
  co_await WaitFor(New<ObjectAppeared>("EditProfile/Newsletter/Toggle"));
}

// Needs the edit page to be open with a stored profile in the list. The list also holds the entry
// that adds a profile, so a list that is not empty does not prove there is one; both callers
// therefore add a profile before opening the page.
SceneObject* UITestProfile::FirstStoredProfile() {
  SceneObject* list = FindInActiveScreen(std::string(PROFILES_PATH) + "/Content");
  if (!list || list->Children().empty()) Fail("the stored profiles list is empty");
  return list->Children().front().get();
}

Routine UITestProfile::AddProfile() {
  co_await OpenProfileEditSwitchPage();
  settings->AddProfile(offlineModeManager->CreateProfile());
  settings->AddProfile(offlineModeManager->CreateProfile());
  // The profiles were added while the page was already up, so it is opened again to show them.
  co_await OpenProfileEditSwitchPage();
  SceneObject* list = FindInActiveScreen(std::string(PROFILES_PATH) + "/Content");
  // Two added profiles and the entry for a new one make 2 + 1 = 3 children at least; more are
  // accepted.
  if (!list || list->Children().size() < 3) Fail("the list holds both profiles and the entry");
  // The last entry adds a profile: the welcome screen of a new player.
  co_await Press(list->Children().back().get());
  co_await WaitScreenAppeared<WelcomeScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<ProfileScreen>();
}

Routine UITestProfile::RemoveProfile() {
  settings->AddProfile(offlineModeManager->CreateProfile());
  co_await OpenProfileEditSwitchPage();
  // Counted after the new profile is in, so the comparison covers the removal alone.
  const size_t before = settings->Profiles().size();
  // The button's path is relative to the list entry, so the search starts from that entry and not
  // from the screen.
  co_await Press(FirstStoredProfile()->Find(REMOVE_PROFILE_BUTTON_PATH));
  co_await AcceptAlert();
  // One is added to the new size, not taken from the old: the sizes are unsigned. With 2 before
  // and 1 after, 1 + 1 == 2 holds.
  Check(settings->Profiles().size() + 1 == before, "the profile is removed");
}

Routine UITestProfile::SwitchProfile() {
  // The pointer is kept so that the end can compare the very object, not just a name or id. This
  // counts on the first entry of the list being the profile added here.
  Ptr<::Profile> added = offlineModeManager->CreateProfile();
  settings->AddProfile(added);
  co_await OpenProfileEditSwitchPage();
  co_await Press(FirstStoredProfile()->Find(LOAD_PROFILE_BUTTON_PATH));
  // Loading a profile leads to the lobby, so its appearance marks the moment when the active
  // profile can be compared.
  co_await WaitScreenAppeared<LobbyScreen>();
  Check(settings->Profile() == added, "the loaded profile is the active one");
}
