/*
 * Two components fill a screen with elements. The binding finds a collection, subscribes to its
 * events and hands itself to the list, which then pulls counts and items from it; collection
 * events travel the other way and make the list refresh. The alpha lock is tested in most of these
 * calls, and Update rebinds once it lifts. The instantiator is separate: each of its entry points
 * leads to Make, which acts for the one moment chosen in instantiateOn.
 */
#include "ui/layout/collection_to_list_layout_binding.h"

#include "core/extensions/object_extensions.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/binding/static_binding.h"
#include "ui/binding/value_contexts.h"

REFLECT(CollectionToListLayoutBinding, ToolkitBindingExtended, FIELD(AlphaControlRect),
        FIELD(WaitForSelectionAfterBindIfListIsFocused), FIELD(DisableOnUnbind));
REFLECT(ViewElementInstantiator, Component, FIELD(instantiateOn), FIELD(viewElementPrefabName),
        FIELD(elementPrefab), FIELD(checkExisting), FIELD(widgetsDepthAdjust), FIELD(setAnchors),
        METHOD(DoInstantiate));

// Without a control widget nothing is locked. The margin lets a fade that ends just short of 1
// count as shown: 0.98 locks, 0.995 does not.
bool CollectionToListLayoutBinding::LockedByAlphaControlRect() const {
  const TkWidget* w = AlphaControlRect.get();
  return w && w->FinalAlpha() < 0.99f;
}

// A locked or unbound binding looks like an empty list.
int CollectionToListLayoutBinding::Count() const {
  CollectionBase* c = collection_.get();
  return LockedByAlphaControlRect() || !c ? 0 : c->Count();
}

Object* CollectionToListLayoutBinding::GetItem(int index) const {
  CollectionBase* c = collection_.get();
  return LockedByAlphaControlRect() || !c ? nullptr : c->ItemObject(index);
}

// The context component is added before the index is checked, so an element refused here may
// already carry one. An existing ItemDataContext is kept. False means that no item was set.
bool CollectionToListLayoutBinding::SetUpElement(ToolkitLayoutListsElement* element) {
  if (LockedByAlphaControlRect() || !element) return false;
  SceneObject* o = element->GameObject();
  if (!o->GetComponent<ItemDataContext>()) o->AddComponent<ToolkitItemDataContextWithGetter>();
  const int index = element->Index();
  if (index >= Count()) return false;
  Object* item = GetItem(index);
  if (!item) return false;
  element->SetContext(index, Ptr<Object>(item));
  return true;
}

// Ignores the lock, unlike Count. The result can be negative while nothing is selected.
int CollectionToListLayoutBinding::FocusIndex() const {
  CollectionBase* c = collection_.get();
  return c ? c->SelectedIndex() : 0;
}

void CollectionToListLayoutBinding::SelectIndex(int index) {
  if (LockedByAlphaControlRect()) return;
  if (CollectionBase* c = collection_.get()) c->SetSelectedIndex(index);
}

// Only a draggable focused list has to wait, as it needs a selection to focus on. With a selected
// index of -1 it stays not ready until OnSelected runs; other lists are ready even without a
// collection.
bool CollectionToListLayoutBinding::IsReadyOnBind() const {
  auto* list = GameObject()->GetComponent<ToolkitLayoutListAbstract>();
  if (!dynamic_cast<ToolkitLayoutListDraggableFocusedAbstract*>(list)) return true;
  if (!WaitForSelectionAfterBindIfListIsFocused) return true;
  CollectionBase* c = collection_.get();
  return c && c->SelectedIndex() >= 0;
}

void CollectionToListLayoutBinding::SetFocus() {
  if (LockedByAlphaControlRect()) return;
  if (auto* focused = dynamic_cast<ToolkitLayoutListDraggableFocusedAbstract*>(SelfListLayout())) {
    focused->Focus();
  }
}

void CollectionToListLayoutBinding::Bind() {
  if (LockedByAlphaControlRect()) return;
  CollectionBase* c = StaticCollectionBinding::FindCollection(GameObject(), Path(), false);
  // Stored before IsReadyOnBind and the list's update, since both read the collection through this
  // member.
  collection_ = c;
  if (c) {
    c->item_inserted += {this, &CollectionToListLayoutBinding::OnInserted};
    c->refreshed += {this, &CollectionToListLayoutBinding::OnInvalidated};
    c->item_removed += {this, &CollectionToListLayoutBinding::OnRemoved};
    c->items_cleared += {this, &CollectionToListLayoutBinding::OnInvalidated};
    c->items_reordered += {this, &CollectionToListLayoutBinding::OnInvalidated};
    c->selection_changed += {this, &CollectionToListLayoutBinding::OnSelected};
  }
  // Only ever raised here: after a rebind the binding is still ready unless DisableOnUnbind
  // cleared it.
  if (IsReadyOnBind()) ready_ = true;
  SetFocus();
  if (ToolkitLayoutListAbstract* list = SelfListLayout()) {
    list->SetUpDataProvider(this, true);
    list->UpdateElementsVisibility();
  }
}

