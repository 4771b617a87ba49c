/*
 * Fills the binding contexts of the list-style screens and draws one car context on a card. The
 * constructors create the nested contexts, which the accessors then hand out as references without
 * a test. The two fill functions write a car into a context, from the player's own car or from an
 * opponent's game. A card that was given the context through Show listens to its properties and
 * copies them into an opponent model for the view at each change, so screens change the context
 * and leave the card alone.
 */
#include "events/underground/list_style/underground_list_contexts.h"

#include "career/briefings/opponent_view.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/Distance.h"
#include "wire/Opponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"

// The contexts list no fields here, since their properties carry their binding names in the
// header.
REFLECT(ViewDataUndergroundStage, BindingContext);
REFLECT(ViewDataUndergroundOpponent, BindingContext);
REFLECT(ViewDataUndergroundReadyRoom, BindingContext);
REFLECT(ViewDataCarBooster, BindingContext);
REFLECT(ViewDataUndergroundBoosters, BindingContext);
// Redraw tests the two optional references before use, but `view` is used untested and must be
// set.
REFLECT(UndergroundListCard, Component, FIELD(view), OPTIONAL(boosterIcons), OPTIONAL(upperPrompt));

std::vector<wire::CarBooster> ViewDataUndergroundOpponent::BoostersActivity() const {
  std::vector<wire::CarBooster> out;
  for (int32_t v : BoostersActivityValues()) out.push_back(static_cast<wire::CarBooster>(v));
  return out;
}

// The whole list is set at once, so a following card redraws from the complete set and not kind by
// kind.
void ViewDataUndergroundOpponent::SetBoostersActivity(const std::vector<wire::CarBooster>& kinds) {
  std::vector<int32_t> values;
  for (wire::CarBooster kind : kinds) values.push_back(static_cast<int32_t>(kind));
  BoostersActivityValues.Set(std::move(values));
}

// CurrentStage and Opponent dereference these contexts untested, so each must hold an object from
// construction on.
ViewDataUndergroundReadyRoom::ViewDataUndergroundReadyRoom() {
  CurrentStageContext.Set(New<ViewDataUndergroundStage>());
  for (VariableContext* card :
       {&Opponent1Context, &Opponent2Context, &Opponent3Context, &Opponent4Context})
    card->Set(New<ViewDataUndergroundOpponent>());
}

ViewDataUndergroundStage& ViewDataUndergroundReadyRoom::CurrentStage() const {
  // The cast relies on the type the constructor put in; a context of another type must not be set
  // in its place.
  return *static_cast<ViewDataUndergroundStage*>(CurrentStageContext.Get());
}

ViewDataUndergroundOpponent& ViewDataUndergroundReadyRoom::Opponent(int index) const {
  const VariableContext* cards[] = {&Opponent1Context, &Opponent2Context, &Opponent3Context,
                                    &Opponent4Context};
  // The mask keeps the index inside the array: 4 wraps to 0, and -1 to 3.
  return *static_cast<ViewDataUndergroundOpponent*>(cards[index & 3]->Get());
}

ViewDataUndergroundBoosters::ViewDataUndergroundBoosters() {
  PlayerCarContext.Set(New<ViewDataUndergroundOpponent>());
  OpponentCarContext.Set(New<ViewDataUndergroundOpponent>());
}

ViewDataUndergroundOpponent& ViewDataUndergroundBoosters::PlayerCar() const {
  return *static_cast<ViewDataUndergroundOpponent*>(PlayerCarContext.Get());
}

ViewDataUndergroundOpponent& ViewDataUndergroundBoosters::OpponentCar() const {
  return *static_cast<ViewDataUndergroundOpponent*>(OpponentCarContext.Get());
}

std::string UndergroundDistanceText(int32_t distance) {
  // The name of the enum value serves as the localization key.
  return Localize(std::string(wire::EnumName(static_cast<wire::Distance>(distance))));
}

namespace {

void FillCatalogueCar(ViewDataUndergroundOpponent& card, Settings& settings, int32_t carId) {
  card.CarImage.Set(OpponentModelFiller::GetCarTexture(settings, carId));
  // This short-lived model only carries the car id into FillBrandIcon and the icon back out.
  GameEventOpponentModel brand;
  brand.CarId = carId;
  OpponentModelFiller::FillBrandIcon(settings, brand);
  card.CarBrandImage.Set(brand.BrandIcon);
  // A car that is not in the catalogue leaves the class icon at its former value.
  if (Ptr<Cars::Car> stock = settings.Cars() ? settings.Cars()->Item(carId) : nullptr)
    card.CarClassIcon.Set({stock->Class(), stock->Tier()});
}

}  // namespace

