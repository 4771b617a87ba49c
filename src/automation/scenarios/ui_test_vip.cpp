/*
 * Plays the VIP club's screens as coroutine scenarios on top of the offline VIP service. Init
 * fills the two fields that the later methods read, and Seed writes the player's state through
 * them before it loads the lobby, so the screens come up on seeded values. The way in is layered:
 * OpenVipTimeList goes through OpenPremiumShop, then by the shop's progress bar into the club and
 * on to the list of offers. Scenarios wait for a screen or object first and press or read it
 * afterwards, since the coroutine runs on while the screens change.
 */
#include "automation/scenarios/ui_test_vip.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_info_screen.h"
#include "rewards/vip/vip_progress_bar_controller.h"
#include "rewards/vip/vip_status_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/profile/profile_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Vip.h"
#include "wire/VipStatus.h"

REFLECT(UITestVip, UITest);
UI_TEST_FIXTURE(UITestVip)
UI_SET_UP(UITestVip, Init)
UI_TEST(UITestVip, VipSystemIsActive)
UI_TEST(UITestVip, VipSystemIsNotActive)
UI_TEST(UITestVip, PurchaseVipStatusPopup)
UI_TEST(UITestVip, PurchaseVipStatusForGold)
UI_TEST(UITestVip, PurchaseVipStatusForGoldNotEnoughPremium)
UI_TEST(UITestVip, LevelUpPopupOnLobby)
UI_TEST(UITestVip, VipLevelOnProgressBarIsCorrect)

Routine UITestVip::Init() {
  settings = DependencyInjector::Resolve<::Settings>();
  // The injector hands the service out under its general type; the cast is needed because the two
  // seeding calls belong to the offline class.
  offlineVipManager = Cast<OfflineVipManager>(DependencyInjector::Resolve<VipManager>());
  Check(offlineVipManager != nullptr, "the offline VIP service");
  // Level, points, status and popup flag go back to nothing before a scenario seeds its own. Seed
  // later uses this pointer without testing it, so it depends on this set-up having found the
  // service.
  if (offlineVipManager) offlineVipManager->SetCurrentVipLevelAndPoints(0, 0, false, false);
  co_return;
}

// A UiText on the active object wins; with no such object or no such component the path goes to
// LabelText instead.
std::string UITestVip::Text(const std::string& path) {
  SceneObject* object = FindActiveObject(path);
  if (UiText* text = object ? object->GetComponent<UiText>() : nullptr) return text->Text();
  return LabelText(path);
}

// Gives 0 when the settings, the profile or its VIP data is missing, so callers cannot tell that
// from a real level 0.
int32_t UITestVip::VipLevel() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Vip() ? profile->Vip()->Level() : 0;
}

// The club has one page per level, so the path follows the profile: level 1 gives
// "Screen-VipInfo/Pages/Content/Page-1".
std::string UITestVip::LevelPage() const {
  return "Screen-VipInfo/Pages/Content/Page-" + std::to_string(VipLevel());
}

Routine UITestVip::Seed(bool active, bool randomPrizes, int32_t level, int32_t points,
                        bool statusActive, bool showPopup, std::optional<int32_t> premium) {
  // The optional is tested for holding a value, not for being nonzero: leaving it out keeps the
  // present funds, while 0 really sets them to zero.
  if (premium && settings && settings->Profile()) settings->Profile()->SetPremiumFunds(*premium);
  offlineVipManager->InitVipConfing(active, false, randomPrizes);
  offlineVipManager->SetCurrentVipLevelAndPoints(level, points, statusActive, showPopup);
  // Loading comes last, so that the lobby starts from the values written above.
  co_await LoadScene(SceneName::Lobby);
}

Routine UITestVip::OpenPremiumShop() {
  co_await WaitScreenAppeared<LobbyScreen>();
  // Opened through the manager rather than by a press, so this step does not depend on the lobby's
  // buttons, only on the lobby being up.
  DependencyInjector::Resolve<UIManager>()->Open<ShopScrollMainScreen>();
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
}

Routine UITestVip::OpenVipTimeList() {
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenPremiumShop();
  co_await Press(VIP_PROGRESSBAR);
  co_await WaitScreenAppeared<VipInfoScreen>();
  // The level is read once the club is open, and the copy keeps the waits and the press below on
  // the same page.
  const std::string page = LevelPage();
  co_await WaitFor(New<ObjectAppeared>(page + "/Button-VipTime"));
  co_await WaitFor(New<ObjectAppeared>(page + "/Status"));
  co_await Press(page + "/Button-VipTime");
  co_await WaitScreenAppeared<ProductListPopupScreen>();
}

