#include "ui/screens/screen_below_in_sight.h"

#include <vector>

#include "engine/runtime/scene_object.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/screen_controller.h"

REFLECT(ScreenBelowInSight, Component);

bool ScreenBelowInSight::Marks(const ScreenController* screen) {
  SceneObject* o = screen ? screen->GameObject() : nullptr;
  return o && o->GetComponent<ScreenBelowInSight>() != nullptr;
}

namespace screen_in_sight {
namespace {

struct Entry {
  Ref<ScreenController> screen;
  // Whether its group took input before it was kept, and whether that was switched off.
  bool interactable = true;
  bool stopped = false;
};

std::vector<Entry>& List() {
  static std::vector<Entry> kept;
  std::erase_if(kept, [](const Entry& k) { return !k.screen || k.screen->IsDestroyed(); });
  return kept;
}

Entry* Find(const ScreenController* screen) {
  for (Entry& k : List()) {
    if (k.screen.get() == screen) return &k;
  }
  return nullptr;
}

void GiveInputBack(Entry& k) {
  if (!k.stopped) return;
  if (CanvasGroup* group = k.screen ? k.screen->Group() : nullptr)
    group->SetInteractable(k.interactable);
  k.stopped = false;
}

}  // namespace

void Keep(ScreenController* screen) {
  if (!screen || Find(screen)) return;
  List().push_back({screen});
}

bool Kept(const ScreenController* screen) {
  return screen && Find(screen) != nullptr;
}

void StopInput(ScreenController* screen) {
  Entry* k = Find(screen);
  CanvasGroup* group = screen ? screen->Group() : nullptr;
  if (!k || k->stopped || !group) return;
  k->interactable = group->Interactable();
  k->stopped = true;
  group->SetInteractable(false);
}

void Release(ScreenController* screen) {
  auto& list = List();
  for (Entry& k : list) {
    if (k.screen.get() == screen) GiveInputBack(k);
  }
  std::erase_if(list, [screen](const Entry& k) { return k.screen.get() == screen; });
}

void PutAllOutOfSight() {
  std::vector<Entry> kept = std::move(List());
  List().clear();
  for (Entry& k : kept) {
    GiveInputBack(k);
    ScreenController* s = k.screen.get();
    if (s && s->GetState() == ScreenController::State::HIDDEN) {
      if (SceneObject* o = s->GameObject()) o->SetActive(false);
    }
  }
}

}  // namespace screen_in_sight
