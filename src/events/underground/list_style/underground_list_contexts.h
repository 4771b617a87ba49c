// The binding contexts of the list-style underground screens (briefing, entry confirmation,
// ready room, boosters) and the card that shows one car of them. A context's members are found
// by their names, which are the contract with the screens' templates; the screens fill them and
// the views below show them.
//
// `UndergroundListCard` shows one `ViewDataUndergroundOpponent` on a car card
// (`events/underground/Element-UndergroundListCard`): name, car, brand, class, points, picture,
// the car's boosters as lit icons and the prompt above the card. It follows the context: every
// change of one of its properties redraws the card. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/binding/bindable.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/Tier.h"
#include "wire/wire_fwd.h"

class OpponentView;
class Settings;
class Texture2D;
class UiPicture;
class UiText;

// One stage of the ready room's strip.
class ViewDataUndergroundStage : public BindingContext {
  REFLECTED;

 public:
  Property<std::string> StageImage{this, "StageImage"};
  Property<int32_t> PrizeAmount{this, "PrizeAmount"};
  Property<std::string> PrizeCardImage{this, "PrizeCardImage"};  // empty without cards
  Property<bool> HasPrize{this, "HasPrize"};
};

// One car card: an opponent's, or the player's own in the confirmation and the boosters screen.
class ViewDataUndergroundOpponent : public BindingContext {
  REFLECTED;

 public:
  struct ClassIcon {
    wire::CarClass carClass = wire::CarClass::COMPACT_SPORTS;
    wire::Tier tier = wire::Tier::STREET;
    bool operator==(const ClassIcon&) const = default;
  };

  Property<std::string> PlayerName{this, "PlayerName"};
  Property<Ptr<Texture2D>> CarImage{this, "CarImage"};
  Property<std::string> CarBrandImage{this, "CarBrandImage"};  // the brand logo's picture
  Property<int32_t> CarPoints{this, "CarPoints"};
  Property<std::string> CarName{this, "CarName"};
  Property<ClassIcon> CarClassIcon{this, "CarClassIcon"};
  // Kept as ints, read back as boosters.
  Property<std::vector<int32_t>> BoostersActivityValues{this, "BoostersActivity"};
  Property<std::string> UpperPrompt{this, "UpperPrompt"};

  std::vector<wire::CarBooster> BoostersActivity() const;
  void SetBoostersActivity(const std::vector<wire::CarBooster>& boosters);
};

class ViewDataUndergroundReadyRoom : public BindingContext {
  REFLECTED;

 public:
  ViewDataUndergroundReadyRoom();

  Collection<Ptr<ViewDataUndergroundStage>> Completed{this, "Completed"};
  Collection<Ptr<ViewDataUndergroundStage>> Stages{this, "Stages"};
  VariableContext CurrentStageContext{this, "CurrentStage"};
  Property<std::string> Distance{this, "Distance"};
  VariableContext Opponent1Context{this, "Opponent1"}, Opponent2Context{this, "Opponent2"},
      Opponent3Context{this, "Opponent3"}, Opponent4Context{this, "Opponent4"};
  Property<int32_t> Selected{this, "Selected", -1};
  Property<std::string> NumRacesLeft{this, "NumRacesLeft"};
  Property<bool> TriesEnabled{this, "TriesEnabled"};
  Property<int32_t> AttemptsLeft{this, "AttemptsLeft", 0};

  ViewDataUndergroundStage& CurrentStage() const;
  // Index 0 to 3.
  ViewDataUndergroundOpponent& Opponent(int index) const;
};

// One booster of the boosters screen's list.
class ViewDataCarBooster : public BindingContext {
  REFLECTED;

 public:
  // The kind (the model's `Type`; reflection owns that name). A plain value, not bound.
  wire::CarBooster BoosterType{};
  Property<int32_t> State{this, "State", 0};
  Property<bool> Selected{this, "Selected", false};
  Property<std::string> NameString{this, "NameString"};
  Property<std::string> IconSpriteName{this, "IconSpriteName"};
  Property<std::string> Description{this, "Description"};
  Property<int32_t> Price{this, "Price", 0};
  Property<std::string> AvailableString{this, "AvailableString"};  // "x2", only when owned
};

class ViewDataUndergroundBoosters : public BindingContext {
  REFLECTED;

 public:
  ViewDataUndergroundBoosters();

  Collection<Ptr<ViewDataCarBooster>> Boosters{this, "Boosters"};
  VariableContext PlayerCarContext{this, "PlayerCar"}, OpponentCarContext{this, "OpponentCar"};
  Property<std::string> Distance{this, "Distance"};
  Property<int32_t> NumTriesLeft{this, "NumTriesLeft"};
  Property<std::string> NumRacesLeft{this, "NumRacesLeft"};
  Property<bool> TriesEnabled{this, "TriesEnabled"};

  ViewDataUndergroundOpponent& PlayerCar() const;
  ViewDataUndergroundOpponent& OpponentCar() const;
};

// Shows one car context on a card and follows its changes.
class UndergroundListCard : public Component {
  REFLECTED;

 public:
  Ref<OpponentView> view;
  Ref<SceneObject> boosterIcons;  // one child per booster kind, named after the kind's value
  Ref<UiText> upperPrompt;

  void Show(const Ptr<ViewDataUndergroundOpponent>& context);
  ViewDataUndergroundOpponent* Context() const { return context_.get(); }
  void Redraw();

 private:
  void Follow();
  Ptr<ViewDataUndergroundOpponent> context_;
};

// The localized distance of a game ("1/4 mile"), from the wire value.
std::string UndergroundDistanceText(int32_t distance);

// The card of the current car: its name (the player's or the model's), rank, brand, class and
// thumbnail, no boosters.
void FillPlayerCarCard(ViewDataUndergroundOpponent& card, Settings& settings);
// The card of a prepared opponent game: with both an opponent and a car, the opponent's name,
// the catalogue car's thumbnail, brand and class, the car's name (or the model's), rank and
// boosters; otherwise "--" without pictures in the lowest class.
void FillOpponentCard(ViewDataUndergroundOpponent& card, Settings& settings,
                      const wire::ShortOpponentGame* game);
