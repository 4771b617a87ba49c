// What a finished underground challenge won: the cash, the stages' blueprint and improver
// rewards, and a face-down card per underground prize card the player holds. Each card opens
// with a tap (the server turns it into an item); the screen can be left only once every card
// has been opened and its reward shown, or refused by the server (it then lies face down to be
// tried again), and then the won cash is cleared so it shows once.
//
// Lifetime: opened by the race scene after the race that ended the challenge, which calls
// `Init` and loads the lobby when it closes. A card's input lock is its own and goes with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/Consumable.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/wire_fwd.h"

class BigRewardController;
class GameEventManager;
class InputLock;
class Planimator;
class RewardsManager;
class Settings;
class TutorialsManager;
class UIManager;
class UiPicture;
class UiSelectable;
class UiText;

// One stage reward's picture: a blueprint by its colour, an improver by its kind or a consumable
// kit by its kind, each from the pictures the template names; a value without a picture leaves
// the picture as it was. The label, when the template has one, names the reward in words.
class EventUndergroundReward : public Component {
  REFLECTED;

 public:
  Ref<UiText> label;  // optional
  Ref<UiPicture> icon;
  std::string blueprintWhite, blueprintBlue, blueprintYellow, blueprintBlack;
  std::string improverBlue, improverYellow, improverBlack;
  std::string engineUpgradeKit, forcedInductionKit, chipTuningKit, transmissionKit, tyreKit,
      nitrousKit, chassisKit, weightKit;

  void Init(wire::UpgradeBlueprintType colour);
  void Init(wire::UpgradeBlueprintImproverType type);
  void Init(wire::Consumable kit);
  // The reward screen's blueprints come by their plus points, 0 to 3, taken as the colour.
  void InitBlueprint(int32_t plusPoints);
  void InitImprover(wire::UpgradeBlueprintImproverType type) { Init(type); }

 private:
  void Show(const std::string* picture);
};

// One prize card: face down until opened, then the reward it turned into.
class UndergroundPrizeCard : public Component {
  REFLECTED;

 public:
  Inject<::Settings> _settings{this};
  Inject<GameEventManager> _gameEventManager{this};
  Inject<UIManager> _uiManager{this};
  Inject<RewardsManager> rewardsManager{this};
  // Set from the template.
  Ref<SceneObject> _lockIcon, _openButton, rewardRoot, faceDown;
  Ref<UiPicture> image;
  // The card's turning over, when its template has one.
  Ref<Planimator> _planimator;
  std::string _openAnimation;

  UndergroundPrizeCard();
  ~UndergroundPrizeCard() override;
  void Init(const Ptr<wire::PrizeCard>& card, Callback<> onFinished);
  void Open();
  void OnOpened(int32_t inventoryItemId);
  void InitReward();
  void EndOpening();

  bool Locked() const;
  bool Finished() const { return finished_; }
  bool Clicked() const { return clicked_; }
  // The server refused the last opening: the card lies face down again and holds nobody.
  bool Refused() const { return refused_; }
  static const char* ColourOf(wire::PrizeCardType type);
  // The theme's rim colour of the rarity a card type stands for.
  static const char* RarityRimOf(wire::PrizeCardType type);

 protected:
  void OnDestroy() override;

 private:
  void Unlock();
  void OnRefused();
  // Lays the card face down, leaning as its template draws it, or face up: the card's own
  // plate then takes the lean of the reward it became, upright unless that leans.
  void ShowFaceDown(bool down);
  // A reward drawn as an item's tile leans as the tiles do: the tile covers the reward's box,
  // and the reward's plate and the card's own take its lean, so that no corner sticks out.
  void LeanWithTile(SceneObject& reward);

  Ptr<wire::PrizeCard> prizeCard_;
  Callback<> onFinished_;
  std::map<int32_t, int32_t> consumablesBeforeOpen_, carBoostersBeforeOpen_;
  int32_t inventoryItemId_ = 0;
  Ptr<InputLock> lock_;
  bool clicked_ = false;
  bool finished_ = false;
  bool refused_ = false;
  float faceDownLean_ = 0;
  float openedLean_ = 0;
};

class EventUndergroundRewardScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* MoneyWonLabel = "labelUCMoneyWon";
  static constexpr const char* kCardTemplate = "events/underground/Element-UndergroundPrizeCard";
  static constexpr const char* kRewardTemplate =
      "events/underground/Element-EventUndergroundReward";

  Inject<TutorialsManager> tutorialsManager{this};
  Inject<::Settings> settings{this};
  // Set from the template.
  Ref<UiText> _wonCashLabel;
  Ref<SceneObject> _proceedButton, rewardLayout;

  EventUndergroundRewardScreen();
  ~EventUndergroundRewardScreen() override;
  void Init(Ptr<List<Ptr<wire::Prize>>> stagePrizes, const Ptr<wire::Prize>& prize);
  bool TryGetAccessClosing();
  void Proceed() { OnBackPressed(); }
  void OnBackPressed() override;

  const std::vector<Ref<UndergroundPrizeCard>>& Cards() const { return prizeCardsView_; }
  bool CanClose() const { return canCloseEvent_; }

 protected:
  void OnStart() override;
  void OnShow() override;

 private:
  void BuildRewards();
  void SetProceedInteractable(bool on);

  Ptr<List<Ptr<wire::Prize>>> stagePrizes_;
  Ptr<List<Ptr<wire::PrizeCard>>> prizeCards_;
  std::vector<Ref<UndergroundPrizeCard>> prizeCardsView_;
  int32_t wonCash_ = 0;
  bool canCloseEvent_ = false;
};
