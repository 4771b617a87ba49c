/*
 * Holds small stateless helpers that read or change the widgets they are given. The currency and
 * rating writers build a marked text, set the colour and, for plain marks, first switch on the
 * label's reading of them; the amount overload wraps its number in a price and goes through the
 * price overload. The rest move widget depths, set toggles, cut long texts by letters and attach
 * click listeners.
 */
#include "ui/ui_extensions.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_motions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/numeric_string.h"
#include "wire/CurrencyType.h"
#include "wire/Price.h"

namespace UIExtensions {

namespace {
// Both count letters: a piece runs to at most kMaxPiece, and its line break is looked for from
// kBreakFrom after its start.
constexpr size_t kMaxPiece = 2800;
constexpr size_t kBreakFrom = 2000;
}  // namespace

namespace {
// The plain marks are drawn as icons only where a label reads them; a label a price or rank is
// written to reads them whether or not its template asked.
void ReadMarks(UiText& label) {
  if (label.codes) return;
  label.codes = true;
  label.MarkLayoutDirty();
}
}  // namespace

void ShowSingleCurrency(UiText& label, const wire::Price* price,
                        std::optional<wire::CurrencyType> forceCurrency, bool richText) {
  if (!price) return;
  // A price with both amounts shows gold unless cash is forced: 500 cash with 3 gold reads as 3
  // gold.
  wire::CurrencyType currency = forceCurrency.value_or(
      price->PremiumAmount() == 0 ? wire::CurrencyType::CASH : wire::CurrencyType::GOLD);
  int64_t amount;
  const char* mark;
  UiColor color;
  if (currency == wire::CurrencyType::CASH) {
    amount = price->Amount();
    mark = richText ? UiFormat::CASH_ICON_SDF : UiFormat::CASH_ICON;
    color = UiFormat::CASH_COLOR;
  } else if (currency == wire::CurrencyType::GOLD) {
    amount = price->PremiumAmount();
    mark = richText ? UiFormat::GOLD_ICON_SDF : UiFormat::GOLD_ICON;
    color = UiFormat::GOLD_COLOR;
  } else {
    throw std::out_of_range("forceCurrency");
  }
  // Rich and plain labels group thousands alike, so that a price in the shop reads as the
  // wallet in the top bar does ("1,500", not "1.500").
  std::string number = Format(UiFormat::PRICE_FORMAT, std::llabs(amount));
  // The sign goes before the mark and the number is written without one: -500 in plain cash gives
  // "-~500".
  std::string text = amount < 0 ? "-" : "";
  text += mark;
  if (richText) text += " ";
  if (!richText) ReadMarks(label);
  label.SetText(text + number);
  label.SetColor(color);
}

void ShowSingleCurrency(UiText& label, int32_t amount, wire::CurrencyType currency, bool richText) {
  auto price = New<wire::Price>();
  if (currency == wire::CurrencyType::CASH) {
    price->SetAmount(amount);
  } else if (currency == wire::CurrencyType::GOLD) {
    price->SetPremiumAmount(amount);
  } else {
    throw std::out_of_range("currency");
  }
  // The currency is forced, because 0 gold would otherwise be taken for cash.
  ShowSingleCurrency(label, price.get(), currency, richText);
}

UiColor GetColor(const wire::Price& price) {
  // The amount is asked about first, so a price with both gets the cash colour, while
  // ShowSingleCurrency picks gold when nothing is forced.
  if (price.HasAmount()) return UiFormat::CASH_COLOR;
  if (price.HasPremiumAmount()) return UiFormat::GOLD_COLOR;
  return UiColor{0xFFFFFFFF};
}

void FormatCpr(UiText& label, int32_t cpr) {
  ReadMarks(label);
  label.SetText(std::string(UiFormat::CPR_ICON) + std::to_string(std::llabs(cpr)));
  label.SetColor(UiFormat::CPR_COLOR);
}

void SetNumber(UiText& label, NumericString& formatter, int64_t value) {
  formatter.SetValue(value);
  label.SetText(formatter.ToString(&label.text));
}

void SetNumber(UiText& label, NumericString& formatter, double value) {
  formatter.SetValue(value);
  label.SetText(formatter.ToString(&label.text));
}

void UpdateDepthes(TkWidget& root, int32_t rootDepth) {
  // Read before the root moves, since the widgets below keep their distance from the old depth:
  // root 10, child 13 and a `rootDepth` of 100 put the child at 103.
  int32_t before = root.Depth();
  root.SetDepth(rootDepth);
  for (Component* c : ObjectExtensions::SlowlyGetRecoursivelyAllObjectsByType(
           root.GameObject(), TkWidget::StaticType(), true, false)) {
    auto* widget = static_cast<TkWidget*>(c);
    widget->SetDepth(rootDepth + (widget->Depth() - before));
  }
}

void TurnOffAllToggles(UiToggleGroup& group) {
  bool allowed = group.allow_switch_off;
  // The loop ends only when no toggle is active, so the group must let its last one go off; its
  // own setting returns afterwards.
  group.allow_switch_off = true;
  while (UiToggle* on = group.Active()) on->SetIsOn(false);
  group.allow_switch_off = allowed;
}

void SwitchSilently(UiToggle& toggle, bool isOn) {
  toggle.SetIsOnSilently(isOn);
  if (auto* toggled = toggle.GameObject()->GetComponent<CanvasToggledObjects>())
    toggled->UpdateObjects(isOn);
}

std::vector<std::string> SplitLargeText(const std::string* content) {
  std::vector<std::string> pieces;
  if (!content) return pieces;
  const std::string& text = *content;
  // The lengths count letters, not bytes: `at[i]` is where letter i begins, `at[length]` the
  // end, so that no piece ends inside a letter of several bytes.
  std::vector<size_t> at;
  at.reserve(text.size() + 1);
  // In UTF-8 the bytes 10xxxxxx continue a letter; every other byte begins one, so "é" (C3 A9)
  // adds a single entry.
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) at.push_back(i);
  const size_t length = at.size();
  at.push_back(text.size());
  // An empty text comes back as one empty piece.
  if (length < kMaxPiece) {
    pieces.push_back(text);
    return pieces;
  }
  auto isBreak = [&](size_t letter) { return letter < length && text[at[letter]] == '\n'; };
  size_t start = 0;
  size_t searchFrom = std::min(kBreakFrom, length);
  while (start < length) {
    size_t cut = searchFrom;
    while (cut < length && !isBreak(cut)) ++cut;
    // No break in reach means a cut at full length: 3000 letters without one give pieces of 2800
    // and 200.
    if (cut >= length || cut > start + kMaxPiece) cut = start + kMaxPiece;
    cut = std::min(cut, length);
    pieces.push_back(text.substr(at[start], at[cut] - at[start]));
    if (cut == length) break;
    // Only the break at the cut is dropped; a second one right after it begins the next piece.
    start = isBreak(cut) ? cut + 1 : cut;
    searchFrom = std::min(start + kBreakFrom, length);
  }
  return pieces;
}

}  // namespace UIExtensions

namespace UIExtensions {

void ListenClick(UiButton& button, Event<>::Handler action) {
  button.clicked += std::move(action);
}

bool ListenClick(SceneObject& object, Event<>::Handler action) {
  auto* button = object.GetComponent<UiButton>();
  if (!button) return false;
  ListenClick(*button, std::move(action));
  return true;
}

void AlwaysListenClick(UiButton& button, Callback<> action) {
  // A press heard while the button takes none tells the player why: the keys reach it too.
  button.SetExplainsWhenDisabled(true);
  SceneObject* o = button.GameObject();
  UiEventTrigger* trigger = o->GetComponent<UiEventTrigger>();
  if (!trigger) trigger = o->AddComponent<UiEventTrigger>().get();
  // The lambda holds its own copy of `action`, and the trigger owns the listener.
  trigger->clicked += {trigger, [action] { action.Fire(); }};
}

}  // namespace UIExtensions
