/*
 * Lobby tiles that open features rather than events: the shop's crates, the item storage, the
 * lucky wheel, the mechanic and the garage. The base catches the press, from a lobby tile or a
 * plain button, and hands it to `OpenTile`; `UpdateTile` brings a tile's look in line with the
 * player's state. The wheel and the mechanic lock themselves through `FollowAvailability`, which
 * acts on changes only. The crates tile needs `Init` before `UpdateTile`: the first builds the
 * countdown, the second feeds it, and the countdown's own events then switch the look.
 */
#include "lobby/feature_tiles.h"

#include "cars/garage/garage_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_tile.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/crates/crate_views.h"
#include "rewards/fortune_wheel/fortune_wheel_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "wire/Config.h"
#include "wire/CrateConfig.h"
#include "wire/CrewSpeciality.h"
#include "wire/OpenCratesInfo.h"
#include "wire/Profile.h"

REFLECT(LobbyFeatureTile, Component, OPTIONAL(lockedLook), METHOD(OnPointerClick));
REFLECT(CratesTile, LobbyFeatureTile, FIELD(timerText), OPTIONAL(timerLine), OPTIONAL(loadingGO),
        OPTIONAL(openShopButton), OPTIONAL(claimButtonImage), OPTIONAL(freeCrateAvailableLook),
        OPTIONAL(freeCrateUnavailableLook), FIELD(claimButtonAvailableColor),
        FIELD(claimButtonUnavailableColor), METHOD(OpenTile));
REFLECT(ItemsTile, LobbyFeatureTile, METHOD(OnClick));
REFLECT(LuckyWheelTile, LobbyFeatureTile);
REFLECT(MechanicTile, LobbyFeatureTile);
REFLECT(MyCarsTile, LobbyFeatureTile, OPTIONAL(carCount), METHOD(OnClick));

// --- base ---

void LobbyFeatureTile::Awake() {
  // A lobby tile on the same object routes presses through its own callbacks.
  if (auto* tile = GameObject()->GetComponent<LobbyTile>()) {
    // Enabled and disabled presses share one handler, so a locked tile still reaches `OpenTile`.
    // The mechanic's unlock message depends on that.
    tile->OnEnabledTileClick = {{this, &LobbyFeatureTile::OnPointerClick}};
    tile->OnDisabledTileClick = {{this, &LobbyFeatureTile::OnPointerClick}};
  } else {
    // A feature on a plain button: the button's own `on_click` stays the template's.
    UIExtensions::ListenClick(*GameObject(), {this, &LobbyFeatureTile::OnPointerClick});
  }
}

void LobbyFeatureTile::OnPointerClick() {
  OpenTile();
}

// Either part may be absent: a feature on a plain button has no lobby tile to lock, and
// `lockedLook` is optional.
void LobbyFeatureTile::ApplyLock(bool lockedNow) {
  if (auto* tile = GameObject()->GetComponent<LobbyTile>()) tile->SetIsLocked(lockedNow);
  if (SceneObject* look = lockedLook.get()) look->SetActive(lockedNow);
}

// `unlocked` is the caller's record of the state last applied. With false stored and true coming
// in, the lock is lifted and true is stored; the next true returns at once. A first call that
// matches the stored value applies nothing, so the flag's starting value has to agree with the
// look the tile starts with.
void LobbyFeatureTile::FollowAvailability(bool available, bool& unlocked) {
  if (available == unlocked) return;
  ApplyLock(!available);
  unlocked = available;
}

// --- crates ---

int64_t CratesTile::TimeToFreeCrate() const {
  // Time left is the last opening plus the cooldown minus the server's clock: opened at 1000 with
  // a cooldown of 600, it gives 400 at 1200 and -100 at 1700, so callers must expect negatives. No
  // settings, profile or crate record gives 0; a missing crate configuration counts as no
  // cooldown.
  if (!settings || !settings->Profile()) return 0;
  const Ptr<wire::OpenCratesInfo>& info = settings->Profile()->Thrift()->OpenCratesInfo();
  if (!info) return 0;
  int64_t cooldown = 0;
  const Ptr<::Config>& config = settings->Config();
  if (config && config->GetThriftData() && config->GetThriftData()->CrateConfig())
    cooldown = config->GetThriftData()->CrateConfig()->FreeCrateCoolDown();
  return info->OpenFreeCrateDate() + cooldown - settings->CurrentServerTimestamp();
}

