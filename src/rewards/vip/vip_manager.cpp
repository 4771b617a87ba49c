/*
 * Answers questions about the player's VIP level, status and bonuses from the settings'
 * configuration and the current profile, sells VIP time and decides when VIP popups open. Nearly
 * every query passes through the configuration's active flag, then the VIP record, then the bonus
 * list of a level, so a gap at one step ends in a neutral result. Around a profile update, the
 * handler that runs before the merge stores the old paid state and the one after it compares,
 * which either marks the activation popup as due or shows a ticker. The popup methods use that
 * mark and the last seen level, and report back through their callbacks.
 */
#include "rewards/vip/vip_manager.h"

#include "rewards/vip/vip_info_screen.h"
#include "rewards/vip/vip_status_popup_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "social/tickers/tickers_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Coupon.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PrizeSource.h"
#include "wire/Profile.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseVipStatusRequest.h"
#include "wire/PurchaseVipStatusResponse.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Vip.h"
#include "wire/VipBonus.h"
#include "wire/VipBonusInAppAmount.h"
#include "wire/VipBonusInAppVipPoints.h"
#include "wire/VipBonusType.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatus.h"
#include "wire/VipStatusPurchase.h"
#include "wire/VipStatusPurchaseConfig.h"
#include "wire/network_common_constants.h"

REFLECT(VipManager, Object);
SERVICE(VipManager)

VipManager::VipManager() = default;
VipManager::~VipManager() = default;

// The three handlers work as a set: the one before an update records the old state, the one after
// it compares, and a profile switch starts the record afresh. Each subscription here needs its
// counterpart in Dispose.
void VipManager::PostConstruct() {
  appEventDispatcher->BeforeProfileUpdate += {this, &VipManager::OnBeforeProfileUpdate};
  appEventDispatcher->OnProfileUpdate += {this, &VipManager::OnProfileUpdate};
  appEventDispatcher->OnProfileSwitched += {this, &VipManager::OnProfileSwitched};
  // Takes the starting state as the baseline, so a paid interval already running at this point is
  // not taken for a new activation by the next update.
  ResetRemembered();
}

// Without a dispatcher there is nothing to detach from, so the method ends early.
void VipManager::Dispose() {
  if (!appEventDispatcher) return;
  appEventDispatcher->BeforeProfileUpdate -= {this, &VipManager::OnBeforeProfileUpdate};
  appEventDispatcher->OnProfileUpdate -= {this, &VipManager::OnProfileUpdate};
  appEventDispatcher->OnProfileSwitched -= {this, &VipManager::OnProfileSwitched};
}

// Server time, since the VIP intervals are compared with it. Without settings the time is 0.
int64_t VipManager::Now() const {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

Ptr<wire::VipConfig> VipManager::VipConfig() const {
  return settings ? settings->VipConfig : nullptr;
}

Ptr<wire::Vip> VipManager::VipProfile() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Thrift() ? profile->Thrift()->Vip() : nullptr;
}

bool VipManager::HasVipConfig() const {
  return VipConfig() != nullptr;
}

bool VipManager::HasVipProfile() const {
  return VipProfile() != nullptr;
}

bool VipManager::IsVipConfigActive() const {
  auto config = VipConfig();
  return config && config->HasActive() && config->Active();
}

// Level 0 stands for "no VIP": GetVipLevelConfig gives null for it, so every bonus looked up
// through the current level is absent too while the configuration is off or the record is missing.
int32_t VipManager::CurrentVipLevel() const {
  auto vip = VipProfile();
  return IsVipConfigActive() && vip ? vip->Level() : 0;
}

int32_t VipManager::CurrentVipPoints() const {
  auto vip = VipProfile();
  return IsVipConfigActive() && vip ? vip->Points() : 0;
}

int32_t VipManager::VipConfigLevelsCount() const {
  auto config = VipConfig();
  return config && config->Levels() ? config->Levels()->Count() : 0;
}

// Levels count from 1 and may not exceed the number of entries. The entry at index level - 1 is
// tried first, so level 3 looks at index 2; the scan serves a list that is not in level order or
// has an empty entry there.
Ptr<wire::VipLevelConfig> VipManager::GetVipLevelConfig(int32_t vipLevel) const {
  if (vipLevel <= 0 || vipLevel > VipConfigLevelsCount()) return nullptr;
  // The range check above also proves that the configuration and its list exist, because the count
  // is 0 without them and every positive level would have been turned away.
  const auto& levels = *VipConfig()->Levels();
  auto entry = levels[static_cast<size_t>(vipLevel - 1)];
  if (entry && entry->Level() == vipLevel) return entry;
  for (const auto& level : levels)
    if (level && level->Level() == vipLevel) return level;
  return nullptr;
}

