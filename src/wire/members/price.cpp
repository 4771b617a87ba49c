/*
 * Adds, subtracts, scales and tests prices made of an amount, a premium amount and a map of
 * consumable counts. Add, Take and Multiply change the price in place, while GetMultiplied and
 * ToCurrency work on a deep copy and leave the original as it was. The amount tests want both a
 * set flag and a positive value, so an amount set to 0 counts as none.
 */
#include "wire/Price.h"

#include <cmath>
#include <limits>

#include "wire/Consumable.h"
#include "wire/PriceCurrency.h"
#include "wire/codec.h"

namespace wire {

namespace {

using Counts = Map<Consumable, int32_t>;

// Half to even, in double precision; out-of-range results saturate.
int32_t Scale(int32_t value, double factor) {
  // In the default rounding mode 5 × 0.5 = 2.5 gives 2 and 3 × 0.5 = 1.5 also gives 2.
  double r = std::nearbyint(static_cast<double>(value) * factor);
  if (std::isnan(r)) return 0;
  // The limits are tested before the cast, because casting a double outside the int32_t range is
  // undefined.
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

std::string CountsText(const Ptr<Counts>& counts) {
  if (!counts) return "";
  std::string text = "[";
  int n = 0;
  for (const auto& [consumable, count] : *counts) {
    // Eleven entries are printed; a twelfth is replaced by the truncation mark.
    if (n == 11) {
      text += ", ... truncated ...";
      break;
    }
    if (n++) text += ", ";
    std::string_view name = EnumName(consumable);
    text += "[" +
            (name.empty() ? std::to_string(static_cast<int32_t>(consumable)) : std::string(name)) +
            ", " + std::to_string(count) + "]";
  }
  return text + "]";
}

}  // namespace

void Price::Add(const Price& other) {
  if (other.HasAmount()) SetAmount(Amount() + other.Amount());
  if (other.HasPremiumAmount()) SetPremiumAmount(PremiumAmount() + other.PremiumAmount());
  if (other.HasConsumables()) {
    if (!Consumables()) SetConsumables(New<Counts>());
    for (const auto& [consumable, count] : *other.Consumables()) {
      // Counts below 1 are skipped, so they neither lower a count nor create an entry.
      if (count < 1) continue;
      (*Consumables())[consumable] += count;
    }
    // The map was changed in place; passing it through the setter marks the field as set even if
    // only its pointer was there before.
    SetConsumables(Consumables());
  }
}

void Price::Take(const Ptr<Price>& other) {
  if (!other) return;
  // A part is reduced only when both prices have it set, and it stops at 0: 30 less 50 leaves 0.
  if (HasAmount() && other->HasAmount()) SetAmount(std::max(0, Amount() - other->Amount()));
  if (HasPremiumAmount() && other->HasPremiumAmount()) {
    SetPremiumAmount(std::max(0, PremiumAmount() - other->PremiumAmount()));
  }
  if (HasConsumables() && other->HasConsumables() && Consumables() && other->Consumables()) {
    for (const auto& [consumable, count] : *other->Consumables()) {
      if (count < 1) continue;
      int32_t* mine = Consumables()->Find(consumable);
      if (!mine) continue;
      *mine = std::max(0, *mine - count);
      // Used-up consumables leave the map, because IsZero looks at whether the map is empty and
      // not at the counts.
      if (*mine == 0) Consumables()->Erase(consumable);
    }
  }
}

Price& Price::Multiply(double factor) {
  if (HasAmount()) SetAmount(Scale(Amount(), factor));
  if (HasPremiumAmount()) SetPremiumAmount(Scale(PremiumAmount(), factor));
  if (HasConsumables() && Consumables()) {
    // The loop below erases and sets entries in the map, so it walks a copy of the pairs instead
    // of the map itself.
    std::vector<std::pair<Consumable, int32_t>> snapshot(Consumables()->begin(),
                                                         Consumables()->end());
    for (const auto& [consumable, count] : snapshot) {
      int32_t scaled = Scale(count, factor);
      // A count that rounds to 0 is dropped: 1 × 0.5 gives 0.5, which rounds to 0.
      if (scaled < 1) {
        Consumables()->Erase(consumable);
      } else {
        Consumables()->Set(consumable, scaled);
      }
    }
  }
  return *this;
}

Ptr<Price> Price::GetMultiplied(double factor) const {
  Ptr<Price> copy = Clone(*this);
  copy->Multiply(factor);
  return copy;
}

bool Price::IsZero() const {
  if (HasAmount() && Amount() > 0) return false;
  if (HasPremiumAmount() && PremiumAmount() > 0) return false;
  if (HasConsumables() && Consumables() && !Consumables()->empty()) return false;
  return true;
}

bool Price::HaveAmountAndNoPremium() const {
  return HasAmount() && Amount() >= 1 && (!HasPremiumAmount() || PremiumAmount() < 1);
}

bool Price::HavePremiumAndNoAmount() const {
  return HasPremiumAmount() && PremiumAmount() >= 1 && (!HasAmount() || Amount() < 1);
}

bool Price::HaveBothAmounts() const {
  return HasPremiumAmount() && PremiumAmount() >= 1 && HasAmount() && Amount() >= 1;
}

bool Price::HaveConsumables() const {
  if (!HasConsumables() || !Consumables()) return false;
  for (const auto& [consumable, count] : *Consumables()) {
    if (count >= 1) return true;
  }
  return false;
}

Ptr<Price> Price::ToCurrency(PriceCurrency currency) const {
  Ptr<Price> copy = Clone(*this);
  switch (currency) {
    case PriceCurrency::Soft:
      // The other currency is set to 0 rather than unset, so the field stays flagged; consumables
      // are kept in every case.
      copy->SetPremiumAmount(0);
      break;
    case PriceCurrency::Premium:
      copy->SetAmount(0);
      break;
    case PriceCurrency::Both:
      break;
    default:
      copy->SetAmount(0);
      copy->SetPremiumAmount(0);
      break;
  }
  return copy;
}

int32_t Price::GetConsumable(Consumable consumable) const {
  if (!Consumables()) return 0;
  return Consumables()->Get(consumable, 0);
}

int32_t Price::GetAmount() const {
  // The flag decides, not the value: a set amount of 0 is returned before the premium amount is
  // considered, and -1 means neither is set.
  if (HasAmount()) return Amount();
  if (HasPremiumAmount()) return PremiumAmount();
  return -1;
}

std::string Price::ToLogString() const {
  auto flag = [](bool set) { return set ? "True" : "False"; };
  return "Price[Amount:" + std::to_string(Amount()) + "{" + flag(HasAmount()) +
         "}, PremiumAmount:" + std::to_string(PremiumAmount()) + "{" + flag(HasPremiumAmount()) +
         "}, Consumables:" + CountsText(Consumables()) + "{" + flag(HasConsumables()) + "}]";
}

}  // namespace wire
