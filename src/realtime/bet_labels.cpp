/*
 * Puts one bet amount on a text component, for two kinds of label. ParseBet of either class goes
 * through the shared ShowBet template, which hides the object or calls that class's own SetGold or
 * SetCash. Both setters activate the object again, so a label hidden by a missing bet comes back
 * with the next amount. The text component is looked up on the same object at first use and then
 * kept.
 */
#include "realtime/bet_labels.h"

#include <cstdlib>
#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/ui_text.h"
#include "ui/ui_extensions.h"
#include "wire/CurrencyType.h"
#include "wire/RealtimeBet.h"

REFLECT(RealtimeBetLabel, Component);
REFLECT(RTMBetLabelWidget, Component, FIELD(cashColor), FIELD(goldColor));

namespace {

// Gold when the bet has any, else cash; no bet hides the label.
template <class BetLabel>
void ShowBet(BetLabel& label, const Ptr<wire::RealtimeBet>& bet) {
  if (!bet) {
    label.GameObject()->SetActive(false);
    return;
  }
  if (bet->Gold() != 0) {
    label.SetGold(bet->Gold());
  } else {
    label.SetCash(bet->Cash());
  }
}

}  // namespace

UiText* RealtimeBetLabel::Label() {
  if (!cachedLabel_.get()) cachedLabel_ = GameObject()->GetComponent<UiText>();
  return cachedLabel_.get();
}

void RealtimeBetLabel::ParseBet(const Ptr<wire::RealtimeBet>& bet) {
  ShowBet(*this, bet);
}

void RealtimeBetLabel::SetGold(int amount) {
  GameObject()->SetActive(true);
  if (UiText* label = Label())
    UIExtensions::ShowSingleCurrency(*label, amount, wire::CurrencyType::GOLD, true);
}

void RealtimeBetLabel::SetCash(int amount) {
  GameObject()->SetActive(true);
  if (UiText* label = Label())
    UIExtensions::ShowSingleCurrency(*label, amount, wire::CurrencyType::CASH, true);
}

TkLabel* RTMBetLabelWidget::Label() {
  if (!cachedLabel_.get()) cachedLabel_ = GameObject()->GetComponent<TkLabel>();
  return cachedLabel_.get();
}

void RTMBetLabelWidget::ParseBet(const Ptr<wire::RealtimeBet>& bet) {
  ShowBet(*this, bet);
}

void RTMBetLabelWidget::SetGold(int amount) {
  Show(amount, "№", goldColor);
}
void RTMBetLabelWidget::SetCash(int amount) {
  Show(amount, "~", cashColor);
}

void RTMBetLabelWidget::Show(int amount, const char* mark, UiColor colour) {
  GameObject()->SetActive(true);
  TkLabel* label = Label();
  if (!label) return;
  // Widened to 64 bits before the absolute value is taken, because negating the lowest int would
  // overflow. The sign goes ahead of the mark, so -50 in gold reads "-№50".
  const long long magnitude = std::llabs(static_cast<long long>(amount));
  label->SetText(std::string(amount < 0 ? "-" : "") + mark + std::to_string(magnitude));
  label->SetColor(colour);
}
