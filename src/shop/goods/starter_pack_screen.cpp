/*
 * Runs the starter pack screen, from finding the pack's car to the question asked before leaving.
 * Init passes the good to the base popup, sets the title and price, then ShowCar looks up the car
 * and fills its card. RequestClose and Back lead to the exit popup; its Accept fires an event that
 * the screen, subscribed in OnAwake, answers by closing. A successful purchase closes the screen
 * without the question.
 */
#include "shop/goods/starter_pack_screen.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"

#include <set>

#include "career/briefings/opponent_view.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "shop/views/purchase_good_view.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_localize_extended.h"
#include "ui/widgets/planimator.h"
#include "wire/CarCustomBuild.h"
#include "wire/Customization.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"
#include "wire/SuspensionTuning.h"
#include "wire/Variant.h"

REFLECT(StarterPackExitPopup, Component, OPTIONAL(animator), FIELD(showAnimation),
        FIELD(hideAnimation), FIELD(cancelButton), FIELD(acceptButton), METHOD(Cancel),
        METHOD(Accept));
REFLECT(StarterPackScreen, OnceShownInAppPopup, FIELD(carView), FIELD(carRoot), OPTIONAL(titleText),
        FIELD(priceView), FIELD(exitPopup), FIELD(closeButton), METHOD(RequestClose));

// ---- the pack's car ----

namespace StarterPackHelper {

// Follows the good to its first prize and that prize's first car, then to the catalogue. A missing
// link ends the walk early and leaves the later fields null, so callers must check IsValid before
// using the car. The good itself is kept in either case.
StarterPackCarInfo GetStarterPackCarInfo(const Ptr<wire::PurchaseGood>& good) {
  StarterPackCarInfo info;
  info.good = good;
  const auto& prizes = good ? good->Prizes() : nullptr;
  const Ptr<wire::GoodPrize>& first = prizes && !prizes->empty() ? (*prizes)[0] : nullptr;
  const auto& cars = first && first->Prize() ? first->Prize()->PrizeCars() : nullptr;
  if (!cars || cars->empty()) return info;
  info.prizeCar = (*cars)[0];
  auto settings = DependencyInjector::Resolve<Settings>();
  // The prize car stays set even when the catalogue has no such car; IsValid is then false because
  // car is null.
  if (info.prizeCar && settings && settings->Cars())
    info.car = settings->Cars()->Item(info.prizeCar->CarId());
  return info;
}

Ptr<wire::CarCustomBuild> GetCustomBuildOfPrizeCar(const Ptr<wire::PrizeCar>& prizeCar) {
  if (!prizeCar) return nullptr;
  auto build = New<wire::CarCustomBuild>();
  // Named after the car, so that the picture is cached once per prize car's look.
  build->SetId("prize_" + std::to_string(prizeCar->CarId()));
  // Each part is copied only when the prize has it, so the build leaves the others unset instead
  // of holding empty values.
  if (prizeCar->Customization()) build->SetCustomization(prizeCar->Customization());
  // The rank is a plain value, so the Has check is what tells an absent rank from a real one.
  if (prizeCar->HasPotentialRank()) build->SetPotentialRank(prizeCar->PotentialRank());
  if (prizeCar->Upgrades()) build->SetUpgrades(prizeCar->Upgrades());
  if (prizeCar->SuspensionTuning()) build->SetSuspensionTuning(prizeCar->SuspensionTuning());
  if (prizeCar->SuspensionUpgrades()) build->SetSuspensionUpgrades(prizeCar->SuspensionUpgrades());
  return build;
}

}  // namespace StarterPackHelper

// ---- the exit question ----

void StarterPackExitPopup::Awake() {
  // A popup that Show has already opened must stay visible, hence the check of shown_.
  if (GameObject() && !shown_) GameObject()->SetActive(false);
}

void StarterPackExitPopup::Show() {
  if (!GameObject()) return;
  // Set before the object is activated: should Awake first run on activation, it sees the flag and
  // does not hide the popup again.
  shown_ = true;
  GameObject()->SetActive(true);
  // Its texts would take their keys only as their first frame starts: the plain dialog's
  // captions would show for that frame.
  for (UILocalizeExtended* text : GameObject()->GetComponentsInChildren<UILocalizeExtended>())
    text->SetValue(text->Compose());
  if (Planimator* a = animator.get(); a && a->ContainsState(showAnimation)) a->Play(showAnimation);
  // The keys start on "stay", so that a stray Return does not throw the offer away.
  if (CanvasInputModule* input = Input()) {
    // Remembered so that Hide can give the selection back.
    before_ = input->Selected();
    if (cancelButton) input->SetSelected(cancelButton->GameObject());
  }
}

