// Shows a view model's collection through the virtualized list on the same object: the
// binding is the list's data provider and turns every change of the collection into a
// refresh of the list. It holds back while `AlphaControlRect` is not fully opaque, so a screen
// that fades in binds its lists once it is shown.
//
//   components:
//     TkPanel: {clipping: soft_clip, base_clip_region: [0, 0, 900, 600]}
//     ToolkitLayoutListDraggableFocused: {ListOrientation: Vertical}
//     CollectionToListLayoutBinding: {path: Cars}
//
// ViewElementInstantiator puts one copy of a template under its object at a chosen moment and
// then removes itself. Main thread only.
#pragma once

#include <string>

#include "engine/runtime/reflection.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/layout/toolkit_layout_list.h"

class TkWidget;

class CollectionToListLayoutBinding : public ToolkitBindingExtended,
                                      public IToolkitLayoutListDataProvider {
  REFLECTED;

 public:
  Ref<TkWidget> AlphaControlRect;
  bool WaitForSelectionAfterBindIfListIsFocused = true;
  bool DisableOnUnbind = false;

  CollectionBase* Collection() const { return collection_.get(); }
  bool LockedByAlphaControlRect() const;

  Object* ProviderObject() override { return this; }
  Event<>& OnSelectionChange() override { return selection_change_; }
  bool Ready() const override { return ready_; }
  int Count() const override;
  bool SetUpElement(ToolkitLayoutListsElement* element) override;
  int FocusIndex() const override;
  void SelectIndex(int index) override;

  void Update() override;

 protected:
  void Bind() override;
  void Unbind() override;

 private:
  bool IsReadyOnBind() const;
  void SetFocus();
  Object* GetItem(int index) const;
  void OnInserted(int index, Value item);
  void OnRemoved(int index);
  void OnInvalidated();
  void OnSelected();

  MemberRef<CollectionBase> collection_;
  Event<> selection_change_;
  bool ready_ = false;
  bool re_update_ = false;
};

enum class InstantiateOn : int32_t {
  Awake = 0,
  Start = 1,
  Update = 2,
  Enable = 3,
  ByExternalCall = 4
};
REFLECT_ENUM(InstantiateOn, Awake, Start, Update, Enable, ByExternalCall);

class ViewElementInstantiator : public Component {
  REFLECTED;

 public:
  InstantiateOn instantiateOn = InstantiateOn::Start;
  std::string viewElementPrefabName;
  Ref<SceneObject> elementPrefab;
  bool checkExisting = true;
  int widgetsDepthAdjust = 0;
  bool setAnchors = false;

  bool InstantiateByExternalCall() const { return instantiateOn == InstantiateOn::ByExternalCall; }
  void DoInstantiate();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Make();
  bool done_ = false;
};