void CollectionToListLayoutBinding::Unbind() {
  if (LockedByAlphaControlRect()) return;
  if (CollectionBase* c = collection_.get()) {
    c->item_inserted.RemoveOwner(this);
    c->refreshed.RemoveOwner(this);
    c->item_removed.RemoveOwner(this);
    c->items_cleared.RemoveOwner(this);
    c->items_reordered.RemoveOwner(this);
    c->selection_changed.RemoveOwner(this);
  }
  // Dropped before the list is invalidated, so that a list asking again gets a count of 0 rather
  // than the old items.
  collection_.reset();
  if (ToolkitLayoutListAbstract* list = SelfListLayout()) list->SetElementsDataInvalidAndUpdate();
  if (DisableOnUnbind) ready_ = false;
}

void CollectionToListLayoutBinding::OnInserted(int, Value) {
  if (ToolkitLayoutListAbstract* list = SelfListLayout()) list->UpdateElementsVisibility();
}

void CollectionToListLayoutBinding::OnRemoved(int) {
  if (ToolkitLayoutListAbstract* list = SelfListLayout()) list->UpdateElementsVisibility();
}

// A refresh, clear or reorder can change what any index holds, so elements already set up are
// invalidated too, not just their visibility.
void CollectionToListLayoutBinding::OnInvalidated() {
  if (ToolkitLayoutListAbstract* list = SelfListLayout()) list->SetElementsDataInvalidAndUpdate();
}

// A selection made later ends the wait begun in Bind. Listeners hear of it last, after the list
// has been focused and updated.
void CollectionToListLayoutBinding::OnSelected() {
  if (LockedByAlphaControlRect()) return;
  ready_ = true;
  SetFocus();
  if (ToolkitLayoutListAbstract* list = SelfListLayout()) list->UpdateElementsVisibility();
  selection_change_.Fire();
}

// Each locked frame only sets the flag; the first unlocked one clears it and binds again, once for
// the whole fade.
void CollectionToListLayoutBinding::Update() {
  if (LockedByAlphaControlRect()) {
    re_update_ = true;
    return;
  }
  if (re_update_) {
    re_update_ = false;
    UpdateBinding();
  }
}

// ---------------------------------------------------------------------------------------------

void ViewElementInstantiator::Make() {
  // A call while disabled does not use up the single attempt. done_ is set before copying, so a
  // call made during instantiation cannot make a second copy.
  if (done_ || !Enabled()) return;
  done_ = true;
  SceneObject* self = GameObject();
  Ptr<SceneObject> made;
  std::string name;
  // A given name wins over elementPrefab, which is not tried even when the named template fails to
  // load.
  if (!viewElementPrefabName.empty()) {
    if (auto t = Resources::LoadTemplate(viewElementPrefabName)) {
      // A template is named by the last part of its path.
      const size_t slash = viewElementPrefabName.find_last_of('/');
      // For example, "Ui/Cards/CarCard" gives "CarCard".
      name = slash == std::string::npos ? viewElementPrefabName
                                        : viewElementPrefabName.substr(slash + 1);
      bool exists = false;
      // Only direct children are compared.
      for (const auto& c : self->Children()) exists = exists || (c.get() && c->Name() == name);
      if (!(checkExisting && exists)) {
        // The copy sits at this object's origin, whatever place the template's root has.
        made = t->Instantiate(self);
        if (made) TransformExtensions::ResetTransform(made.get());
      }
    }
  } else if (SceneObject* prefab = elementPrefab.get()) {
    name = prefab->Name();
    bool exists = false;
    for (const auto& c : self->Children()) exists = exists || (c.get() && c->Name() == name);
    if (!(checkExisting && exists)) made = ObjectExtensions::Instantiate(*prefab, self);
  }
  if (made) {
    // The copy takes the name the check above looks for, so another instantiator with
    // checkExisting will find it.
    if (!name.empty()) made->SetName(name);
    // One shift for all widgets keeps their order within the copy: depths 3 and 5 with 10 become
    // 13 and 15.
    if (widgetsDepthAdjust != 0) {
      for (TkWidget* w : made->GetComponentsInChildren<TkWidget>(true)) {
        w->SetDepth(w->Depth() + widgetsDepthAdjust);
      }
    }
    if (setAnchors) {
      // Only a widget on the copy's root is anchored to this object.
      if (auto* w = made->GetComponent<TkWidget>()) {
        w->anchored = true;
        w->anchor_target = self;
        w->left_anchor = w->bottom_anchor = {0, 0};
        w->right_anchor = w->top_anchor = {1, 0};
      }
    }
  }
  // Reached even when nothing was made, so a failed load or an existing child is not retried.
  SetEnabled(false);
  Destroy(this);
}

void ViewElementInstantiator::DoInstantiate() {
  if (InstantiateByExternalCall()) Make();
}

void ViewElementInstantiator::Awake() {
  if (instantiateOn == InstantiateOn::Awake) Make();
}

void ViewElementInstantiator::Start() {
  if (instantiateOn == InstantiateOn::Start) Make();
}

void ViewElementInstantiator::OnEnable() {
  if (instantiateOn == InstantiateOn::Enable) Make();
}

void ViewElementInstantiator::Update() {
  if (instantiateOn == InstantiateOn::Update) Make();
}
