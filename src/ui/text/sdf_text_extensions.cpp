/*
 * Builds a label's text from sign, currency sprite and magnitude in one shared helper; gold and
 * cash differ only in the sprite and colour they pass, and a bet picks one of the two.
 */
#include "ui/text/sdf_text_extensions.h"

#include <cstdlib>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_format.h"
#include "wire/RealtimeBet.h"

namespace SdfTextExtensions {
namespace {

constexpr const char* kMinusPrefix = "- ";

void SetAmount(UiText& label, int32_t amount, const char* sprite, UiColor color) {
  // Widened to 64 bits first, because the magnitude of the lowest int32_t, 2147483648, does not
  // fit in 32 signed bits.
  const int64_t magnitude = std::llabs(static_cast<int64_t>(amount));
  label.SetText(Format("{0}{1} {2}", amount < 0 ? kMinusPrefix : "  ", sprite, magnitude));
  label.SetColor(color);
}

}  // namespace

void SetGold(UiText& label, int32_t amount) {
  SetAmount(label, amount, UiFormat::GOLD_ICON_SDF, UiFormat::GOLD_COLOR);
}

void SetCash(UiText& label, int32_t amount) {
  SetAmount(label, amount, UiFormat::CASH_ICON_SDF, UiFormat::CASH_COLOR);
}

void ParseBet(UiText& label, const Ptr<wire::RealtimeBet>& bet) {
  if (!bet) {
    label.GameObject()->SetActive(false);
    return;
  }
  if (bet->Gold() != 0) {
    SetGold(label, bet->Gold());
  } else {
    SetCash(label, bet->Cash());
  }
}

}  // namespace SdfTextExtensions