bool VipManager::IsVipStatusFree() const {
  auto config = VipConfig();
  // The active check has to come first: it is what guarantees that config is not null in the rest
  // of the expression.
  return IsVipConfigActive() && config->HasStatusFree() && config->StatusFree();
}

// Tells a paid interval from the free-for-all status. While the status is free for everyone this
// is false even if the record holds a running interval, so the activation popup and the time-added
// ticker stay quiet then.
bool VipManager::IsVipStatusActiveNotFree(const Ptr<wire::Vip>& vip) const {
  if (!IsVipConfigActive() || IsVipStatusFree() || !vip) return false;
  const auto& status = vip->Status();
  const auto& interval = status ? status->ActiveInterval() : nullptr;
  if (!interval) return false;
  int64_t now = Now();
  // The start belongs to the interval and the end does not: with 100 to 200 the status is active
  // at 100 and at 199, but no longer at 200.
  return interval->Starts() <= now && now < interval->Ends();
}

bool VipManager::IsVipStatusActiveNotFree() const {
  return IsVipStatusActiveNotFree(VipProfile());
}

// A player without a VIP record has no active status even while it is free for everyone; the null
// check comes before the free check for that reason.
bool VipManager::IsVipStatusActive(const Ptr<wire::Vip>& vip) const {
  if (!vip) return false;
  return IsVipStatusActiveNotFree(vip) || IsVipStatusFree();
}

bool VipManager::IsVipStatusActive() const {
  return IsVipStatusActive(VipProfile());
}

bool VipManager::IsVipStatusActive(const Ptr<::Profile>& profile) const {
  return profile && profile->Thrift() && IsVipStatusActive(profile->Thrift()->Vip());
}

// The end is not compared with the clock, so an interval that has run out still gives its old end.
// OnProfileUpdate relies on this value to see whether time was added.
int64_t VipManager::GetVipStatusActiveIntervalEnds() const {
  auto vip = VipProfile();
  if (!IsVipConfigActive() || !vip || !vip->Status()) return -1;
  const auto& interval = vip->Status()->ActiveInterval();
  return interval && interval->HasEnds() ? interval->Ends() : -1;
}

// Nothing is on sale while the status is free. The first check also ensures that the configuration
// read below it exists.
bool VipManager::IsVipStatusPurchaseActive() const {
  if (!IsVipConfigActive() || IsVipStatusFree()) return false;
  const auto& purchase = VipConfig()->VipStatusPurchase();
  return purchase && purchase->HasActive() && purchase->Active();
}

// The first bonus of the type wins if a level lists several. An unknown level and a level without
// bonuses both give null, so callers test one pointer for all these cases.
Ptr<wire::VipBonus> VipManager::LevelBonus(int32_t level, wire::VipBonusType type) const {
  auto config = GetVipLevelConfig(level);
  if (!config || !config->Bonuses()) return nullptr;
  for (const auto& bonus : *config->Bonuses())
    if (bonus && bonus->Type() == type) return bonus;
  return nullptr;
}

Ptr<wire::VipBonus> VipManager::CurrentBonus(wire::VipBonusType type) const {
  return LevelBonus(CurrentVipLevel(), type);
}

// The discount belongs to players whose status is already active. Someone whose time has run out
// pays the full gold, whatever level they hold. PurchaseVipStatusForGold charges this same figure.
int32_t VipManager::GetVipStatusPurchasePrice(const Ptr<wire::VipStatusPurchase>& offer) const {
  if (!offer) return 0;
  int32_t gold = offer->Gold();
  if (!IsVipStatusActive()) return gold;
  auto bonus = CurrentBonus(wire::VipBonusType::VIP_STATUS_PURCHASE);
  if (!bonus || !bonus->HasValue()) return gold;
  // Worked out in single precision, as the price tiles show it.
  float discount = static_cast<float>(gold * bonus->Value()) / -100.0f;
  // The discount is negative, so adding it lowers the price. With 99 gold and a bonus value of 10
  // it is -9.9, the sum is 89.1 and the price becomes 90.
  return static_cast<int32_t>(std::ceil(discount + static_cast<float>(gold)));
}