bool CratesTile::IsFreeCrateAvailable() const {
  // A player without a crate record counts as having a free crate. Otherwise it is ready once the
  // time left is 0 or less; at 1 it is still waiting.
  bool noRecord =
      !settings || !settings->Profile() || !settings->Profile()->Thrift()->OpenCratesInfo();
  return noRecord || TimeToFreeCrate() < 1;
}

void CratesTile::Init() {
  // Kept so that `OnEnable` can tell whether availability has changed since.
  isFreeCrateAvailable_ = IsFreeCrateAvailable();
  // Unavailable until the first update says otherwise.
  if (UiPicture* image = claimButtonImage.get()) image->color = claimButtonUnavailableColor;
  UiText* text = timerText.get();
  // A repeated call stops here, so the countdown's events are not subscribed twice. Without a
  // timer text no countdown is made, and `UpdateTile` skips it.
  if (!text || freeCrateTimer_) return;
  Timer* timer = text->GameObject()->GetComponent<Timer>();
  // A timer already on the text keeps its own format; only one added here is set to HMS.
  if (!timer) {
    timer = text->GameObject()->AddComponent<Timer>().get();
    timer->timeFormat = DateUtils::TimeFormat::HMS;
  }
  freeCrateTimer_ = New<Crates::FreeCrateTimer>();
  freeCrateTimer_->timer = timer;
  freeCrateTimer_->TimerStarted += {this, &CratesTile::OnFreeCrateCountdownStarted};
  freeCrateTimer_->TimerEnded += {this, &CratesTile::OnFreeCrateReady};
}

namespace {

// The shop lists crates only where the configuration sells them instead of prize boxes.
bool CratesOffered(const Settings* settings) {
  // Missing settings or configuration count as crates not being offered.
  return settings && settings->Config() && settings->Config()->UseCrateInsteadPrizeBox();
}

}  // namespace

void CratesTile::ShowFreeCrateLine() {
  // Without crates the tile leads to the prize boxes, and no free crate waits there.
  UiText* text = timerText.get();
  // The whole line is switched when the template has one, otherwise just the text's own object.
  SceneObject* line = timerLine ? timerLine.get() : text ? text->GameObject() : nullptr;
  if (line) line->SetActive(CratesOffered(settings.get()));
}

void CratesTile::ShowFreeCrateLook(bool available) {
  // Where the shop sells no crates no free one waits, so the tile never looks ready.
  available = available && CratesOffered(settings.get());
  if (UiPicture* image = claimButtonImage.get())
    image->color = available ? claimButtonAvailableColor : claimButtonUnavailableColor;
  if (SceneObject* look = freeCrateAvailableLook.get()) look->SetActive(available);
  if (SceneObject* look = freeCrateUnavailableLook.get()) look->SetActive(!available);
}

void CratesTile::OnFreeCrateCountdownStarted() {
  ShowFreeCrateLook(false);
}

void CratesTile::OnFreeCrateReady() {
  ShowFreeCrateLook(true);
  // The countdown's line says that the crate is ready instead.
  if (UiText* text = timerText.get()) {
    text->SetText(Localize("labelFreeCrateReady"));
    text->GameObject()->SetActive(true);
  }
  // Has to come last: without a `timerLine` it switches the same object activated just above, and
  // so hides the text again where crates are not offered.
  ShowFreeCrateLine();
}

