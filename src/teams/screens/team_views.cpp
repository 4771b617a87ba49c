/*
 * Gives the team screens helpers that accept a missing label, picture, row or input, so that a
 * layout may leave elements out. Foreign text goes through PlainText before it reaches a label,
 * and class levels are turned into class and tier pairs that ShowClassTiers spreads over numbered
 * badges.
 */
#include "teams/screens/team_views.h"

#include "career/class_badges.h"
#include "cars/car_class_level_extensions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "social/tickers/tickers_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/CarClassTier.h"
#include "wire/Team.h"
#include "wire/text_categories.h"

namespace TeamViews {

void SetText(UiText* label, const std::string& text) {
  if (label) label->SetText(text);
}

std::string BoosterPointsText(int32_t points) {
  return "<sprite name=\"star\"> " + std::to_string(points);
}

// The ellipsis comes on top of the limit: with a limit of 3, "abc" stays as it is and "abcd"
// becomes "abc" and the ellipsis, four code points.
std::string PlainText(const std::string& text, size_t maxCodePoints) {
  std::u32string chars = wire::text_categories::Decode(text);
  std::u32string out;
  for (char32_t c : chars) {
    if (out.size() >= maxCodePoints) {
      out += U'\u2026';
      break;
    }
    // Line breaks and other controls would change the line's height; direction overrides
    // would reorder what follows them.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool direction = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    // Direction marks vanish without using up any of the limit, while a control character leaves a
    // blank so that the words around a line break stay apart.
    if (direction) continue;
    out += control ? U' ' : c;
  }
  return wire::text_categories::Encode(out);
}

void SetPlainText(UiText* label, const std::string& text, size_t maxCodePoints) {
  if (!label) return;
  label->rich = false;
  label->codes = false;
  label->SetText(PlainText(text, maxCodePoints));
}

void SetActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

void ShowMainSprite(UiPicture* picture, const std::string& name) {
  if (!picture) return;
  Ptr<UIAssetManager> assets = DependencyInjector::Resolve<UIAssetManager>();
  if (Ptr<UiSprite> sprite = assets ? assets->LoadSpriteFromAtlas(name, "Main") : nullptr)
    sprite->ApplyTo(picture);
}

// A missing level is shown as level D.
void ShowClassLevel(SceneObject* row, std::optional<wire::CarClassLevel> level) {
  if (!row) return;
  auto pairs =
      CarClassLevelExtensions::ToClassTierKeysList(level.value_or(wire::CarClassLevel::D), false);
  std::vector<Ptr<wire::CarClassTier>> tiers;
  if (pairs)
    for (const Ptr<wire::CarClassTier>& pair : *pairs) tiers.push_back(pair);
  ShowClassTiers(row, tiers);
}

void ShowClassTiers(SceneObject* row, const std::vector<Ptr<wire::CarClassTier>>& tiers) {
  if (!row) return;
  // Badges are found by name until the first gap in the numbers, so they must be numbered from 0
  // without holes. With three badges and one pair, Badge0 shows and the other two go off; pairs
  // beyond the last badge are not shown. A null pair hides its own badge and does not shift the
  // later ones.
  for (size_t i = 0;; ++i) {
    SceneObject* badge = row->Find("Badge" + std::to_string(i));
    if (!badge) break;
    const bool shown = i < tiers.size() && tiers[i];
    badge->SetActive(shown);
    if (shown) ClassBadges::Show(*badge, tiers[i]->CarClass(), tiers[i]->Tier());
  }
}

std::optional<std::string> TypedDescription(const UiInputField* input, TickersManager& tickers) {
  std::string description = wire::Team::TrimTeamDescription(input ? input->Text() : "");
  std::string key;
  if (!wire::Team::ValidateTeamDescription(description, key)) {
    tickers.ShowMessage(key);
    return std::nullopt;
  }
  return description;
}

}  // namespace TeamViews
