/*
 * Writes the prize panel of a race and keeps the figures behind it. SetPrizes builds the total
 * step by step from the newer award result, while SetDeprecatedPrizes takes it ready-made from the
 * older awards; both take the repair cost off. Init has to come first, as it clears the row
 * records and stores the settings and event type that the rest reads. Rows that move cash are
 * recorded by RecordRowCash, and GetVisibleRows hands them out with their amounts. The view can
 * also hold the top bar's wallet while a reward video runs, until the total has counted up.
 */
#include "race/results/race_rewards_view.h"

#include "core/injector.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "services/video_offers_manager.h"
#include "social/tickers/tickers_helper.h"
#include "teams/teams_manager.h"
#include "ui/animation/tweens.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/text/sdf_text_extensions.h"
#include "ui/text/ui_format.h"
#include "wire/BonusAward.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/UnlockableContent.h"
#include "wire/VideoOfferType.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

// The total's counting label is optional: without it UpdateTotalFundsByAnimation writes the new
// total at once.
REFLECT(RaceRewardsView, Component, FIELD(rewardsPanel), FIELD(currencyRacePrizeLabel),
        FIELD(currencyRacePrizeCount), FIELD(skillPrizeRoot), FIELD(bonusFundsRoot),
        FIELD(teamBonusRoot), FIELD(rcPointsRoot), FIELD(consumableRoot), FIELD(skillPrizeCount),
        FIELD(bonusFundsCount), FIELD(teamBonusCount), FIELD(rcPointsCount), FIELD(consumableCount),
        FIELD(consumableIcon), FIELD(consumableMultiIcon), FIELD(rtmPrizeRoot), FIELD(rtmBankFeeGO),
        FIELD(rtmBetPrizeCashCount), FIELD(rtmBetPrizeGoldCount), FIELD(rtmBetPrizeLabel),
        FIELD(rtmBankFee), FIELD(totalCashCount), FIELD(totalGoldCount),
        OPTIONAL(totalCashAutoCount), FIELD(videoAdGo));