CanvasInputModule* StarterPackExitPopup::Input() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  return ui ? ui->InputModule() : nullptr;
}

void StarterPackExitPopup::Hide() {
  // Hiding twice does nothing, so a second call during the hide animation neither restarts it nor
  // touches the selection.
  if (!shown_ || !GameObject()) return;
  shown_ = false;
  // The keys go back to where they were before the question.
  if (CanvasInputModule* input = Input(); input && before_) input->SetSelected(before_.get());
  before_ = nullptr;
  Planimator* a = animator.get();
  // With no animation to wait for, the popup goes at once.
  if (!a || !a->ContainsState(hideAnimation)) {
    GameObject()->SetActive(false);
    return;
  }
  // The object stays active so that the animation can be seen. The callback looks at shown_ again
  // because Show may have reopened the popup in the meantime, and it must not be switched off
  // then.
  a->Play(hideAnimation, {{this, [this] {
                             if (!shown_) GameObject()->SetActive(false);
                           }}});
}

void StarterPackExitPopup::Accept() {
  // shown_ is already false while the hide animation plays, so an accept pressed after "stay" has
  // no effect.
  if (!shown_) return;
  Accepted.Fire();
}

// ---- the screen ----

void StarterPackScreen::OnAwake() {
  OnceShownInAppPopup::OnAwake();
  if (StarterPackExitPopup* popup = exitPopup.get())
    popup->Accepted += {this, [this] {
                          // A second accept, or one that comes while a purchase is closing the
                          // screen, must not close it again.
                          if (isClosing) return;
                          CloseScreen();
                        }};
}

void StarterPackScreen::Init(const Ptr<wire::PurchaseGood>& good,
                             wire::GoodPopupPlacement placement,
                             const std::string& screenOpenedFrom, Callback<> closedAction,
                             bool isPopup) {
  // ShowCar needs the asset manager for the thumbnail, so the injection is made here if it has not
  // happened yet.
  if (!carAssetManager) DependencyInjector::InjectObject(*this);
  OnceShownInAppPopup::Init(good, placement, screenOpenedFrom, std::move(closedAction), isPopup);
  // The template's title stays when the server gives no name or the name parses to nothing.
  if (UiText* title = titleText.get(); title && good && good->LocalizedName()) {
    const std::string name = LocalizationExtensions::ParseServerLocalization(good->LocalizedName());
    if (!name.empty()) title->SetText(name);
  }
  priceView->Init(good, true);
  // Bought: the offer has done its work and goes without asking.
  // (Covered by the celebration, it closes as it comes back.)
  priceView->PurchaseSuccess += {this, [this] {
                                   if (GetState() == State::SHOWN) CloseScreen();
                                 }};
  // ShowCar reads the inherited Good, not the parameter, so it must come after the base Init.
  ShowCar();
}

void StarterPackScreen::ShowCar() {
  const StarterPackHelper::StarterPackCarInfo info = StarterPackHelper::GetStarterPackCarInfo(Good);
  carRoot->SetActive(info.IsValid());
  if (!info.IsValid()) {
    // Static, so the ids are remembered across openings of the screen; insert reports true just
    // the first time an id comes in.
    static std::set<std::string> logged;
    const std::string id = Good ? Good->Id() : std::string();
    if (logged.insert(id).second)
      Log::Warning("starter pack " + id + " names no car the catalogue knows: shown without it");
    return;
  }
  Ptr<GameEventOpponentModel> card = OpponentModelFiller::FillCarModel(info.car->Id());
  if (!card) return;
  // Without the asset manager the card is still shown, with whatever picture FillCarModel gave it.
  // With it, the thumbnail wears the prize's customization and upgrades.
  if (carAssetManager)
    card->CarTexture = carAssetManager->GetCarThumbnail(
        info.car, StarterPackHelper::GetCustomBuildOfPrizeCar(info.prizeCar));
  carView->Init(card.get());
}

void StarterPackScreen::RequestClose() {
  // The question opens only over a fully shown screen, not while it is still opening, covered or
  // closing.
  if (isClosing || GetState() != State::SHOWN) return;
  exitPopup->Show();
}

void StarterPackScreen::OnBackPressed() {
  // Back over the question answers "stay"; otherwise it asks.
  if (exitPopup->IsShown()) {
    exitPopup->Hide();
    return;
  }
  RequestClose();
}