void CratesTile::OnEnable() {
  if (!settings) return;
  bool now = IsFreeCrateAvailable();
  // Availability that changed since the last check swaps the shop button for the loading sign.
  // `UpdateTile` swaps them back, so it has to run afterwards.
  if (now != isFreeCrateAvailable_) {
    isFreeCrateAvailable_ = now;
    if (SceneObject* b = openShopButton.get()) b->SetActive(false);
    if (SceneObject* l = loadingGO.get()) l->SetActive(true);
  }
  CratesAnalytics::SendCrateWidgetWasOnScreen("lobby");
}

void CratesTile::UpdateTile() {
  // The time left may be zero or negative here, when the crate is already waiting.
  if (freeCrateTimer_ && settings)
    freeCrateTimer_->InitTimer(TimeToFreeCrate(), settings->CurrentServerTimestamp());
  ShowFreeCrateLine();
  if (SceneObject* b = openShopButton.get()) b->SetActive(true);
  if (SceneObject* l = loadingGO.get()) l->SetActive(false);
}

void CratesTile::OpenTile() {
  // The category is requested only if the shop screen did open.
  if (auto* shop = DependencyInjector::Resolve<UIManager>()->Open<ShopScrollMainScreen>())
    shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::prizebox);
}

// --- items ---

void ItemsTile::OnClick() {
  VMInventory::Open(VMInventory::MarketTab::Storage);
}

// --- lucky wheel ---

bool LuckyWheelTile::IsWheelAvailable() const {
  // Without its manager the wheel counts as unavailable, which keeps the tile locked.
  return fortuneWheelManager && fortuneWheelManager->IsAvailable();
}

void LuckyWheelTile::UpdateTile() {
  FollowAvailability(IsWheelAvailable(), isUnlock_);
}

void LuckyWheelTile::OpenTile() {
  // The wheel's press is the lobby's ad buttons' (the template names it on the tile's button),
  // so opening the tile presses that button.
  if (auto* button = GameObject()->GetComponent<UiButton>()) button->Press();
}

// --- mechanic ---

bool MechanicTile::IsAvailable() const {
  return crewManager && !crewManager->IsCrewMemberLocked(wire::CrewSpeciality::MECHANIC);
}

void MechanicTile::UpdateTile() {
  FollowAvailability(IsAvailable(), isUnlock_);
}

void MechanicTile::OpenTile() {
  // Asked afresh rather than read from `isUnlock_`, which is only as recent as the last update. A
  // locked press shows the unlock message, or does nothing when the ticker or settings are
  // missing.
  if (IsAvailable()) {
    MechanicScreen::Launch();
  } else if (tickersManager && settings) {
    tickersManager->ShowLocalizedMessage(LocalizationExtensions::LocalizeUnlockMessage(
        *settings, MechanicUnlockTickerLabel, wire::UnlockableContent::CREW_MECHANIC));
  }
}

// --- my cars ---

void MyCarsTile::UpdateTile() {
  // Injects on demand, and tries again on each update until the settings are there.
  if (!settings) DependencyInjector::InjectObject(*this);
  if (!settings) return;
  int32_t owned = 0, catalogue = 0;
  if (settings->Profile() && settings->Profile()->PlayerCars)
    owned = settings->Profile()->PlayerCars->Count();
  if (settings->Cars()) catalogue = settings->Cars()->Count();
  // A count whose source is missing stays 0; 3 owned cars out of 120 read "<b>3</b>/120".
  if (UiText* text = carCount.get()) text->SetText(Format("<b>{0}</b>/{1}", owned, catalogue));
  LobbyPageHelper::ShowCurrentCar(GameObject()->GetComponent<LobbyTile>(), true);
}

void MyCarsTile::OnClick() {
  if (!uiManager) DependencyInjector::InjectObject(*this);
  // A press while any scene load is under way (its overlay is up) would load twice.
  if (!uiManager || leaving_ || uiManager->IsLoadingShown() ||
      uiManager->HasSceneLoadingOperation())
    return;
  // Set before the load is requested, so a second press is turned away even if neither the overlay
  // nor the load operation shows yet.
  leaving_ = true;
  uiManager->LoadScene(SceneName::Garage, &GarageScreen::StaticType(), {}, false, {});
}