// Shared by the bonuses that are plain numbers. They need an active status as well as the level,
// and 0 means that nothing is added, so callers can add the result without a check.
int32_t VipManager::ActiveBonusValue(wire::VipBonusType type) const {
  if (!IsVipStatusActive()) return 0;
  auto bonus = CurrentBonus(type);
  return bonus ? bonus->Value() : 0;
}

namespace {
bool Lists(const Ptr<List<std::string>>& ids, const std::string& id) {
  return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}
// Multiplies as double, so a large amount times the percent does not overflow int32_t before the
// division. A fraction goes in the player's favour: 15 percent of 250 is 37.5 and gives 38.
int32_t PercentRoundedUp(int32_t amount, int32_t percent) {
  return static_cast<int32_t>(std::ceil(static_cast<double>(amount) * percent / 100.0));
}
}  // namespace

// Ordinary products pass before any VIP check, so they stay available with VIP switched off. For
// the others the bonus is looked for at the current level alone; a lower level's access bonus does
// not carry over by itself.
bool VipManager::IsProductAvailable(const wire::PurchaseProduct& product) const {
  if (!product.VipOnly()) return true;
  if (!IsVipConfigActive()) return false;
  Ptr<wire::VipLevelConfig> level = GetVipLevelConfig(CurrentVipLevel());
  if (!level || !level->Bonuses()) return false;
  for (const Ptr<wire::VipBonus>& bonus : *level->Bonuses())
    if (bonus && bonus->Type() == wire::VipBonusType::IN_APP_ACCESS) return true;
  return false;
}

// Gives the extra amount alone, not the total. GetVipPoints below differs in this: it returns the
// product's points with the bonus already added.
int32_t VipManager::GetInAppBonus(const wire::PurchaseProduct& product) const {
  if (!IsVipStatusActive()) return 0;
  auto bonus = CurrentBonus(wire::VipBonusType::IN_APP_AMOUNT);
  if (!bonus || !bonus->InAppAmount() ||
      !Lists(bonus->InAppAmount()->PurchaseProductIds(), product.Id()))
    return 0;
  return PercentRoundedUp(product.BaseAmount(), bonus->Value());
}

// The product's own points are the floor: an inactive status, a missing bonus or a product outside
// the bonus list each leave them unchanged. With 30 points and a bonus value of 15 the extra is
// 4.5, rounded up to 5, so the result is 35.
int32_t VipManager::GetVipPoints(const wire::PurchaseProduct* product) const {
  if (!product) return 0;
  int32_t points = product->VipPoints();
  if (!IsVipStatusActive()) return points;
  auto bonus = CurrentBonus(wire::VipBonusType::IN_APP_VIP_POINTS);
  if (!bonus || !bonus->InAppVipPoints() ||
      !Lists(bonus->InAppVipPoints()->PurchaseProductIds(), product->Id()))
    return points;
  return points + PercentRoundedUp(points, bonus->Value());
}

int32_t VipManager::GetAdditionalMarketSlots() const {
  return ActiveBonusValue(wire::VipBonusType::MARKET_SLOT);
}

int32_t VipManager::GetAdditionalConsumablesSlots() const {
  return ActiveBonusValue(wire::VipBonusType::CONSUMABLE_SLOT);
}

int32_t VipManager::GetCarDisassemblePercentageBonus() const {
  return ActiveBonusValue(wire::VipBonusType::CAR_DISASSEMBLE_FUNDS);
}

// The bonus value is itself the price in premium currency, not a percent off. That price is a new
// object on each call, so setting its amount leaves the configuration untouched.
Ptr<wire::Price> VipManager::GetCustomizationCouponPrice() const {
  if (IsVipStatusActive()) {
    auto bonus = CurrentBonus(wire::VipBonusType::CUSTOMIZATION_COUPON);
    if (bonus && bonus->HasValue()) {
      auto price = New<wire::Price>();
      price->SetPremiumAmount(bonus->Value());
      return price;
    }
  }
  int32_t id =
      wire::network_commonConstants::COUPON_PRICELIST()->Get(wire::Coupon::CUSTOMIZATION, 3201);
  return settings ? settings->GetPrice(id) : nullptr;
}