// Each turn looks the objects up again, because a press may have closed what the last turn found.
// When both popups are up the VIP one is pressed first, and the prize popup gets its turn later.
Routine UITestVip::CloseLevelUpPopups() {
  for (;;) {
    SceneObject* bar = FindActiveObject(VIP_PROGRESSBAR);
    SceneObject* vipPopup = FindActiveObject("Screen-VipStatusPopup");
    SceneObject* prizePopup = FindActiveObject("Screen-MultiRewardPopup");
    auto* controller = bar ? bar->GetComponent<VipProgressBarController>() : nullptr;
    // A missing bar, or one without the controller, counts as standing still, so this also ends on
    // a screen that has no bar.
    if (!vipPopup && !prizePopup && (!controller || !controller->IsAnimating())) co_return;
    if (vipPopup)
      co_await Press(vipPopup);
    else if (prizePopup)
      co_await Press("Screen-MultiRewardPopup/Panel/Claim");
    // The pause follows a press and also a turn that only found the bar moving; without it the
    // loop would never give the screens time to change.
    co_await Seconds{0.5f};
  }
}

// Both names are taken by value, so the coroutine keeps its own copies while it is suspended. The
// hidden tile must be gone before the shown one is looked for.
Routine UITestVip::PressGarageTile(std::string shown, std::string hidden) {
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("Navigation/NavigationButtons/Button-2");
  co_await WaitFor(New<ObjectDisappeared>("Page-Garage/Grid/" + hidden));
  co_await WaitFor(New<ObjectAppeared>("Page-Garage/Grid/" + shown));
  co_await Press("Page-Garage/Grid/" + shown);
}

Routine UITestVip::VipSystemIsActive() {
  co_await Seed(true, true, 0, 0, false, false);
  // While the club runs its tile stands on the garage page in the settings tile's place.
  co_await PressGarageTile("Tile-Vip", "Tile-Settings");
  co_await WaitScreenAppeared<VipInfoScreen>();
  co_await PressBack();
  // OpenPremiumShop starts by waiting for the lobby, so the club has to be closed first.
  co_await WaitScreenDisappeared<VipInfoScreen>();
  co_await OpenPremiumShop();
  co_await WaitFor(New<ObjectAppeared>(VIP_PROGRESSBAR));
}

Routine UITestVip::VipSystemIsNotActive() {
  // Level 1 with a running status is seeded on purpose: the missing tile and bar then come from
  // the club being off, not from a player without VIP data.
  co_await Seed(false, true, 1, 1, true, false);
  co_await PressGarageTile("Tile-Settings", "Tile-Vip");
  co_await WaitScreenAppeared<ProfileScreen>();
  // Loading the lobby again leaves the profile screen that the settings tile opened.
  co_await LoadScene(SceneName::Lobby);
  co_await OpenPremiumShop();
  // With the club off the shop shows no VIP progress.
  co_await WaitFor(New<ObjectDisappeared>(VIP_PROGRESSBAR));
  co_await LoadScene(SceneName::Lobby);
}

Routine UITestVip::PurchaseVipStatusPopup() {
  co_await Seed(true, true, 1, 1, false, false, 50);
  co_await OpenVipTimeList();
  co_await WaitFor(New<ObjectAppeared>("Element-ProductTile-VipTime/Label-Header"));
  Check(Text("Element-ProductTile-VipTime/Label-Header") == Localize("labelVipTimeTitle"),
        "the VIP time tile's header");
  co_await WaitFor(New<ObjectAppeared>("Screen-ProductListPopup/Panel/Label-Tips"));
  Check(Text("Screen-ProductListPopup/Panel/Label-Tips") == Localize("labelSubscriptionInfo"),
        "the VIP time list's tips");
}

