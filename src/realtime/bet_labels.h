#pragma once
// The bet amount on the bet, result and reward screens, on a canvas text (RealtimeBetLabel) or
// a widget toolkit label (RTMBetLabelWidget): gold when the bet has any, else cash, each with
// its currency mark and colour. No bet hides the label.

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "ui/text/ui_format.h"
#include "wire/wire_fwd.h"

class TkLabel;
class UiText;

class RealtimeBetLabel : public Component {
  REFLECTED;

 public:
  void ParseBet(const Ptr<wire::RealtimeBet>& bet);
  void SetGold(int amount);
  void SetCash(int amount);

 private:
  UiText* Label();
  Ref<UiText> cachedLabel_;
};

class RTMBetLabelWidget : public Component {
  REFLECTED;

 public:
  UiColor cashColor{0xFFFFFFFF};
  UiColor goldColor = UiFormat::GOLD_COLOR;

  void ParseBet(const Ptr<wire::RealtimeBet>& bet);
  // "-" for a negative amount, the mark ("№" gold, "~" cash) and the absolute amount.
  void SetGold(int amount);
  void SetCash(int amount);

 private:
  TkLabel* Label();
  void Show(int amount, const char* mark, UiColor colour);
  Ref<TkLabel> cachedLabel_;
};
