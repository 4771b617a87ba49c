/*
 * Runs a binding's update cycle and finds the data contexts above it. UpdateBinding rebuilds the
 * prefixes and drops the cached contexts before it calls Unbind, Bind and OnChange, so the lookups
 * made while binding match the present hierarchy.
 */
#include "engine/binding/binding_base.h"

#include "engine/binding/data_context.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"

REFLECT(BindingBase, Component, FIELD(path), PROPERTY(Path));

void BindingBase::SetPath(std::string p) {
  if (p == path) return;
  path = std::move(p);
  // Before the first update the path is only stored; Start then binds with it.
  if (updated_) UpdateBinding();
}

DataContext* BindingBase::FindContext(int depth) {
  // Slot 0 is kept for the topmost context, so depth 0 uses slot 1 and depth 2 uses slot 3.
  size_t slot = depth < 0 ? 0 : static_cast<size_t>(depth) + 1;
  if (slot < contexts_.size() && contexts_[slot]) return contexts_[slot].get();
  DataContext* found = nullptr;
  int seen = 0;
  for (SceneObject* o = GameObject(); o; o = o->Parent()) {
    for (DataContext* c : o->GetComponents<DataContext>()) {
      if (depth < 0) {
        found = c;  // keep going: the topmost wins
      } else if (seen++ == depth) {
        found = c;
        break;
      }
    }
    if (found && depth >= 0) break;
  }
  if (found) {
    if (contexts_.size() <= slot) contexts_.resize(slot + 1);
    contexts_[slot] = found;
  }
  return found;
}

const std::string& BindingBase::MasterPathOf(int depth) const {
  static const std::string kEmpty;
  size_t slot = depth < 0 ? 0 : static_cast<size_t>(depth);
  return slot < master_paths_.size() ? master_paths_[slot] : kEmpty;
}

void BindingBase::CollectMasterPaths() {
  // Each data context going up starts a new depth; the master paths met before it belong
  // to that depth, innermost last.
  master_paths_.assign(1, std::string());
  for (SceneObject* o = GameObject(); o; o = o->Parent()) {
    if (auto* m = o->GetComponent<MasterPath>(); m && !m->path.empty()) {
      std::string& p = master_paths_.back();
      // The walk goes outward, so an outer prefix goes in front: "B" here and "A" on the parent
      // give "A.B".
      p = p.empty() ? m->path : m->path + "." + p;
    }
    // Tested after the master path, so a prefix on the context's own object still counts for the
    // depth it closes.
    if (o->GetComponent<DataContext>()) master_paths_.emplace_back();
  }
}

void BindingBase::UpdateBinding() {
  CollectMasterPaths();
  contexts_.clear();
  Unbind();
  Bind();
  OnChange();
  updated_ = true;
}

void BindingBase::DependOn(VariableContext* context) {
  if (context) context->AddDependent(this);
}

void BindingBase::Start() {
  if (!updated_) UpdateBinding();
}

void BindingBase::OnDestroy() {
  Unbind();
}
