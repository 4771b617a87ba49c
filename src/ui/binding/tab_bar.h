// A row of tab buttons, each with a content object; exactly the selected tab shows its
// selector and its content.
//
//   - name: Tabs
//     components:
//       QorTabBar: {defaultIndex: 0, TabsData: [{TabButton: Tab-Cars, Content: Cars},
//                                               {TabButton: Tab-Parts, Content: Parts}]}
//
// Each tab button links itself to the UIButtonQor or NoBindingButton on its object when it
// starts; the bar listens to the tab buttons. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/binding/bindable.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class QorTabBar;

class QorTabBarButton : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> Selector;
  Event<> OnClick;

  bool Selected() const { return selected_; }
  void SetSelected(bool v);
  void Start() override;

 private:
  void Clicked() { OnClick.Fire(); }
  bool selected_ = false;
};

struct QorTabBarData {
  Ref<QorTabBarButton> TabButton;  // in data: a path below the bar's object
  Ref<SceneObject> Content;        // in data: a path below the bar's object
  std::string TabButtonPath, ContentPath;
  Ref<QorTabBar> Bar;
  int Index = -1;
  bool Selected = false;

  void SetSelected(bool v);
  static bool ParseData(const DataNode& node, QorTabBarData& out, ParseContext& ctx);
};

class QorTabBar : public Component {
  REFLECTED;

 public:
  std::vector<QorTabBarData> TabsData;
  int defaultIndex = 0;

  int SelectedIndex() const { return selected_; }
  void SetSelectedIndex(int index);
  void Start() override;

 private:
  int selected_ = -1;
};

// The texts and values of the simple popups, for views that bind to them by path; registered
// with the root context it is named "SimplePopups".
class ViewDataSimplePopups : public BindingContext {
  REFLECTED;

 public:
  Property<std::string> AlertTitleProperty{this, "AlertTitle"};
  Property<std::string> AlertMessageProperty{this, "AlertMessage"};
  Property<std::string> AlertButtonLabelProperty{this, "AlertButtonLabel"};
  Property<std::string> ConfirmMessageProperty{this, "ConfirmMessage"};
  Property<std::string> ConfirmButtonLeftLabelProperty{this, "ConfirmButtonLeftLabel"};
  Property<std::string> ConfirmButtonRightLabelProperty{this, "ConfirmButtonRightLabel"};
  Property<bool> LeagueMessageProperty{this, "LeagueMessage"};
  Property<std::string> LeagueIconNameProperty{this, "LeagueIconName"};
  Property<std::string> ConfirmTimePayMessage1Property{this, "ConfirmTimePayMessage1"};
  Property<int> ConfirmTimePayTimestampProperty{this, "ConfirmTimePayTimestamp"};
  Property<std::string> ConfirmTimePayMessage2Property{this, "ConfirmTimePayMessage2"};
  Property<std::string> ConfirmTimePayButtonLabelProperty{this, "ConfirmTimePayButtonLabel"};
  Property<int> ConfirmTimePayPriceProperty{this, "ConfirmTimePayPrice"};
  Event<> OnServerStatusUrlClicked;
  Command OnUrlClickedCommand{this, "OnUrlClicked", [this] { OnUrlClicked(); }};

  void OnUrlClicked() {
    if (OnServerStatusUrlClicked) OnServerStatusUrlClicked.Fire();
  }
};
