/*
 * Turns a class and tier into the look of a badge object. The class gives a letter, and that
 * letter is both the label's text and the end of the theme colour's name, so "S1" is drawn with
 * "class_S1". Plate and label are looked up separately, and a badge lacking either still gets the
 * other.
 */
#include "career/class_badges.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "ui/text/localization.h"

namespace ClassBadges {

std::string Letter(wire::CarClass carClass) {
  switch (carClass) {
    case wire::CarClass::COMPACT_SPORTS:
      return "D";
    case wire::CarClass::STREET_RACER:
      return "C";
    case wire::CarClass::MODERN_SPORTS:
      return "B";
    case wire::CarClass::CLASSIC_MUSCLE:
      return "B1";
    case wire::CarClass::LUXURY_SPORTS:
      return "A";
    case wire::CarClass::MODERN_MUSCLE:
      return "A1";
    case wire::CarClass::SUPERCAR:
      return "S";
    case wire::CarClass::EXOTIC:
      return "S1";
    case wire::CarClass::FUN:
      return "F";
  }
  // Reached only by a value outside the enum's cases, which then shows as "D".
  return "D";
}

void Show(SceneObject& badge, wire::CarClass carClass, wire::Tier tier) {
  std::string letter = Letter(carClass);
  // These colours stand when there is no current theme.
  uint32_t colour = 0xFFFFFFFF, ink = 0x07081AFF;
  if (UiTheme* theme = UiTheme::Current()) {
    theme->Color("class_" + letter, colour);
    theme->Color("ink", ink);
  }
  bool street = tier == wire::Tier::STREET;
  if (auto* plate = badge.GetComponent<UiPlate>()) {
    plate->SetFill(street ? "ink" : "class_" + letter);
    // The condition groups as (street or PRO) ? 3 : 0: street gets a border in the class colour,
    // PRO a white one, other tiers none.
    plate->border = street || tier == wire::Tier::PRO ? 3 : 0;
    plate->border_color = UiColor{street ? colour : 0xFFFFFFFF};
    plate->Changed();
  }
  if (SceneObject* label = badge.Find("Label")) {
    if (auto* text = label->GetComponent<UiText>()) {
      text->SetText(letter);
      text->SetColor(UiColor{street ? colour : ink});
    }
  }
}

void ShowAny(SceneObject& badge) {
  uint32_t white = 0xFFFFFFFF;
  if (UiTheme* theme = UiTheme::Current()) theme->Color("white", white);
  if (auto* plate = badge.GetComponent<UiPlate>()) {
    plate->SetFill("ink");
    plate->border = 3;
    plate->border_color = UiColor{white};
    plate->Changed();
  }
  SceneObject* label = badge.Find("Label");
  auto* text = label ? label->GetComponent<UiText>() : nullptr;
  if (!text) return;
  text->SetText(Localize("labelAnyClass"));
  text->SetColor(UiColor{white});
  if (auto* rect = badge.GetComponent<UiRect>()) {
    // Half as wide again as a letter badge: room for the short word, and no more than the
    // row has beside the progress box.
    const glm::vec2 size = rect->Size();
    // Scales the present width, so dress a badge once: 40 becomes 60, and a second call would make
    // it 90.
    rect->SetSize({size.x * 1.5f, size.y});
  }
}

}  // namespace ClassBadges
