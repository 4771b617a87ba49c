/*
 * Draws one opponent's row from the model the list hands over and keeps the highlight in step with
 * the list's focus. SetContext is the way in: it fills the row, checks the focus once, then moves
 * the selection subscription to the list's present provider. After that the provider's event calls
 * UpdateSelection directly, until OnDestroy or another provider ends the subscription. The raw
 * provider pointer and its owner reference belong together: the old provider is touched for
 * unsubscribing only while the owner still tests true.
 */
#include "cars/garage/car_item_list_element.h"

#include <cstdint>
#include <string>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/binding/toolkit_navigation.h"
#include "wire/Car.h"

REFLECT(CarItemListElement, ToolkitLayoutListsElement, OPTIONAL(brandTexture),
        OPTIONAL(thumbnailTexture), OPTIONAL(carClassTierSprite), OPTIONAL(carRankPoints),
        OPTIONAL(opponetWonGO));

void CarItemListElement::Awake() {
  ToolkitLayoutListsElement::Awake();
  DependencyInjector::InjectObject(*this);
}

void CarItemListElement::OnDestroy() {
  if (provider_ && providerOwner_)
    provider_->OnSelectionChange() -= {this, &CarItemListElement::UpdateSelection};
  provider_ = nullptr;
}

void CarItemListElement::SetContext(int itemIndex, Ptr<Object> item) {
  auto* opponent = dynamic_cast<GameEventOpponentModel*>(item.get());
  if (!opponent) return;
  SetFromCar(*opponent);
  UpdateSelection();
  ToolkitLayoutListAbstract* list = LayoutList();
  IToolkitLayoutListDataProvider* provider = list ? list->DataProvider() : nullptr;
  // An equal address counts as the same provider only while the owner is alive. If the owner has
  // gone, a new provider that happens to sit at the old address still gets its subscription.
  if (provider == provider_ && providerOwner_) return;
  if (provider_ && providerOwner_)
    provider_->OnSelectionChange() -= {this, &CarItemListElement::UpdateSelection};
  provider_ = provider;
  providerOwner_ = provider ? provider->ProviderObject() : nullptr;
  if (provider_) provider_->OnSelectionChange() += {this, &CarItemListElement::UpdateSelection};
}

void CarItemListElement::SetFromCar(const GameEventOpponentModel& opponent) {
  Ptr<Cars::Car> car =
      settings && settings->Cars() ? settings->Cars()->Item(opponent.CarId) : nullptr;
  // A car id that the catalogue lacks skips the logo, thumbnail and badge. The rank and the won
  // mark come from the opponent itself and are set either way.
  if (car) {
    if (TkTexture* brand = brandTexture.get()) {
      brand->GameObject()->SetActive(true);
      // Without a logo the brand keeps the picture it had.
      std::string logo = carAssetManager
                             ? carAssetManager->GetBrandLogo(CarInfoView::BrandText(*car))
                             : std::string();
      if (!logo.empty()) brand->SetTexture(std::move(logo));
    }
    if (TkTexture* thumbnail = thumbnailTexture.get(); thumbnail && carAssetManager) {
      // One picture made at run time per element, replaced in place by the next car and let go
      // with the element.
      if (Ptr<Texture2D> picture = carAssetManager->GetCarThumbnail(car))
        thumbnail->SetOwnPicture("opponent-car", *picture);
    }
    if (TkSprite* badge = carClassTierSprite.get()) {
      badge->GameObject()->SetActive(true);
      badge->SetSpriteName(CarClassLevelExtensions::GetIconName(car->Tier(), car->Class()));
    }
  }
  if (TkLabel* rank = carRankPoints.get()) rank->SetText(std::to_string(opponent.PotentialRank));
  if (SceneObject* won = opponetWonGO.get()) won->SetActive(opponent.PassedWin);
}

// Each subscribed element hears the same change, so the index test lets just the focused one ask
// for the highlight. An inactive element stops before it asks the list for anything.
void CarItemListElement::UpdateSelection() {
  if (!GameObject() || !IsActiveAndEnabled()) return;
  ToolkitLayoutListAbstract* list = LayoutList();
  IToolkitLayoutListDataProvider* provider = list ? list->DataProvider() : nullptr;
  if (!provider || provider->FocusIndex() != Index()) return;
  auto* item = GameObject()->GetComponent<ToolkitNavigationItem>();
  ToolkitNavigationRoot* root = ToolkitNavigationRoot::Instance();
  if (item && root) root->HighlightIfGamepad(item);
}
