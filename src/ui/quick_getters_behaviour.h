// The base of components that read the widgets on their own object, their screen and their
// layouts again and again (data binders, list rows): each getter looks once through the
// shared component cache (core/extensions/object_extensions.h) or, for the screen and the
// parent layout, keeps what it found until that is destroyed and then looks again.
//
// Every getter answers null once the component or its object is gone. The cache is not told
// of components added after a lookup found some: a screen or a pooled list clears it when it
// builds its objects. Main thread only.
#pragma once

#include <vector>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class DeprecatedViewModelAbstract;
class QorAnimationAbstract;
class ScreenController;
class TkLabel;
class TkPanel;
class TkSprite;
class TkWidget;
class ToolkitItemDataContextWithGetter;
class ToolkitLayout;

class QuickGettersBehaviour : public Component {
  REFLECTED;

 public:
  // The toolkit widget on its own object.
  TkWidget* Widget();
  // The list row's data context on its own object.
  ToolkitItemDataContextWithGetter* ItemDataContext();

 protected:
  // The component or its object is absent or destroyed.
  bool CheckIsNullGameObject() const;
  template <class T>
  T* GetComponentUsingCache() {
    return CheckIsNullGameObject() ? nullptr
                                   : GetComponentWrapper::GetComponentUsingCache<T>(GameObject());
  }
  // The first T on its object (unless `ignoreThis`) or the nearest ancestor that has one.
  template <class T>
  T* GetFirstParent(bool ignoreThis) {
    return CheckIsNullGameObject()
               ? nullptr
               : ObjectExtensions::SlowlyGetFirstParentByType<T>(GameObject(), ignoreThis);
  }

  TkPanel* Panel();
  TkLabel* Label();
  TkSprite* Sprite();
  QorAnimationAbstract* SelfQorAnimation();
  ToolkitLayout* SelfLayout();
  // The first layout above its own object, kept until it is destroyed.
  ToolkitLayout* ParentLayout();
  // The nearest screen on its object or above, kept until it is destroyed; that screen when it
  // is a view-model screen, else null.
  DeprecatedViewModelAbstract* ViewModel();
  // The first layout on its object or below, depth first.
  ToolkitLayout* FirstChildrenLayouts();
  // Every layout below its own object, inactive ones included, parents before children.
  std::vector<ToolkitLayout*> AllChildrenLayouts();

 private:
  Ref<ScreenController> screenController_;
  Ref<ToolkitLayout> parentLayout_;
};