bool VipManager::IsCustomizationActive() const {
  return IsVipStatusActive() && CurrentBonus(wire::VipBonusType::CUSTOMIZATIONS);
}

// Goes upwards from level 1, so the first match is the lowest level. It reads the configuration's
// levels and does not ask for the player's level or status.
int32_t VipManager::GetCustomizationActiveLevel() const {
  for (int32_t level = 1; level <= VipConfigLevelsCount(); ++level)
    if (LevelBonus(level, wire::VipBonusType::CUSTOMIZATIONS)) return level;
  return -1;
}

bool VipManager::IsBlueprintAnalysisActive() const {
  return IsVipStatusActive() && CurrentBonus(wire::VipBonusType::ANALYZE_BLUEPRINT);
}

bool VipManager::IsAvatarFrameActive() const {
  return IsVipStatusActive() && CurrentBonus(wire::VipBonusType::VIP_AVATAR_FRAME);
}

// Judges the profile passed in by its own status and level, not by the current player's, so it can
// serve for another player's profile too.
bool VipManager::IsAvatarFrameActive(const Ptr<::Profile>& profile) const {
  if (!IsVipConfigActive() || !IsVipStatusActive(profile)) return false;
  // The chain of pointers needs no checks here: IsVipStatusActive(profile) is true only with a
  // profile, its record and its VIP part present.
  return LevelBonus(profile->Thrift()->Vip()->Level(), wire::VipBonusType::VIP_AVATAR_FRAME) !=
         nullptr;
}

Ptr<wire::Prize> VipManager::CollectPrize(int32_t vipLevel) const {
  auto config = GetVipLevelConfig(vipLevel);
  if (!config || !config->Prize()) return nullptr;
  // The box list is replaced below, so the work is done on a copy; otherwise the shared level
  // configuration would lose boxes for later callers.
  auto prize = wire::Clone(config->Prize());
  if (!prize->PrizeBoxes()) return prize;
  const auto& profile = settings->Profile();
  const auto& held = profile && profile->Thrift() ? profile->Thrift()->Prizeboxes() : nullptr;
  auto kept = New<List<Ptr<wire::PrizePrizeBox>>>();
  // Each configured box stays if the profile holds one of the same type whose source is VIP_LEVEL.
  // A box of that type from another source does not count. With types A and B configured and a
  // VIP-level A held, the copy lists A alone; with no profile it lists none.
  for (const auto& box : *prize->PrizeBoxes()) {
    bool owned = false;
    if (held && box) {
      for (const auto& b : *held)
        owned |= b && b->Source() == wire::PrizeSource::VIP_LEVEL && b->Type() == box->Type();
    }
    if (owned) kept->Add(box);
  }
  prize->SetPrizeBoxes(kept);
  return prize;
}

// Runs in stages: price, sale check, funds, request. A null offer, a refused price or missing
// funds end it before the request, and then neither callback fires, so a caller must not wait for
// one to unlock its screen.
void VipManager::PurchaseVipStatusForGold(const Ptr<wire::VipStatusPurchase>& purchase,
                                          Callback<> onSuccess, Callback<> onFailure) {
  if (!purchase) return;
  int32_t price = GetVipStatusPurchasePrice(purchase);
  // VIP time is never given away: gold the server sent at zero or below is its fault.
  if (!PriceChecks::IsForSale(price)) {
    DependencyInjector::Resolve<PriceManager>()->RefuseImpossibleAmount("VIP time", price);
    return;
  }
  const auto& profile = settings->Profile();
  // A negative balance counts as 0, so the missing amount shown is at most the price. With a price
  // of 90 and 40 held, the popup asks for 50.
  int32_t held = profile ? std::max(profile->PremiumFunds(), 0) : 0;
  // The test uses the price the request carries and the tile shows, so a player who can pay
  // the VIP price is not sent away for the list price.
  if (held < price) {
    Log::InfoFormat("Not enough premium funds for VIP time: {0} missing", price - held);
    OpenNotEnoughPopup(true, price - held);
    return;
  }
  // The request gets an offer of its own with the reduced gold and the same days. Writing the
  // price into the passed offer would have it discounted again on the next purchase.
  auto offer = New<wire::VipStatusPurchase>();
  offer->SetGold(price);
  offer->SetDays(purchase->Days());
  auto request = New<wire::PurchaseVipStatusRequest>();
  request->SetVipStatusPurchase(offer);
  client->Send<wire::PurchaseVipStatusResponse>(
      wire::Operation::PURCHASE_VIP_STATUS, request,
      {{Keep{this},
        [onSuccess](const Ptr<wire::PurchaseVipStatusResponse>&) { onSuccess.Fire(); }}},
      // VIP time the server sold though the answer was lost ends as bought: the sync already
      // holds the new status, and the buyer is shown it as after an answered purchase.
      Callback<Failure>{{Keep{this}, [onSuccess, onFailure](Failure failure) {
                           if (AppliedThoughLost(failure))
                             onSuccess.Fire();
                           else
                             onFailure.Fire();
                         }}});
}

