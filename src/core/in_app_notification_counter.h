// Badge counts of unseen items along "/"-separated paths ("lobby/store"); a path's count is
// its own plus that of everything below it. Counts live for the process only. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class SceneObject;
class UiText;

// One node of the tree.
class NotificationCounter {
 public:
  NotificationCounter(std::string path, std::string currentPath, NotificationCounter* parent)
      : path_(std::move(path)), currentPath_(std::move(currentPath)), parent_(parent) {}

  const std::string& Path() const { return path_; }
  const std::string& CurrentPath() const { return currentPath_; }
  NotificationCounter* Parent() const { return parent_; }
  // Own count plus every child's, recursively.
  int Count() const;
  void Increment() { ++count_; }
  void Decrement() { count_ = count_ > 0 ? count_ - 1 : 0; }
  void Reset(int overrideValue) { count_ = overrideValue; }

  NotificationCounter* Child(const std::string& segment) const;
  NotificationCounter* AddChild(const std::string& segment);

 private:
  int RecursivelyCountDown() const;

  std::string path_;
  std::string currentPath_;
  NotificationCounter* parent_;
  std::map<std::string, std::unique_ptr<NotificationCounter>> children_;
  int count_ = 0;
};

namespace InAppNotificationCounter {

// Raised after every modification, changed or not.
Event<>& OnCounterChanged();

// "\" counts as "/". A new path is registered first.
void Increment(const std::string& path);
void Decrement(const std::string& path);
void Reset(const std::string& path, int overrideValue);
// 0 for a path never used; reading registers nothing.
int GetCount(const std::string& path);
void RegisterPath(const std::string& path);
bool IsRegistered(const std::string& path);

// Forgets every counter; for tests.
void ClearForTests();

}  // namespace InAppNotificationCounter

// Shows the count of `path` on a badge: the badge hides at zero when `hideWhenZero`, and the
// number shows only when `displayCount`. Without its label or badge the object removes itself.
class InAppNotificationCounterComponent : public Component {
  REFLECTED;

 public:
  std::string path;
  Ref<SceneObject> counterObject;
  Ref<UiText> counterText;
  bool hideWhenZero = true;
  bool displayCount = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
};
