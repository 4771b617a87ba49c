/*
 * A controller decides and a view draws: the controller asks its own ShouldShowBanner, fills the
 * view and switches the view's scene object on, and a tap travels back through a stored callback
 * to the controller's OnBannerClicked. Whether a banner shows is kept nowhere but in that object's
 * active state. The view has to be instantiated first, as showing and hiding without one do
 * nothing visible.
 */
#include "lobby/special_offer_banner.h"

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"

REFLECT(SpecialOfferBanner, Component, METHOD(OnBannerClicked));

void SpecialOfferBanner::Init(Callback<> onBannerClicked) {
  DependencyInjector::InjectObject(*this);
  onBannerClicked_ = std::move(onBannerClicked);
  HideBanner();
}

void SpecialOfferBanner::ShowBanner() {
  if (SceneObject* o = GameObject()) o->SetActive(true);
}

void SpecialOfferBanner::HideBanner() {
  if (SceneObject* o = GameObject()) o->SetActive(false);
}

void SpecialOfferBanner::OnBannerClicked() {
  onBannerClicked_.Fire();
}

// A banner switched on under an inactive parent counts as not showing.
bool SpecialOfferBanner::IsCurrentlyShowing() const {
  return GameObject() && GameObject()->ActiveInHierarchy();
}

SpecialOfferBannerController::SpecialOfferBannerController() = default;
SpecialOfferBannerController::~SpecialOfferBannerController() = default;

void SpecialOfferBannerController::Init() {
  DependencyInjector::InjectObject(*this);
  InitInternal();
}

// Returns the decision, not proof of a visible view. On false, a banner already on screen stays
// there until the caller hides it.
bool SpecialOfferBannerController::ShowBannerIfNeeded() {
  const bool show = ShouldShowBanner();
  if (show) {
    SetupVisuals();
    if (SpecialOfferBanner* banner = specialOfferBanner_.get()) banner->ShowBanner();
  }
  return show;
}

void SpecialOfferBannerController::HideBanner() {
  if (SpecialOfferBanner* banner = specialOfferBanner_.get()) banner->HideBanner();
}

bool SpecialOfferBannerController::IsCurrentlyShowing() const {
  return specialOfferBanner_ && specialOfferBanner_->IsCurrentlyShowing();
}

SpecialOfferBanner* SpecialOfferBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("SpecialOfferBanner", parent);
}

SpecialOfferBanner* SpecialOfferBannerController::InstantiateBannerOf(const std::string& name,
                                                                      SceneObject* parent) {
  Ptr<Template> t = Resources::LoadTemplate("LobbyBanners/" + name);
  Ptr<SceneObject> o = t ? t->Instantiate(parent) : nullptr;
  SpecialOfferBanner* banner = o ? o->GetComponent<SpecialOfferBanner>() : nullptr;
  if (!banner) {
    Log::Warning("there is no offer banner LobbyBanners/" + name);
    return nullptr;
  }
  // Set only once the component is found, so a failed load leaves the earlier reference in place.
  specialOfferBanner_ = banner;
  banner->Init({{Keep{this}, [this] { OnBannerClicked(); }}});
  return banner;
}