// Without a profile or its cross-session data this gives 0, so any level from 1 up then looks
// unseen.
int32_t VipManager::LastSeenVipLevelPopup() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return 0;
  return profile->CrossSessionData->LastSeenVipLevelPopup();
}

// The level is stored as given, without a check that it is higher than the old one. Without
// cross-session data the call has no effect.
void VipManager::SetLastSeenVipLevelPopup(int32_t level) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return;
  profile->CrossSessionData->SetLastSeenVipLevelPopup(level);
}

// Reads the present state as the "previous" one, drops an activation popup still due for the
// former profile and makes the next update count as the first again. Run at start and on each
// profile switch, it keeps one profile's state from being compared with another's.
void VipManager::ResetRemembered() {
  prevIsVipStatusActiveNotFree_ = IsVipStatusActiveNotFree();
  prevVipStatusActiveIntervalEnds_ = GetVipStatusActiveIntervalEnds();
  prevHadVipRecord_ = HasVipProfile();
  wasNeededShowVipStatusActivatedPopup_ = false;
  isFirstProfileUpdate_ = true;
}

void VipManager::OnProfileSwitched(const Ptr<::Profile>&) {
  ResetRemembered();
}

namespace {
// The analytics services hear of a new VIP level before the update that brings it is merged.
void ReportLevelUp(const Ptr<wire::Vip>& before, const Ptr<wire::Profile>& update) {
  const Ptr<wire::Vip> after = update ? update->Vip() : nullptr;
  if (!after || !after->HasLevel()) return;
  if (after->Level() <= (before ? before->Level() : 0)) return;
  if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>())
    analytics->TrackVipLevelUp(after->Level());
  if (auto firebase = DependencyInjector::Resolve<FirebaseAnalyticsManager>())
    firebase->TrackVipLevelUp(after->Level());
}
}  // namespace

// Updates to profiles other than the current one are ignored, since the remembered values describe
// the current player.
void VipManager::OnBeforeProfileUpdate(const Ptr<::Profile>& profile,
                                       const Ptr<wire::Profile>& received) {
  if (!profile || profile != settings->Profile()) return;
  // Has to run before the merge, while VipProfile still gives the old level to compare with.
  ReportLevelUp(VipProfile(), received);
  // Read again here although OnProfileUpdate stored it last time, because the clock alone can end
  // an interval between two updates. If time ran out in between, a new purchase then counts as an
  // activation and not as added time.
  prevIsVipStatusActiveNotFree_ = IsVipStatusActiveNotFree();
  prevVipStatusActiveIntervalEnds_ = GetVipStatusActiveIntervalEnds();
  prevHadVipRecord_ = HasVipProfile();
}

void VipManager::OnProfileUpdate(const Ptr<::Profile>& profile) {
  if (!profile || profile != settings->Profile()) return;
  bool first = isFirstProfileUpdate_;
  // Cleared before anything else is decided, so the rule for a freshly loaded profile applies to
  // one update after each reset, whether or not a VIP record arrived with it.
  isFirstProfileUpdate_ = false;
  // A profile loaded before its first VIP record counts every level it arrives with as seen.
  if (first && !prevHadVipRecord_ && HasVipProfile() && CurrentVipLevel() > LastSeenVipLevelPopup())
    SetLastSeenVipLevelPopup(CurrentVipLevel());
  bool paid = IsVipStatusActiveNotFree();
  int64_t ends = GetVipStatusActiveIntervalEnds();
  // From unpaid to paid, the popup is marked as due and left for ShowVipStatusActivatedPopup to
  // open. From paid to paid with a later end, say 1500 after 1000, a ticker is enough. An
  // unchanged end or a lapsed status does neither.
  if (paid && !prevIsVipStatusActiveNotFree_) {
    wasNeededShowVipStatusActivatedPopup_ = true;
  } else if (paid && prevIsVipStatusActiveNotFree_ && ends > prevVipStatusActiveIntervalEnds_) {
    DependencyInjector::Resolve<TickersManager>()->ShowLocalizedMessage(
        Localize("labelVipTimeAddTicker"));
    Log::Info("VIP time added");
  }
  prevIsVipStatusActiveNotFree_ = paid;
  prevVipStatusActiveIntervalEnds_ = ends;
  prevHadVipRecord_ = HasVipProfile();
}

