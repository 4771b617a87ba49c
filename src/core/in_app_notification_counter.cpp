/*
 * Keeps a forest of counters, one tree per first path segment, and shows a path's total on a
 * badge. A modification registers the path if needed, changes that one node and then fires a
 * shared event that carries no path. Each enabled badge component answers by reading its own total
 * again, which is summed from the tree on every read, so no parent totals have to be kept in step.
 */
#include "core/in_app_notification_counter.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"

REFLECT(InAppNotificationCounterComponent, Component, FIELD(path), FIELD(counterObject),
        FIELD(counterText), FIELD(hideWhenZero), FIELD(displayCount));

int NotificationCounter::Count() const {
  return RecursivelyCountDown();
}

int NotificationCounter::RecursivelyCountDown() const {
  int total = count_;
  // With 1 on "lobby" and 2 on "lobby/store", "lobby" yields 3 and "lobby/store" yields 2.
  for (const auto& [segment, child] : children_) total += child->RecursivelyCountDown();
  return total;
}

NotificationCounter* NotificationCounter::Child(const std::string& segment) const {
  auto it = children_.find(segment);
  return it == children_.end() ? nullptr : it->second.get();
}

NotificationCounter* NotificationCounter::AddChild(const std::string& segment) {
  // Indexing inserts an empty pointer for a new segment, filled on the next line; an existing
  // child is returned with its count untouched.
  auto& child = children_[segment];
  if (!child) child = std::make_unique<NotificationCounter>(path_ + "/" + segment, segment, this);
  return child.get();
}

namespace InAppNotificationCounter {
namespace {

struct State {
  std::map<std::string, std::unique_ptr<NotificationCounter>> roots;
  // Every path registered so far: the ones callers passed and those of the nodes made.
  std::set<std::string> PathHashSet;
};

// Built on first use, so callers need not care about the order in which static objects are
// initialised.
State& S() {
  static State state;
  return state;
}

std::vector<std::string> Segments(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::vector<std::string> segments;
  size_t start = 0;
  for (;;) {
    size_t end = path.find('/', start);
    // Yields at least one segment, so `segments[0]` is valid even for an empty path. Empty parts
    // are kept: "a/" gives "a" and "", a different node from "a".
    segments.push_back(path.substr(start, end - start));
    if (end == std::string::npos) return segments;
    start = end + 1;
  }
}

// The node `level` segments down from `node`, or null where a segment is missing.
NotificationCounter* RecursivelyGetBottom(NotificationCounter* node, size_t level,
                                          const std::vector<std::string>& segments) {
  if (!node || level >= segments.size()) return node;
  return RecursivelyGetBottom(node->Child(segments[level]), level + 1, segments);
}

bool TryGetCounter(const std::string& path, NotificationCounter*& node) {
  auto segments = Segments(path);
  auto root = S().roots.find(segments[0]);
  // The root has already consumed segment 0, so the descent starts at 1.
  node = root == S().roots.end() ? nullptr : RecursivelyGetBottom(root->second.get(), 1, segments);
  return node != nullptr;
}

// Makes the missing nodes below `node` for the segments from `level` on.
void RecursirvelyRegisterCounter(NotificationCounter* node, size_t level,
                                 const std::vector<std::string>& segments) {
  if (level >= segments.size()) return;
  NotificationCounter* child = node->AddChild(segments[level]);
  S().PathHashSet.insert(child->Path());
  RecursirvelyRegisterCounter(child, level + 1, segments);
}

enum class ModifyType { Increment, Decrement, Reset };

void ModifyCounter(const std::string& path, ModifyType type, int overrideValue) {
  // The set is a shortcut past the tree walk: a path found in it must already have its nodes. It
  // holds the caller's spelling too, so "a\b" after "a/b" registers once more, which finds the
  // existing nodes and changes nothing.
  if (S().PathHashSet.insert(path).second) RegisterPath(path);
  if (NotificationCounter* node = nullptr; TryGetCounter(path, node)) {
    switch (type) {
      case ModifyType::Increment:
        node->Increment();
        break;
      case ModifyType::Decrement:
        node->Decrement();
        break;
      case ModifyType::Reset:
        // Replaces this node's own count only; the counts of nodes below it still add to the
        // path's total.
        node->Reset(overrideValue);
        break;
    }
  }
  // Fired after the change, so handlers that call `GetCount` read the new total.
  OnCounterChanged().Fire();
}

}  // namespace

Event<>& OnCounterChanged() {
  static Event<> event;
  return event;
}

void RegisterPath(const std::string& path) {
  auto segments = Segments(path);
  auto& root = S().roots[segments[0]];
  if (!root) {
    root = std::make_unique<NotificationCounter>(segments[0], segments[0], nullptr);
    S().PathHashSet.insert(segments[0]);
  }
  RecursirvelyRegisterCounter(root.get(), 1, segments);
}

bool IsRegistered(const std::string& path) {
  NotificationCounter* node = nullptr;
  return TryGetCounter(path, node);
}
void Increment(const std::string& path) {
  ModifyCounter(path, ModifyType::Increment, 0);
}
void Decrement(const std::string& path) {
  ModifyCounter(path, ModifyType::Decrement, 0);
}
void Reset(const std::string& path, int overrideValue) {
  ModifyCounter(path, ModifyType::Reset, overrideValue);
}

int GetCount(const std::string& path) {
  NotificationCounter* node = nullptr;
  return TryGetCounter(path, node) ? node->Count() : 0;
}

void ClearForTests() {
  S().roots.clear();
  // Both must be emptied together: a path left in the set would skip registration, and its changes
  // would find no node.
  S().PathHashSet.clear();
}

}  // namespace InAppNotificationCounter

void InAppNotificationCounterComponent::Awake() {
  if (!counterText || !counterObject) Destroy(GameObject());
}

void InAppNotificationCounterComponent::OnEnable() {
  InAppNotificationCounter::OnCounterChanged() +=
      {this, &InAppNotificationCounterComponent::Refresh};
  // Picks up changes made while the component was disabled and not subscribed.
  Refresh();
}

void InAppNotificationCounterComponent::OnDisable() {
  InAppNotificationCounter::OnCounterChanged() -=
      {this, &InAppNotificationCounterComponent::Refresh};
}

void InAppNotificationCounterComponent::Refresh() {
  UiText* text = counterText.get();
  SceneObject* badge = counterObject.get();
  // Checks both references itself instead of relying on `Awake` having removed the object.
  if (!text || !badge) return;
  int count = InAppNotificationCounter::GetCount(path);
  if (auto* label = text->GameObject()) label->SetActive(displayCount);
  text->SetText(std::to_string(count));
  // Set last, so this decides if the label and the badge are the same object. At zero the badge
  // stays visible only when `hideWhenZero` is off.
  badge->SetActive(!hideWhenZero || count > 0);
}