namespace {

// White marks a team bonus as paid, red marks it as an estimate of what a team would have brought.
// Each branch that writes the amount sets the colour too, so none is left over from an earlier
// fill.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFF0000FF;

void Show(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}

void Write(const Ref<UiText>& t, const std::string& text) {
  if (UiText* u = t.get()) u->SetText(text);
}

void Tint(const Ref<UiText>& t, uint32_t color) {
  if (UiText* u = t.get()) u->SetColor(UiColor{color});
}

// A figure as the labels show it. Beyond an int's range it stays at the nearest end, so that an
// absurd award reads as the largest figure instead of wrapping round to a wrong one.
int Saturated(int64_t v) {
  // The template argument is spelled out because the value and the two int limits differ in type,
  // and clamp could not deduce a single one.
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// An amount taken from the player: never above zero.
int Deduction(int amount) {
  // Accepts either sign: 50 and -50 both give -50. Only a positive amount is negated, so the
  // lowest int cannot overflow.
  return amount > 0 ? -amount : amount;
}

// Adds in 64 bits and then limits the sum: 2,000,000,000 plus 500,000,000 gives 2,147,483,647.
int Plus(int total, int64_t amount) {
  return Saturated(int64_t{total} + amount);
}

// A whole percentage of an amount, to the nearest whole number with halves to the even one. The
// percentage stays an integer throughout: 115 % as a binary fraction is a little under 1.15.
int PercentOf(int amount, int percent) {
  const int64_t hundredths = static_cast<int64_t>(amount) * percent;
  int64_t whole = hundredths / 100, rest = hundredths % 100;
  // Division truncates toward zero, so a negative amount is moved down to the lower whole with a
  // rest of 0 to 99. Then one rounding rule serves both signs: 50 percent of -5 is -250
  // hundredths, first -2 and -50, then -3 and 50, and rounds to -2.
  if (rest < 0) {
    rest += 100;
    --whole;
  }
  // At a rest of exactly 50 the odd whole goes up and the even one stays: 115 percent of 1250 is
  // 1437.5 and gives 1438, while 115 percent of 1230 is 1414.5 and gives 1414.
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return Saturated(whole);
}

// A whole percentage of an amount, rounded up when it leaves a fraction.
int PercentOfRoundedUp(int amount, int percent) {
  const int64_t hundredths = static_cast<int64_t>(amount) * percent;
  int64_t whole = hundredths / 100;
  // 5 percent of 1001 is 50.05 and gives 51. A negative product needs no step, because truncation
  // has already rounded it up.
  if (hundredths % 100 > 0) ++whole;
  return Saturated(whole);
}

// What a percentage above 100 adds to an amount, truncated.
int PercentExtra(int amount, int percent) {
  // At 115 percent an amount of 333 adds 49, from 49.95. Callers ask for it just above 100
  // percent, so it does not lower their totals.
  return Saturated(static_cast<int64_t>(amount) * (int64_t{percent} - 100) / 100);
}

SceneObject* ObjectOf(const Ref<UiText>& t) {
  UiText* u = t.get();
  return u ? u->GameObject() : nullptr;
}

bool InTeam(const Settings* settings) {
  const Ptr<::Profile>& p = settings ? settings->Profile() : nullptr;
  return p && p->Thrift() && IsInTeam(*p->Thrift());
}

}  // namespace

std::string RaceRewardsView::CashAmount(int amount) {
  return std::string("  ") + UiFormat::CASH_ICON_SDF + " " + std::to_string(amount);
}

// The sign stands before the cash icon, not before the digits. The amount is widened before its
// sign is dropped, as the lowest int has no positive counterpart.
std::string RaceRewardsView::CashTotal(int amount) {
  return std::string(amount < 0 ? "-" : "") + " " + UiFormat::CASH_ICON_SDF + " " +
         std::to_string(std::llabs(int64_t{amount}));
}

std::string RaceRewardsView::Multiplier(double m) {
  // At most two decimals, trailing zeros left out.
  // Far beyond any multiplier a race gives, and still inside a long.
  constexpr double kLimit = 1e15;
  // A NaN becomes 0 and huge values are cut off first, because lround has no defined result for a
  // value that does not fit.
  long hundredths = std::isnan(m) ? 0 : std::lround(std::clamp(m * 100.0, -kLimit, kLimit));
  std::string s = std::to_string(hundredths / 100);
  long rest = std::labs(hundredths % 100);
  if (rest != 0) {
    // Examples: 2.0 gives "2", 1.5 leaves 50 and gives "1.5", 1.15 gives "1.15", and 1.05 leaves 5
    // and needs the extra zero for "1.05".
    s += rest % 10 == 0 ? "." + std::to_string(rest / 10)
                        : (rest < 10 ? ".0" : ".") + std::to_string(rest);
  }
  // Between -1 and 0 the whole part is plain 0 and loses the sign, so -0.5 gets its minus back
  // here.
  if (hundredths < 0 && hundredths > -100) s = "-" + s;
  return s;
}

void RaceRewardsView::Init(Settings* settings, wire::EventType eventType) {
  rowCash_.clear();
  settings_ = settings;
  eventType_ = eventType;
}

// One record per row: a second call replaces the amount, which lets SetBonusPrizes correct the
// prize row and lets the real-time setup run again without counting a row twice.
void RaceRewardsView::RecordRowCash(SceneObject* row, int cash) {
  if (!row) return;
  for (auto& [r, c] : rowCash_) {
    if (r.get() == row) {
      c = cash;
      return;
    }
  }
  rowCash_.emplace_back(Ref<SceneObject>(row), cash);
}

int RaceRewardsView::GetRowCash(SceneObject* row) const {
  for (const auto& [r, c] : rowCash_) {
    // The row is tested as well, because the reference of a destroyed row reads as null and would
    // otherwise match a null argument.
    if (row && r.get() == row) return c;
  }
  return 0;
}

// The prize row has no field of its own and is found as the parent of its amount label. Moving
// that label in the layout changes which object gets the recorded cash and which list
// GetVisibleRows walks.
SceneObject* RaceRewardsView::RacePrizeRow() const {
  SceneObject* amount = ObjectOf(currencyRacePrizeCount);
  return amount ? amount->Parent() : nullptr;
}

bool RaceRewardsView::IsRewardsPanelVisible() const {
  SceneObject* panel = rewardsPanel.get();
  return panel && panel->ActiveSelf();
}

// Walks the prize row's siblings in child order, so the result follows the layout. An active row
// without a recorded amount is listed with 0.
std::vector<std::pair<UiRect*, int>> RaceRewardsView::GetVisibleRows() const {
  std::vector<std::pair<UiRect*, int>> rows;
  SceneObject* prize = RacePrizeRow();
  if (SceneObject* list = prize ? prize->Parent() : nullptr) {
    for (int i = 0; i < list->ChildCount(); ++i) {
      SceneObject* child = list->Child(i);
      if (!child->ActiveSelf()) continue;
      if (auto* rect = child->GetComponent<UiRect>()) rows.emplace_back(rect, GetRowCash(child));
    }
  }
  // The consumables may stand outside that list, so they are added at the end unless the walk has
  // already found them. They bring no cash, hence 0.
  if (SceneObject* c = consumableRoot.get(); c->ActiveSelf()) {
    auto* rect = c->GetComponent<UiRect>();
    bool listed = false;
    for (const auto& [r, cash] : rows) listed = listed || r == rect;
    if (rect && !listed) rows.emplace_back(rect, 0);
  }
  return rows;
}

void RaceRewardsView::SetDisplayedTotal(int value) {
  Write(totalCashCount, CashTotal(value));
}

// Moves the label and leaves totalFunds_ as it was. With 1500 on the panel and a video prize of
// 1000 the count runs from 1500 to 2500. The held wallet follows when the count has finished.
void RaceRewardsView::UpdateTotalFundsByAnimation(int modifier) {
  if (AutoCount* count = totalCashAutoCount.get()) {
    // The count ends on the total as the panel writes it everywhere else.
    const int total = Plus(totalFunds_, modifier);
    count->CountAsCurrency(totalFunds_, total, CountCurrency::CASH);
    count->Play({{this, [this, total] {
                    SetDisplayedTotal(total);
                    CountHeldWalletUp();
                  }}});
  } else {
    SetDisplayedTotal(Plus(totalFunds_, modifier));
    CountHeldWalletUp();
  }
}

namespace {

// Asks whether a UIManager is registered before resolving it, and returns null without one.
// Callers then skip the bar.
TopPanel* Bar() {
  if (!DependencyInjector::Has<UIManager>()) return nullptr;
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  return ui ? ui->GetTopPanel() : nullptr;
}

}  // namespace

void RaceRewardsView::HoldWalletForTheVideo() {
  TopPanel* bar = Bar();
  const Ptr<::Profile>& profile = settings_ ? settings_->Profile() : nullptr;
  // The result's own count-up may still hold the bar: that hold ends with its count.
  if (!bar || !profile || bar->WalletHeld()) return;
  bar->HoldWallet(this, profile->Funds(), profile->PremiumFunds());
  walletHeld_ = true;
}

void RaceRewardsView::CountHeldWalletUp() {
  if (!walletHeld_) return;
  // Cleared before the bar is called, so a hold ends once, whichever of the two methods comes
  // first. The later one returns at its first line.
  walletHeld_ = false;
  if (TopPanel* bar = Bar()) bar->CountHeldWalletUp(this);
}

void RaceRewardsView::ReleaseWalletHold() {
  if (!walletHeld_) return;
  walletHeld_ = false;
  if (TopPanel* bar = Bar()) bar->ReleaseWallet(this);
}

bool RaceRewardsView::IsPastProgressionFunnel() const {
  const Ptr<::Profile>& p = settings_ ? settings_->Profile() : nullptr;
  if (!p || !p->Career) return false;
  int s = p->Career->CurrentStageNr();
  int r = p->Career->CurrentRaceNr();
  int maxStage = OnboardingFunnelConstants::MaxStageToKeepRewardedAdsDisabled();
  int maxRace = OnboardingFunnelConstants::MaxRaceToKeepRewardedAdsDisabled();
  // Compares stage first and race second. With limits of stage 2 and race 3, stage 2 race 3 is
  // still inside, while stage 2 race 4 and stage 3 race 1 are past it.
  return s > maxStage || (s == maxStage && r > maxRace);
}

bool RaceRewardsView::TeamUnlocked() const {
  const Ptr<::Profile>& p = settings_ ? settings_->Profile() : nullptr;
  if (!p || !p->Thrift()) return false;
  return Locks(p->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::TEAM);
}

void RaceRewardsView::ShowOverflowTickers(const wire::RaceAwards& awards) {
  auto anyAbove0 = [](const auto& map) {
    for (const auto& [kind, amount] : *map) {
      if (amount > 0) return true;
    }
    return false;
  };
  if (const auto& kits = awards.ConsumablesOverflow(); kits && anyAbove0(kits)) {
    std::vector<wire::Consumable> kinds;
    for (const auto& [kind, amount] : *kits) kinds.push_back(kind);
    TickersHelper::ShowTickerForOverflowConsumables(kinds);
  }
  const auto& boosters = awards.CarBoostersOverflow();
  // Boosters need one condition more than kits: the awards themselves must hold boosters, or an
  // overflow goes unannounced.
  if (boosters && awards.CarBoosters() && awards.CarBoosters()->Count() > 0 &&
      anyAbove0(boosters)) {
    std::vector<wire::CarBooster> kinds;
    for (const auto& [kind, amount] : *boosters) kinds.push_back(kind);
    TickersHelper::ShowTickerForOverflowBoosters(kinds);
  }
}

std::string RaceRewardsView::TeamEstimateText(int estimate) {
  // What a team would have paid, out of nothing won: the amount in the money format.
  std::string text = Localize("labelMoneyFormat");
  // The amount replaces the slot in the localized text, so an estimate of 120 reads "0/120" inside
  // it. A text without the slot is dropped and the bare figure is shown.
  const std::string slot = "{money}";
  const std::string money = "0/" + std::to_string(estimate);
  if (auto at = text.find(slot); at != std::string::npos) {
    text.replace(at, slot.size(), money);
  } else {
    text = money;
  }
  return text;
}

// False means that there is no team config, and callers then leave the row as it stands. True with
// 0 percent means that the config names no bonus for the lowest level, which makes the estimate 0
// and hides the row.
bool RaceRewardsView::TeamBonusEstimate(int& percent) const {
  percent = 0;
  const Ptr<::Config>& config = settings_ ? settings_->Config() : nullptr;
  // The local named wire does not get in the way of wire::TeamConfig below: a name before :: is
  // looked up among namespaces and types, not variables.
  const Ptr<wire::Config>& wire = config ? config->GetThriftData() : nullptr;
  const Ptr<wire::TeamConfig>& team = wire ? wire->Team() : nullptr;
  if (!team || !team->Entries()) return false;
  // Find gives a pointer to the stored entry, so both the entry and the reference inside it are
  // tested.
  if (const auto* league = team->Entries()->Find(wire::TeamLeague::BRONZE); league && *league) {
    if (const auto* level = (*league)->Find(wire::TeamLeagueLevel::ONE); level && *level) {
      if ((*level)->HasPassiveBonusInPercent()) percent = (*level)->PassiveBonusInPercent();
    }
  }
  return true;
}

void RaceRewardsView::InitRTMInfo(const Ptr<wire::RaceAwards>& award) {
  totalGoldCount->GameObject()->SetActive(true);
  bool bonus = award && award->BonusFunds() > 0;
  Show(bonusFundsRoot, bonus);
  if (bonus) {
    Write(bonusFundsCount, CashAmount(award->BonusFunds()));
    RecordRowCash(bonusFundsRoot.get(), award->BonusFunds());
  }
  // The bank's fee comes off the winnings: it reads and counts as a deduction, whichever sign
  // the record gives it.
  const Ptr<wire::RealtimeBet> fee = award ? award->BetBankFee() : nullptr;
  // A new bet takes the negative amounts, so the award's own record stays unchanged for
  // SetDeprecatedPrizes, which reads the fee again for the gold total.
  Ptr<wire::RealtimeBet> deduction;
  if (fee) {
    deduction = New<wire::RealtimeBet>();
    deduction->SetCash(Deduction(fee->Cash()));
    deduction->SetGold(Deduction(fee->Gold()));
  }
  SdfTextExtensions::ParseBet(*rtmBankFee, deduction);
  bool feeRow = fee && fee->Cash() != 0;
  Show(rtmBankFeeGO, feeRow);
  if (feeRow) RecordRowCash(rtmBankFeeGO.get(), deduction->Cash());
  // Shown here even without an award; SetDeprecatedPrizes hides it again when the awards hold no
  // stake.
  Show(rtmPrizeRoot, true);
}

// Has to run before the prizes are written: SetDeprecatedPrizes switches the bonus row on again
// when there are bonus funds.
void RaceRewardsView::DisableRTMInfo() {
  if (SceneObject* g = ObjectOf(totalGoldCount)) g->SetActive(false);
  Show(rtmPrizeRoot, false);
  Show(rtmBankFeeGO, false);
  Show(bonusFundsRoot, false);
  if (SceneObject* f = ObjectOf(rtmBankFee)) f->SetActive(false);
}

void RaceRewardsView::DisableRewardsPanel() {
  Show(rewardsPanel, false);
}

// Example for a won race: funds of 1000 at a manager's 150 percent show 1500 on the prize row and
// add 500 to the total. Skill funds of 200 and team funds of 100 follow, then a repair of 300
// comes off, which leaves 1500. Missing records count as 0.
void RaceRewardsView::SetPrizes(const FullPlayerStatistics& stats, bool finished,
                                int totalMaintenance) {
  const Ptr<wire::RaceAwardResult>& result = stats.AwardResult;
  Show(rcPointsRoot, false);
  const Ptr<wire::PrizeAwardResult> award =
      result ? result->RaceAwardIncludingBonusResult() : nullptr;
  const Ptr<wire::Prize> collected = award ? award->CollectedPrize() : nullptr;
  funds_ = collected ? collected->Funds() : 0;
  totalFunds_ = funds_;
  Write(currencyRacePrizeCount, CashAmount(funds_));
  Write(currencyRacePrizeLabel, Localize("labelResultsRacePrize"));
  RecordRowCash(RacePrizeRow(), funds_);
  const Ptr<wire::BonusAward> bonus = result ? result->RaceBonusAward() : nullptr;
  SetBonusPrizes(bonus);
  SetConsumables(collected);
  bool won = stats.Winner;
  Show(teamBonusRoot, won);
  // With videoAfterOnboarding off the career position does not matter. When it is on, the video
  // waits until the player is past the funnel's limits.
  bool past = !videoAfterOnboarding || IsPastProgressionFunnel();
  Show(videoAdGo, won && past);
  ShouldCheckForVideoAdDoubleReward = won && past;
  if (won) {
    SetTeamBonus(bonus, finished);
    if (past) CheckVideoRow(bonus);
  }
  totalFunds_ = Plus(totalFunds_, -int64_t{totalMaintenance});
  UpdateTotalFunds();
}

void RaceRewardsView::SetBonusPrizes(const Ptr<wire::BonusAward>& bonus) {
  if (!bonus) {
    Show(skillPrizeRoot, false);
    return;
  }
  if (bonus->HasManagerFundsInPercent()) {
    const int percent = bonus->ManagerFundsInPercent();
    // Adds to the caption already on the label, so SetPrizes has to write the plain one first, or
    // the multipliers would pile up. 115 percent appends " x1.15".
    currencyRacePrizeLabel->SetText(currencyRacePrizeLabel->Text() + " x" +
                                    Multiplier(percent / 100.0));
    int shown = PercentOf(funds_, percent);
    Write(currencyRacePrizeCount, CashAmount(shown));
    RecordRowCash(RacePrizeRow(), shown);
    if (percent > 100) totalFunds_ = Plus(totalFunds_, PercentExtra(funds_, percent));
  }
  if (bonus->HasSkillFunds() && bonus->SkillFunds() > 0) {
    Show(skillPrizeRoot, true);
    Write(skillPrizeCount, CashAmount(bonus->SkillFunds()));
    totalFunds_ = Plus(totalFunds_, bonus->SkillFunds());
    RecordRowCash(skillPrizeRoot.get(), bonus->SkillFunds());
  } else {
    Show(skillPrizeRoot, false);
  }
}

// Hides the row for an empty list but does not show it otherwise: callers switch it on first. Two
// kinds of 2 and 3 read "+5" under the shared icon, and a single kind gets its own picture if the
// sprite manager has one.
void RaceRewardsView::ShowConsumables(const std::vector<std::pair<wire::Consumable, int>>& kinds) {
  if (kinds.empty()) {
    Show(consumableRoot, false);
    return;
  }
  int sum = 0;
  for (const auto& [kind, amount] : kinds) sum += amount;
  Write(consumableCount, "+" + std::to_string(sum));
  bool several = kinds.size() > 1;
  consumableMultiIcon->GameObject()->SetActive(several);
  consumableIcon->GameObject()->SetActive(!several);
  if (!several && spriteManager.get()) {
    if (Ptr<UiSprite> sprite = spriteManager->GetConsumableIcon(kinds.front().first)) {
      consumableIcon->SetPicture(sprite->PictureName());
    }
  }
}

void RaceRewardsView::SetConsumables(const Ptr<wire::Prize>& collected) {
  bool present = collected && collected->HasConsumables();
  Show(consumableRoot, present);
  if (!present) return;
  std::vector<std::pair<wire::Consumable, int>> kinds;
  // Goes through the kinds by number and adds up the entries of each, so a kind named twice
  // becomes one. This relies on the enum values running without gaps between the two ends, and a
  // kind added outside them would not be shown.
  for (int k = static_cast<int>(wire::Consumable::ENGINE_UPGRADE_KIT);
       k <= static_cast<int>(wire::Consumable::RANDOM_KIT); ++k) {
    auto kind = static_cast<wire::Consumable>(k);
    int sum = 0;
    if (const auto& list = collected->Consumables()) {
      for (const Ptr<wire::PrizeConsumable>& c : *list) {
        if (c && c->Consumable() == kind) sum += c->Amount();
      }
    }
    if (sum >= 1) kinds.emplace_back(kind, sum);
  }
  ShowConsumables(kinds);
}

void RaceRewardsView::SetTeamBonus(const Ptr<wire::BonusAward>& bonus, bool finished) {
  // A finished career race shows no team row and adds nothing to the total, even when the bonus
  // carries team funds.
  if (eventType_ == wire::EventType::CAREER && finished) {
    Show(teamBonusRoot, false);
    return;
  }
  Show(teamBonusRoot, TeamUnlocked());
  if (bonus && bonus->HasTeamFunds()) {
    Write(teamBonusCount, CashAmount(bonus->TeamFunds()));
    Tint(teamBonusCount, kWhite);
    totalFunds_ = Plus(totalFunds_, bonus->TeamFunds());
    RecordRowCash(teamBonusRoot.get(), bonus->TeamFunds());
    return;
  }
  int percent = 0;
  if (!TeamBonusEstimate(percent)) return;
  // Rounded up, so a small prize still gives an estimate of at least 1 when the percentage is
  // above 0.
  const int estimate = PercentOfRoundedUp(funds_, percent);
  // Nothing a team would have added ("0/0") says nothing: the row goes.
  if (estimate <= 0) {
    Show(teamBonusRoot, false);
    return;
  }
  Write(teamBonusCount, TeamEstimateText(estimate));
  Tint(teamBonusCount, kRed);
  if (percent > 100) totalFunds_ = Plus(totalFunds_, PercentExtra(funds_, percent));
}

void RaceRewardsView::CheckVideoRow(const Ptr<wire::BonusAward>& bonus) {
  VideoOffersManager* offers = videoOffersManager.get();
  // The row stays while the manager has not paid on this race and the offer is active for its
  // event type. Without a bonus record it goes. Its appearance is reported to analytics just when
  // it stays.
  bool keep = bonus && !bonus->HasManagerFunds() && offers &&
              offers->IsActive(wire::VideoOfferType::FREE_MANAGER_USE, eventType_);
  if (keep) {
    if (DataScienceAnalytics* a = dataScienceAnalytics.get()) {
      a->TrackVideoAvailable(wire::VideoOfferType::FREE_MANAGER_USE);
    }
    return;
  }
  Show(videoAdGo, false);
  ShouldCheckForVideoAdDoubleReward = false;
}

void RaceRewardsView::SetDeprecatedPrizes(const FullPlayerStatistics& stats, bool finished,
                                          int totalMaintenance) {
  const Ptr<wire::RaceAwards>& awards = stats.Awards;
  if (!awards) return;
  bool won = stats.Winner;
  // The main prizes; the total is the award's own.
  funds_ = awards->OriginalFunds();
  // Skill, manager and team amounts are already in this figure, so the rows below are display and
  // records, and none adds to it. A negative repair cost counts as 0 and cannot raise the total.
  totalFunds_ = Plus(awards->TotalFunds(), -int64_t{std::max(0, totalMaintenance)});
  UpdateTotalFunds();
  const int percent =
      awards->HasBonusFundsManagerInPercent() ? awards->BonusFundsManagerInPercent() : 100;
  std::string caption = Localize("labelResultsRacePrize");
  // At 100 percent the caption stays plain, unlike SetBonusPrizes, which appends the multiplier
  // whenever the bonus has a percentage.
  if (percent != 100) caption += " x" + Multiplier(percent / 100.0);
  Write(currencyRacePrizeLabel, caption);
  int prize = PercentOf(awards->OriginalFunds(), percent);
  Write(currencyRacePrizeCount, CashAmount(prize));
  RecordRowCash(RacePrizeRow(), prize);
  // A row without a positive amount is hidden and leaves no record, so GetVisibleRows passes over
  // it.
  auto row = [&](const Ref<SceneObject>& root, const Ref<UiText>& text, int amount) {
    Show(root, amount > 0);
    if (amount <= 0) return;
    Write(text, CashAmount(amount));
    RecordRowCash(root.get(), amount);
  };
  row(skillPrizeRoot, skillPrizeCount, awards->BonusFundsSkills());
  row(bonusFundsRoot, bonusFundsCount, awards->BonusFunds());
  Show(rcPointsRoot, awards->ClanPoints() > 0);
  if (awards->ClanPoints() > 0) Write(rcPointsCount, std::to_string(awards->ClanPoints()));

  // Consumables, one entry per kind.
  if (!awards->Consumables()) {
    Show(consumableRoot, false);
  } else {
    std::vector<std::pair<wire::Consumable, int>> kinds;
    for (const auto& [kind, amount] : *awards->Consumables()) kinds.emplace_back(kind, amount);
    Show(consumableRoot, !kinds.empty());
    if (!kinds.empty()) ShowConsumables(kinds);
  }

  // The team bonus is shown, never added: the award's total holds it.
  if (!won || (eventType_ == wire::EventType::CAREER && finished)) {
    Show(teamBonusRoot, false);
    // Emptied as well as hidden, so that no amount of an earlier fill remains on the label.
    Write(teamBonusCount, "");
  } else {
    Show(teamBonusRoot, TeamUnlocked());
    if (awards->HasBonusFundsTeam()) {
      Write(teamBonusCount, CashAmount(awards->BonusFundsTeam()));
      Tint(teamBonusCount, kWhite);
      RecordRowCash(teamBonusRoot.get(), awards->BonusFundsTeam());
    } else if (InTeam(settings_)) {
      // The team paid nothing this time: no cash, marked as every other row's amount is.
      Write(teamBonusCount, CashAmount(0));
      Tint(teamBonusCount, kWhite);
    } else {
      int percent = 0;
      if (TeamBonusEstimate(percent)) {
        const int estimate = PercentOfRoundedUp(awards->OriginalFunds(), percent);
        if (estimate > 0) {
          Write(teamBonusCount, TeamEstimateText(estimate));
          Tint(teamBonusCount, kRed);
        } else {
          Show(teamBonusRoot, false);
        }
      }
    }
  }

  // The video offer; this path never raises the reminder.
  VideoOffersManager* offers = videoOffersManager.get();
  // This path can just take the video row away: the caller must have shown it beforehand, or it
  // stays hidden even with an active offer.
  bool video = won && awards->BonusFundsManager() == 0 &&
               (!videoAfterOnboarding || IsPastProgressionFunnel()) && offers &&
               offers->IsActive(wire::VideoOfferType::FREE_MANAGER_USE, eventType_);
  if (!video) {
    Show(videoAdGo, false);
    ShouldCheckForVideoAdDoubleReward = false;
  }

  // The real-time stake.
  const Ptr<wire::RealtimeBet>& bet = awards->Bet();
  if (!bet) {
    Show(rtmPrizeRoot, false);
    return;
  }
  // The gold total is what the race did to the player's gold: the stake's outcome with the
  // bank's fee taken off it. A stake returned in a dead heat did nothing to it.
  const bool returned = !won && stats.Draw;
  const Ptr<wire::RealtimeBet>& fee = awards->BetBankFee();
  // A stake outcome of 100 gold with a fee of 5 gives 95, whichever sign the fee is stored with.
  // The sum is made in 64 bits and limited when it is shown.
  const int64_t gold = int64_t{bet->Gold()} + (fee ? Deduction(fee->Gold()) : 0);
  SdfTextExtensions::SetGold(*totalGoldCount, returned ? 0 : Saturated(gold));
  Show(rtmPrizeRoot, true);
  // A win is tested first, so a race marked as both won and drawn reads as won, in line with
  // `returned` above.
  const char* key = won          ? "labelProRtmRRStakeWin"
                    : stats.Draw ? "labelProRtmRRStakeDeadHeat"
                                 : "labelProRtmRRStakeLose";
  Write(rtmBetPrizeLabel, Localize(key));
  SdfTextExtensions::SetCash(*rtmBetPrizeCashCount, bet->Cash());
  // A returned stake leaves the wallet as it was before the bets, so it adds nothing as the
  // total counts up.
  RecordRowCash(rtmPrizeRoot.get(), returned ? 0 : bet->Cash());
  SdfTextExtensions::SetGold(*rtmBetPrizeGoldCount, bet->Gold());
}

namespace RewardsHelper {

Ptr<List<Ptr<RewardPrize>>> GetStageRewardsAfterLastRaceInStage(Settings* settings) {
  const Ptr<::Profile>& p = settings ? settings->Profile() : nullptr;
  if (!p || !p->Session || !p->Career) return nullptr;
  // Equal numbers mean that the race did not move the career to another stage, so there is no
  // stage award to show.
  if (p->Session->CareerPrevStageIndex == p->Career->CurrentStageNr()) return nullptr;
  const Ptr<wire::CareerStageInfo>& stage = p->Session->CareerPrevStage;
  if (!stage || !stage->StageAward()) return nullptr;
  return PrizeExtention::ToRewardPrizes(stage->StageAward(), nullptr);
}

// The first car in the list is returned. Empty entries are skipped, and a prize of another type
// fails the cast and is passed over. Null means that there is no car.
Ptr<wire::PrizeCar> GetPrizeCarFromRewards(const Ptr<List<Ptr<RewardPrize>>>& rewards) {
  if (!rewards) return nullptr;
  for (const Ptr<RewardPrize>& r : *rewards) {
    if (!r) continue;
    if (Ptr<wire::PrizeCar> car = Cast<wire::PrizeCar>(r->PrizeItem)) return car;
  }
  return nullptr;
}

}  // namespace RewardsHelper