// One step of the chain at a time: a new-level popup that was shown leads on to the VIP screen,
// otherwise the activation popup gets its turn. When the level popup is shown, a due activation
// popup stays marked for a later call.
void VipManager::ShowVipProgressPopup(Callback<> onClosed) {
  int32_t level = CurrentVipLevel();
  ShowNewVipLevelPopup(level, {{Keep{this}, [this, level, onClosed](bool shown) {
                                  if (shown) {
                                    ShowVipScreen(onClosed);
                                    return;
                                  }
                                  ShowVipStatusActivatedPopup(level, onClosed);
                                }}});
}

// A refusal loses nothing: both popup methods change their seen level or due mark after a popup
// has opened, so the same popup can be tried again later.
bool VipManager::MayOpenVipPopup() const {
  if (!uiManager || uiManager->DoesScreenExist<VipStatusPopupScreen>()) return false;
  // A running tutorial's overlay takes every press but those on its target, which the popup
  // would cover: the player would be stuck under both. The level stays unseen until later.
  if (DependencyInjector::Has<TutorialsManager>()) {
    // A paused tutorial does not hold the popup back; an active one that is not paused does.
    auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
    if (tutorials->IsTutorialActive() && !tutorials->IsPaused()) return false;
  }
  ScreenController* top = uiManager->ActiveScreen();
  return !top || top->GetState() != ScreenController::State::SHOWING;
}

// The callback's argument tells whether a popup was shown. False comes at once, before this method
// returns; true comes when the popup closes.
void VipManager::ShowNewVipLevelPopup(int32_t vipLevel, Callback<bool> onClosed) {
  int32_t seen = LastSeenVipLevelPopup();
  bool due = IsVipConfigActive() && vipLevel > seen;
  auto* popup = due && MayOpenVipPopup() ? uiManager->Open<VipStatusPopupScreen>() : nullptr;
  if (!popup) {
    onClosed.Fire(false);
    return;
  }
  // Marked as seen on opening, not on closing, so a second call while the popup is up finds
  // nothing due. The old value stays in a local for the line below.
  SetLastSeenVipLevelPopup(vipLevel);
  // One popup covers every level not yet seen: with 2 seen and level 5 reached it is given 3 to 5.
  popup->Init(VipStatusPopupScreen::PopupMode::NewVipLevel, seen + 1, vipLevel);
  popup->OnClosed += {Keep{this}, [onClosed] { onClosed.Fire(true); }};
}

void VipManager::ShowVipStatusActivatedPopup(int32_t vipLevel, Callback<> onClosed) {
  auto* popup = wasNeededShowVipStatusActivatedPopup_ && MayOpenVipPopup()
                    ? uiManager->Open<VipStatusPopupScreen>()
                    : nullptr;
  if (!popup) {
    onClosed.Fire();
    return;
  }
  // The mark is cleared once a popup has really opened; if opening was refused, it stays set and
  // the caller's flow goes on through the callback.
  wasNeededShowVipStatusActivatedPopup_ = false;
  popup->Init(VipStatusPopupScreen::PopupMode::VipStatusActivated, vipLevel, vipLevel);
  popup->OnClosed += {Keep{this}, [onClosed] { onClosed.Fire(); }};
}

void VipManager::ShowVipScreen(Callback<> onClosed) {
  // With VIP off or no screen opened, the callback still fires, so a flow that waits for the
  // screen to close is not left hanging.
  auto* screen = IsVipConfigActive() && uiManager ? uiManager->Open<VipInfoScreen>() : nullptr;
  if (!screen) {
    onClosed.Fire();
    return;
  }
  screen->Init();
  screen->OnClosed += {Keep{this}, [onClosed] { onClosed.Fire(); }};
}
