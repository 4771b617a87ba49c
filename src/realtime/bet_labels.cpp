#include "realtime/bet_labels.h"

#include <cstdlib>
#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "wire/RealtimeBet.h"

REFLECT(RTMBetLabelWidget, Component, FIELD(cashColor), FIELD(goldColor));

TkLabel* RTMBetLabelWidget::Label() {
  if (!cachedLabel_.get()) cachedLabel_ = GameObject()->GetComponent<TkLabel>();
  return cachedLabel_.get();
}

void RTMBetLabelWidget::ParseBet(const Ptr<wire::RealtimeBet>& bet) {
  if (!bet) {
    GameObject()->SetActive(false);
    return;
  }
  if (bet->Gold() != 0) {
    SetGold(bet->Gold());
  } else {
    SetCash(bet->Cash());
  }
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
  const long long magnitude = std::llabs(static_cast<long long>(amount));
  label->SetText(std::string(amount < 0 ? "-" : "") + mark + std::to_string(magnitude));
  label->SetColor(colour);
}
