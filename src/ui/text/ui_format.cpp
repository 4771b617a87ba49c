#include "ui/text/ui_format.h"

#include <cstdlib>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/sprites/sprite_manager.h"
#include "wire/Consumable.h"
#include "wire/Price.h"

REFLECT(UiFormatManager, Object);
SERVICE(UiFormatManager)

namespace UiFormat {

std::string FormatRaceTime(int serverTime) {
  // Whole thousandths are written exactly: at least one integer digit, three decimals.
  int64_t t = serverTime;
  bool negative = t < 0;
  int64_t a = negative ? -t : t;
  std::string frac = std::to_string(a % 1000);
  frac.insert(0, 3 - frac.size(), '0');
  return (negative ? "-" : "") + std::to_string(a / 1000) + "." + frac;
}

}  // namespace UiFormat

void UiFormatManager::FormatConsumables(UiPicture* icon, UiText* count,
                                        const Ptr<wire::Price>& price) {
  const bool shown = price && price->HaveConsumables();
  if (icon) icon->GameObject()->SetActive(shown);
  if (count) count->GameObject()->SetActive(shown);
  if (!shown) return;
  // The map's first counted entry names the icon, as every price display does; an entry counted
  // zero before it holds nothing to show.
  for (const auto& [type, amount] : *price->Consumables()) {
    if (amount < 1) continue;
    if (icon && spriteManager) {
      if (Ptr<UiSprite> sprite = spriteManager->GetConsumableIcon(type)) sprite->ApplyTo(icon);
    }
    if (count) count->SetText("x" + std::to_string(amount));
    return;
  }
}
