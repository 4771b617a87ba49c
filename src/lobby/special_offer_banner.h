// The offer banners that the lobby's offer tile turns through: a controller (a plain object
// that knows whether it has something to show, fills its banner and answers a tap) and its
// view, a banner template loaded by name from "LobbyBanners/" (the controller's class name
// without "Controller").
//
//   auto controller = New<NewCarBannerController>();
//   controller->Init();
//   controller->InstantiateBanner(tileRoot);
//   controller->ShowBannerIfNeeded();   // at every turn of the tile
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class Settings;
class UIManager;

class SpecialOfferBanner : public Component {
  REFLECTED;

 public:
  // Stores the tap's answer and hides the banner until it is shown.
  void Init(Callback<> onBannerClicked);
  void ShowBanner();
  void HideBanner();
  void OnBannerClicked();
  bool IsCurrentlyShowing() const;

 private:
  Callback<> onBannerClicked_;
};

class SpecialOfferBannerController : public Object {
 public:
  Inject<::Settings> Settings{this};
  Inject<UIManager> UiManager{this};

  SpecialOfferBannerController();
  ~SpecialOfferBannerController() override;

  // Injects the services, then prepares the controller's data.
  void Init();
  // When there is something to show: fills the banner and shows it. The answer either way.
  bool ShowBannerIfNeeded();
  void HideBanner();
  bool IsCurrentlyShowing() const;

  virtual void InitInternal() {}
  virtual void SetupVisuals() {}
  virtual void OnBannerClicked() {}
  // Makes the view under `parent`; null when its template is missing.
  virtual SpecialOfferBanner* InstantiateBanner(SceneObject* parent);
  virtual bool ShouldShowBanner() { return false; }

  template <class T>
  T* GetOfferBanner() const {
    return dynamic_cast<T*>(specialOfferBanner_.get());
  }

 protected:
  // The view of `name` ("LobbyBanners/" + name) under `parent`, set up with this controller's
  // tap; it becomes the controller's banner.
  SpecialOfferBanner* InstantiateBannerOf(const std::string& name, SceneObject* parent);

 private:
  Ref<SpecialOfferBanner> specialOfferBanner_;
};
