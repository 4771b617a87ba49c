// Helpers the screens use on their labels, widget trees and toggles: one currency amount with
// its mark and colour, a performance rating, numbers written without new text, depths of a
// widget tree moved as one, toggles switched without their listeners, and long texts cut into
// pieces the log and the text widgets take. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class NumericString;
class SceneObject;
class UiButton;
class TkWidget;
class UiText;
class UiToggle;
class UiToggleGroup;

namespace UIExtensions {

// The price in one currency: the forced one, else cash when the premium amount is 0, else
// gold. A negative amount gets a leading "-". Rich-text labels show the currency's sprite and
// "." as the group separator. Nothing for no price; a currency other than gold or cash throws
// std::out_of_range.
void ShowSingleCurrency(UiText& label, const wire::Price* price,
                        std::optional<wire::CurrencyType> forceCurrency = std::nullopt,
                        bool richText = false);
void ShowSingleCurrency(UiText& label, int32_t amount, wire::CurrencyType currency,
                        bool richText = false);
// Cash when the price has an amount, else gold when it has a premium amount, else white.
UiColor GetColor(const wire::Price& price);
// "^" and the rating without sign or grouping, in the rating's colour.
void FormatCpr(UiText& label, int32_t cpr);
// Writes through the formatter's spare buffer: no new text for numbers that change per frame.
void SetNumber(UiText& label, NumericString& formatter, int64_t value);
void SetNumber(UiText& label, NumericString& formatter, double value);
// Moves the depths of the widget and every widget below it (inactive ones too) so that the
// tree keeps its order and starts at `rootDepth`.
void UpdateDepthes(TkWidget& root, int32_t rootDepth);
// Every toggle of the group off, whatever the group allows.
void TurnOffAllToggles(UiToggleGroup& group);
// Sets the toggle without its listeners; the object's toggled objects follow.
void SwitchSilently(UiToggle& toggle, bool isOn);
// Pieces of at most 2800 letters (not bytes), cut at the first line break from letter 2000 on
// (the break dropped); none for no text.
std::vector<std::string> SplitLargeText(const std::string* content);

// Wires a press in code, for a button that its template cannot bind: a row of a list built at
// run time whose press carries the row's data, or a part of a framework widget. A template's
// buttons bind with `on_click` instead. Like `on_click`, it hears only presses of an
// interactable button. The form taking an object uses the object's own button; false when it
// has none.
void ListenClick(UiButton& button, Event<>::Handler action);
bool ListenClick(SceneObject& object, Event<>::Handler action);

// Calls `action` on every click of the button, interactable or not; the listener is apart
// from the button's own click event and lives as long as the button's object. The keys reach
// the button while it is disabled, since a press then explains why (`explains_when_disabled`);
// a caller whose disabled button has nothing to say in some state clears it there.
void AlwaysListenClick(UiButton& button, Callback<> action);

}  // namespace UIExtensions
