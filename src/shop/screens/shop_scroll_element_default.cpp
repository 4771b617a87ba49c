/*
 * Makes the shop tile of one good and handles opening it. The descriptor's Build instantiates the
 * tile template, sizes it and hands the screen and the good to Init, which fills the view and
 * passes its purchase and rebuild events on to the screen. OpenGood compares the class the good's
 * cogs are for with the player's current car, then goes either to car selection or straight to the
 * offer screen.
 */
#include "shop/screens/shop_scroll_element_default.h"

#include <optional>

#include "cars/garage/car_select_screen.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "events/restrictions/event_restrictions.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/views/purchase_good_view.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarClassTier.h"
#include "wire/CarsCogsImprovers.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/Tier.h"

REFLECT(ShopScrollElementDefault, ShopScrollElement, FIELD(view), FIELD(infoButtonRoot),
        FIELD(infoButton), METHOD(OpenGood));
REFLECT(ShopScrollProductDefault, ShopScrollProductInfo);

std::string ShopScrollElementDefault::ElementName() const {
  return Good ? Good->Id() : std::string();
}

IShopScrollController* ShopScrollElementDefault::Controller() const {
  // Null when no controller is set or it lacks the interface, so both event handlers in Init test
  // the result before calling.
  return dynamic_cast<IShopScrollController*>(controller_.get());
}

void ShopScrollElementDefault::Init(ScreenController* controller,
                                    const Ptr<wire::PurchaseGood>& good) {
  controller_ = controller;
  Good = good;
  if (!good) return;
  // An object named Tile with good id a1 becomes Tile-a1; a second Init on the same object would
  // append another id.
  if (SceneObject* object = GameObject()) object->SetName(object->Name() + "-" + good->Id());
  PurchaseGoodView* goodView = view.get();
  if (!goodView) return;
  // Both handlers are attached before goodView->Init, so an event raised while the view fills
  // already reaches the screen.
  if (PurchaseGoodPriceView* price = goodView->purchaseGoodPrice.get())
    price->PurchaseSuccess += {this, [this] {
                                 if (IShopScrollController* c = Controller()) c->PurchaseSuccess();
                               }};
  goodView->RebuildRequested += {this, [this] {
                                   if (IShopScrollController* c = Controller()) c->RequestRebuild();
                                 }};
  goodView->Init(good, true, true, "", false, true);
  infoButtonRoot->SetActive(true);
}

void ShopScrollElementDefault::Refresh() {
  if (view->IsVisible()) view->LogWatchedToDS();
}

void ShopScrollElementDefault::OpenGood() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  auto settings = DependencyInjector::Resolve<Settings>();
  if (!ui || !Good) return;
  ScreenController* active = ui->ActiveScreen();
  const std::string from =
      active && active->GameObject() ? active->GameObject()->Name() : std::string();
  // A good for the cars of one class: the class its first prize with cogs names.
  std::optional<wire::CarClass> carClass;
  if (const auto& prizes = Good->Prizes()) {
    for (const Ptr<wire::GoodPrize>& entry : *prizes) {
      const Ptr<wire::Prize>& prize = entry ? entry->Prize() : nullptr;
      const auto& cogs = prize ? prize->CarsCogsImprovers() : nullptr;
      // Prizes without cogs are passed over and the first one with them decides: for cash, cogs of
      // class A, then cogs of class B, the result is A. If its first entry names no class, the
      // search still ends and carClass stays empty.
      if (!cogs || cogs->empty()) continue;
      if ((*cogs)[0] && (*cogs)[0]->HasCls()) carClass = (*cogs)[0]->Cls();
      break;
    }
  }
  const Ptr<PlayerCar> current = settings && settings->Profile() && settings->Profile()->PlayerCars
                                     ? settings->Profile()->PlayerCars->CurrentCar()
                                     : nullptr;
  const Ptr<Cars::Car> stock = current ? current->StockCar() : nullptr;
  // With no class found, no current car, or a car already of that class, this is skipped and the
  // offer opens directly.
  if (carClass && stock && stock->Class() != *carClass) {
    // First a car of that class, then the good.
    if (auto* select = ui->Open<CarSelectScreen>()) {
      auto classes = New<Set<Ptr<wire::CarClassTier>>>();
      for (wire::Tier tier : {wire::Tier::RACE, wire::Tier::STREET}) {
        auto classTier = New<wire::CarClassTier>();
        classTier->SetCarClass(*carClass);
        classTier->SetTier(tier);
        classes->Add(classTier);
      }
      auto restrictions = New<EventRestrictions>();
      // settings is set here, because stock can only be reached through it.
      restrictions->FillCareerRestrictions(classes, *settings);
      // OpenGood is its own callback: run again, it reads the current car anew and goes on to the
      // offer if the class now matches.
      select->InitCustomFilter(restrictions, {{this, &ShopScrollElementDefault::OpenGood}});
    }
    return;
  }
  if (auto* offer = ui->Open<BundleOfferScreen>()) offer->Init(Good, from, {}, true);
}

ShopScrollProductDefault::ShopScrollProductDefault(ScreenController* controller,
                                                   std::string tileTemplate,
                                                   Ptr<wire::PurchaseGood> good, glm::vec2 tileSize)
    : PurchaseGood(std::move(good)),
      TileSize(tileSize),
      controller_(controller),
      tileTemplate_(std::move(tileTemplate)) {}

// Returns null on a missing template or component, which ShopScrollLayout::Build logs and skips.
// The members are read, not moved out, so the same descriptor can build a new tile after a Clear.
ShopScrollElement* ShopScrollProductDefault::Build(SceneObject* parent) {
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate_);
  if (!tile) return nullptr;
  Ptr<SceneObject> object = tile->Instantiate(parent);
  auto* element = object ? object->GetComponent<ShopScrollElementDefault>() : nullptr;
  if (!element) return nullptr;
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init(controller_.get(), PurchaseGood);
  return element;
}