Routine UITestVip::PurchaseVipStatusForGold() {
  // The offline club's first VIP time offer: ten days for five gold, at the list price while
  // no status runs.
  constexpr int32_t kGold = 50, kOfferGold = 5, kOfferDays = 10;
  co_await Seed(true, true, 1, 1, false, false, kGold);
  co_await OpenVipTimeList();
  const std::string tile = STATUS_TILE;
  // Before the purchase the tile must show no timer; the same label is awaited after it, so the
  // pair proves the change.
  co_await WaitFor(New<ObjectDisappeared>(tile + "/Label-Timer"));
  co_await WaitFor(New<ObjectAppeared>(tile + "/Label-Activate"));
  Check(Text(tile + "/Label-Activate") == Localize("labelVipStatusInactive"),
        "the status tile before the purchase");
  co_await Press(VIPSTATUSPURCHASE_TILE);
  co_await WaitScreenAppeared<VipStatusPopupScreen>();
  // The level seeded above, shown whole: level 1 is not read in "10".
  const std::string level = "1";
  Check(VipLevel() == 1, "the status leaves the seeded level");
  // The label may be filled after the screen appears, hence a repeated test instead of one
  // reading. The lambda captures the level by value, as it is run later by the wait.
  co_await WaitFor(New<Predicate>("VipLevelShown(" + level + ")", [level] {
    return Text("Screen-VipStatusPopup/Panel/Level") == level;
  }));
  Check(Text("Screen-VipStatusPopup/Panel/Description") == Localize("labelVipStatusActivated"),
        "the popup's message");
  co_await Press("Screen-VipStatusPopup");
  co_await WaitScreenDisappeared<VipStatusPopupScreen>();
  co_await WaitFor(New<ObjectAppeared>(tile + "/Label-Timer"));
  Check(Text(tile + "/Label-Activate") == Localize("labelGPActive"),
        "the status tile after the purchase");
  const auto& profile = settings->Profile();
  // 50 - 5 leaves 45; a second charge would leave 40 and fail.
  Check(profile->PremiumFunds() == kGold - kOfferGold, "the offer's price is charged once");
  const auto& status = profile->Vip() ? profile->Vip()->Status() : nullptr;
  // Without a status or an interval the end is 0, which makes the remaining time negative and
  // fails the check below.
  const int64_t ends = status && status->ActiveInterval() ? status->ActiveInterval()->Ends() : 0;
  // Some server time passes between the purchase and this line, so the remainder may fall short of
  // ten days, but by less than one: more than 777600 and at most 864000 seconds.
  Check(ends - settings->CurrentServerTimestamp() > (kOfferDays - 1) * 24 * 3600 &&
            ends - settings->CurrentServerTimestamp() <= kOfferDays * 24 * 3600,
        "the status runs for the offer's days");
}

Routine UITestVip::PurchaseVipStatusForGoldNotEnoughPremium() {
  // Zero funds are less than any offer's price, so the same press on the tile leads to the refusal
  // screen.
  co_await Seed(true, true, 1, 1, false, false, 0);
  co_await OpenVipTimeList();
  co_await Press(VIPSTATUSPURCHASE_TILE);
  co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
  co_await Press("Screen-NotEnoughPremium/Panel/Shop");
  co_await WaitScreenDisappeared<NotEnoughPremiumScreen>();
  // The shop the club was opened from comes forward: the club and its list close.
  co_await WaitScreenDisappeared<VipInfoScreen>();
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  // The screen instances are compared, so an open shop with another screen over it does not pass.
  Check(DependencyInjector::Resolve<UIManager>()->ActiveScreen() ==
            DependencyInjector::Resolve<UIManager>()->GetScreen<ShopScrollMainScreen>(),
        "the shop is the screen on top");
}

Routine UITestVip::LevelUpPopupOnLobby() {
  // The last argument asks for the popup; the other scenarios pass false there so that nothing
  // covers the lobby.
  co_await Seed(true, true, 1, 1, true, true);
  co_await WaitScreenAppeared<VipStatusPopupScreen>();
  co_await CloseLevelUpPopups();
  // The club is expected to open by itself once the popups are closed; nothing here presses a way
  // into it.
  co_await WaitScreenAppeared<VipInfoScreen>();
}

// Expected texts are built from the game's own localized pattern, so the check holds in any
// language. Level 2 expects the pattern filled with 2 on the left label and 3 on the right.
Routine UITestVip::CheckLevelBar(std::string bar, int32_t level, std::string which) {
  co_await WaitFor(New<ObjectAppeared>(bar + "/Current/Label"));
  co_await WaitFor(New<ObjectAppeared>(bar + "/Next/Label"));
  Check(Text(bar + "/Current/Label") == Format(Localize("labelVipLevel"), level),
        "the " + which + " bar's current level");
  Check(Text(bar + "/Next/Label") == Format(Localize("labelVipLevel"), level + 1),
        "the " + which + " bar's next level");
}

Routine UITestVip::VipLevelOnProgressBarIsCorrect() {
  // The bars name the seeded level, not whatever the profile came to hold.
  constexpr int32_t level = 2;
  // Prizes are not random here, and the one point seeded leaves the level itself at 2.
  co_await Seed(true, false, level, 1, false, false);
  co_await OpenPremiumShop();
  const std::string bar = VIP_PROGRESSBAR;
  co_await CheckLevelBar(bar, level, "shop");
  co_await Press(VIP_PROGRESSBAR);
  co_await WaitScreenAppeared<VipInfoScreen>();
  const std::string info = "Screen-VipInfo/Progress";
  co_await CheckLevelBar(info, level, "club");
  co_await PressBack();
}
