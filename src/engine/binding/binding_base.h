// The base of every binding: a path into the data contexts above it, and the hooks that
// bind, unbind and apply a change. An update runs them in that order; it happens when the
// binding starts, when a variable context it went through is replaced, and on request.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class DataContext;
class VariableContext;

class BindingBase : public Component {
  REFLECTED;

 public:
  std::string path;

  const std::string& Path() const { return path; }
  void SetPath(std::string p);
  // The (depth+1)-th data context above (own object first); depth -1 is the topmost.
  DataContext* FindContext(int depth);
  // The master path of a depth (the prefix the MasterPath components above give it).
  const std::string& MasterPathOf(int depth) const;
  // Unbinds, binds and applies the current value.
  void UpdateBinding();
  // Records that this binding reached its target through a variable context.
  void DependOn(VariableContext* context);

  void Start() override;
  void OnDestroy() override;

 protected:
  virtual void Bind() {}
  virtual void Unbind() {}
  virtual void OnChange() {}

 private:
  void CollectMasterPaths();

  bool updated_ = false;
  std::vector<std::string> master_paths_;   // by depth
  std::vector<Ref<DataContext>> contexts_;  // by depth, once found
};