void FillPlayerCarCard(ViewDataUndergroundOpponent& card, Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Without a current car the card stays untouched. With one, PlayerName and UpperPrompt are still
  // left to the calling screen.
  if (!car) return;
  card.CarName.Set(car->VisualName());
  card.CarPoints.Set(car->CarRank());
  card.CarClassIcon.Set({car->Class(), car->Tier()});
  card.CarImage.Set(DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(car));
  GameEventOpponentModel brand;
  brand.CarId = car->CarId();
  OpponentModelFiller::FillBrandIcon(settings, brand);
  card.CarBrandImage.Set(brand.BrandIcon);
  card.SetBoostersActivity({});
}

void FillOpponentCard(ViewDataUndergroundOpponent& card, Settings& settings,
                      const wire::ShortOpponentGame* game) {
  // The empty card resets everything this function otherwise fills, so a reused card keeps nothing
  // of an earlier opponent. UpperPrompt is not touched in either case.
  if (!game || !game->Opponent() || !game->OpponentCar()) {
    card.PlayerName.Set("--");
    card.CarImage.Set(nullptr);
    card.CarBrandImage.Set("");
    card.CarName.Set("");
    card.CarClassIcon.Set({wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET});
    card.CarPoints.Set(0);
    card.SetBoostersActivity({});
    return;
  }
  const auto& car = game->OpponentCar();
  card.PlayerName.Set(game->Opponent()->Name());
  FillCatalogueCar(card, settings, car->CarId());
  std::string name = car->Name();
  // An empty name falls back to the catalogue's model name, and stays empty when the catalogue
  // lacks the car too.
  if (name.empty())
    if (Ptr<Cars::Car> stock = settings.Cars() ? settings.Cars()->Item(car->CarId()) : nullptr)
      name = stock->ModelName();
  card.CarName.Set(name);
  card.CarPoints.Set(car->PotentialRank());
  std::vector<wire::CarBooster> boosters;
  if (const auto& kinds = car->CarBoosters())
    for (wire::CarBooster kind : *kinds) boosters.push_back(kind);
  card.SetBoostersActivity(boosters);
}

// --- the card ---------------------------------------------------------------------------------

void UndergroundListCard::Show(const Ptr<ViewDataUndergroundOpponent>& context) {
  // With a null context both calls below return at once, and the card keeps what it last showed.
  context_ = context;
  Follow();
  Redraw();
}

void UndergroundListCard::Follow() {
  ViewDataUndergroundOpponent* c = context_.get();
  if (!c) return;
  // Each handler redraws the whole card, so it is cheaper to fill a context before showing it. A
  // new property that Redraw reads must be added to this list, or its changes will not appear.
  for (PropertyBase* p : std::initializer_list<PropertyBase*>{
           &c->PlayerName, &c->CarImage, &c->CarBrandImage, &c->CarPoints, &c->CarName,
           &c->CarClassIcon, &c->BoostersActivityValues, &c->UpperPrompt})
    p->changed += {this, &UndergroundListCard::Redraw};
}

void UndergroundListCard::Redraw() {
  const ViewDataUndergroundOpponent* c = context_.get();
  if (!c) return;
  // The card is the opponent card of the event screens, given this context's values.
  auto model = New<GameEventOpponentModel>();
  model->Name = c->PlayerName();
  model->CarName = c->CarName();
  model->CarTexture = c->CarImage();
  model->BrandIcon = c->CarBrandImage();
  model->CarBrand = " ";  // the brand shows as its logo only
  model->PotentialRank = c->CarPoints();
  auto tier = New<wire::CarClassTier>();
  tier->SetCarClass(c->CarClassIcon().carClass);
  tier->SetTier(c->CarClassIcon().tier);
  model->CarClassTier = tier;
  view->Init(model.get());
  if (SceneObject* icons = boosterIcons.get()) {
    const std::vector<int32_t>& on = c->BoostersActivityValues();
    // An icon is matched by its object's name in decimal: a kind with the value 2 lights the child
    // named "2". Children matching no active kind are switched off, so an empty list darkens them
    // all.
    for (const auto& icon : icons->Children()) {
      if (!icon) continue;
      bool lit = false;
      for (int32_t kind : on) lit = lit || icon->Name() == std::to_string(kind);
      icon->SetActive(lit);
    }
  }
  // An empty prompt hides its whole object, so a card without a prompt shows no blank label.
  if (UiText* t = upperPrompt.get()) {
    t->SetText(c->UpperPrompt());
    t->GameObject()->SetActive(!c->UpperPrompt().empty());
  }
}
