/*
 * Keeps lists and selections in step for data binding: members enter and leave their owner's list,
 * a selected index follows removals, and a new variable value updates its dependent bindings
 * before changed fires.
 */
#include "engine/binding/bindable.h"

#include <algorithm>

#include "engine/binding/binding_base.h"

BindableMember::BindableMember(BindingContext* owner, std::string_view name)
    : owner_(owner), name_(name) {
  if (owner_) owner_->members_.push_back(this);
}

BindableMember::~BindableMember() {
  if (owner_) std::erase(owner_->members_, this);
}

BindableMember* BindingContext::FindMember(std::string_view name) const {
  // With duplicate names, the member registered first wins.
  for (BindableMember* m : members_) {
    if (m->MemberName() == name) return m;
  }
  return nullptr;
}

bool CollectionBase::SetSelectedIndex(int index) {
  if (index < -1 || index >= Count()) return false;
  if (index == selected_) return true;
  selected_ = index;
  selection_changed.Fire();
  return true;
}

void CollectionBase::AfterRemove(int index) {
  if (selected_ == index) {
    selected_ = -1;
    selection_changed.Fire();
  } else if (selected_ > index) {
    // The same item stays selected at a new index, so no event fires: with 3 selected, removing 1
    // gives 2.
    --selected_;
  }
}

void VariableContext::Set(Ptr<Object> value) {
  if (value.get() == value_.get()) return;
  value_ = std::move(value);
  // Copy: re-binding may add and remove dependents.
  std::vector<Ref<BindingBase>> dependents = dependents_;
  // Cleared before the updates, so dependents added during them are kept.
  dependents_.clear();
  for (const Ref<BindingBase>& b : dependents) {
    if (BindingBase* binding = b.get()) binding->UpdateBinding();
  }
  changed.Fire();
}

void VariableContext::AddDependent(BindingBase* binding) {
  // A binding added twice is still updated once per change.
  for (const auto& d : dependents_) {
    if (d.get() == binding) return;
  }
  dependents_.emplace_back(binding);
}
