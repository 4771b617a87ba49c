#include "core/in_app_notification_counter.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"

REFLECT(InAppNotificationCounterComponent, Component, FIELD(path), FIELD(counterObject),
        FIELD(counterText), FIELD(hideWhenZero), FIELD(displayCount));

int NotificationCounter::Count() const {
  int total = count_;
  for (const auto& [segment, child] : children_) total += child->Count();
  return total;
}

NotificationCounter* NotificationCounter::Child(const std::string& segment) const {
  auto it = children_.find(segment);
  return it == children_.end() ? nullptr : it->second.get();
}

NotificationCounter* NotificationCounter::AddChild(const std::string& segment) {
  auto& child = children_[segment];
  if (!child) child = std::make_unique<NotificationCounter>(path_ + "/" + segment, segment, this);
  return child.get();
}

namespace InAppNotificationCounter {
namespace {

struct State {
  std::map<std::string, std::unique_ptr<NotificationCounter>> roots;
  std::set<std::string> paths;
};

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
    segments.push_back(path.substr(start, end - start));
    if (end == std::string::npos) return segments;
    start = end + 1;
  }
}

NotificationCounter* Find(const std::string& path) {
  auto segments = Segments(path);
  auto root = S().roots.find(segments[0]);
  if (root == S().roots.end()) return nullptr;
  NotificationCounter* node = root->second.get();
  for (size_t i = 1; node && i < segments.size(); ++i) node = node->Child(segments[i]);
  return node;
}

enum class ModifyType { Increment, Decrement, Reset };

void Modify(const std::string& path, ModifyType type, int overrideValue) {
  if (S().paths.insert(path).second) RegisterPath(path);
  if (NotificationCounter* node = Find(path)) {
    switch (type) {
      case ModifyType::Increment:
        node->Increment();
        break;
      case ModifyType::Decrement:
        node->Decrement();
        break;
      case ModifyType::Reset:
        node->Reset(overrideValue);
        break;
    }
  }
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
    S().paths.insert(segments[0]);
  }
  NotificationCounter* node = root.get();
  for (size_t i = 1; i < segments.size(); ++i) {
    node = node->AddChild(segments[i]);
    S().paths.insert(node->Path());
  }
}

bool IsRegistered(const std::string& path) {
  return Find(path) != nullptr;
}
void Increment(const std::string& path) {
  Modify(path, ModifyType::Increment, 0);
}
void Decrement(const std::string& path) {
  Modify(path, ModifyType::Decrement, 0);
}
void Reset(const std::string& path, int overrideValue) {
  Modify(path, ModifyType::Reset, overrideValue);
}

int GetCount(const std::string& path) {
  NotificationCounter* node = Find(path);
  return node ? node->Count() : 0;
}

void ClearForTests() {
  S().roots.clear();
  S().paths.clear();
}

}  // namespace InAppNotificationCounter

void InAppNotificationCounterComponent::Awake() {
  if (!counterText || !counterObject) Destroy(GameObject());
}

void InAppNotificationCounterComponent::OnEnable() {
  InAppNotificationCounter::OnCounterChanged() +=
      {this, &InAppNotificationCounterComponent::Refresh};
  Refresh();
}

void InAppNotificationCounterComponent::OnDisable() {
  InAppNotificationCounter::OnCounterChanged() -=
      {this, &InAppNotificationCounterComponent::Refresh};
}

void InAppNotificationCounterComponent::Refresh() {
  UiText* text = counterText.get();
  SceneObject* badge = counterObject.get();
  if (!text || !badge) return;
  int count = InAppNotificationCounter::GetCount(path);
  if (auto* label = text->GameObject()) label->SetActive(displayCount);
  text->SetText(std::to_string(count));
  badge->SetActive(!hideWhenZero || count > 0);
}
