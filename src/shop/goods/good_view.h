#pragma once
// Reports a shop good as seen: when it is given and every time its view is enabled again,
// with the active screen as the placement.

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class DataScienceAnalytics;
class UIManager;

class GoodView : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // Set by the template: the view sits in a popup.
  bool isPopup = false;

  void Init(const Ptr<wire::PurchaseGood>& good);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Report();

  Ptr<wire::PurchaseGood> good_;
};
