#include "ui/screens/screen_below_in_sight.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_closing.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/view_model_abstract.h"

REFLECT(ScreenBelowInSight, Component);

namespace {

// The plate of a screen's root when it covers the whole view.
UiPlate* RootPlate(const ScreenController* screen) {
  SceneObject* o = screen ? screen->GameObject() : nullptr;
  auto* rect = o ? o->GetComponent<UiRect>() : nullptr;
  return rect && rect->anchor == Anchor::stretch ? o->GetComponent<UiPlate>() : nullptr;
}

// Whether the layer `lower` is drawn before `upper`, so that what it holds lies under what
// `upper` holds: the same layer, or one that comes earlier among the UI's layers (the canvas
// screens come before the toolkit's, which come before those over the top bar).
bool DrawnUnder(const SceneObject* lower, const SceneObject* upper) {
  if (!lower || !upper) return false;
  if (lower == upper) return true;
  std::vector<const SceneObject*> a, b;
  for (const SceneObject* o = lower; o; o = o->Parent()) a.push_back(o);
  for (const SceneObject* o = upper; o; o = o->Parent()) b.push_back(o);
  // Walk down from the common root to where the two paths part.
  auto ia = a.rbegin(), ib = b.rbegin();
  if (*ia != *ib) return false;
  while (ia + 1 != a.rend() && ib + 1 != b.rend() && *(ia + 1) == *(ib + 1)) ++ia, ++ib;
  // One layer inside the other: neither lies under the other.
  if (ia + 1 == a.rend() || ib + 1 == b.rend()) return false;
  return (*(ia + 1))->SiblingIndex() < (*(ib + 1))->SiblingIndex();
}

bool MarkedInTemplate(const ScreenController* screen) {
  SceneObject* o = screen ? screen->GameObject() : nullptr;
  return o && o->GetComponent<ScreenBelowInSight>();
}

}  // namespace

bool ScreenBelowInSight::Marks(const ScreenController* screen) {
  if (MarkedInTemplate(screen)) return true;
  // A scrim over the whole view: what lies below it is meant to be seen through it.
  UiPlate* plate = RootPlate(screen);
  return plate && plate->SeeThrough();
}

bool ScreenBelowInSight::KeepsInSight(const ScreenController* popup,
                                      const ScreenController* below) {
  if (!popup || !below || Marks(below) || !Marks(popup)) return false;
  // Only a screen of the popup's own layer, or of a layer drawn before it (a canvas screen under
  // a popup of the toolkit), lies under it; one of a later layer would be drawn over it.
  SceneObject* layer = popup->GameObject() ? popup->GameObject()->Parent() : nullptr;
  SceneObject* belowLayer = below->GameObject() ? below->GameObject()->Parent() : nullptr;
  if (!DrawnUnder(belowLayer, layer)) return false;
  if (MarkedInTemplate(popup)) return true;
  // A screen of the toolkit draws no ground of its own, and the toolkit's popups keep it in
  // sight: so does a popup of the canvas lifted over it.
  if (dynamic_cast<const ToolkitScreenController*>(below)) return true;
  // A scrim alone keeps a screen that has a ground of its own.
  UiPlate* ground = RootPlate(below);
  return ground && ground->Opaque();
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

// Screens that were kept in sight until a whole-view screen switched them off: the popup they
// lay under brings them back when it shows again.
std::vector<Ref<ScreenController>>& Parked() {
  static std::vector<Ref<ScreenController>> parked;
  std::erase_if(parked, [](const Ref<ScreenController>& s) { return !s || s->IsDestroyed(); });
  return parked;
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
  std::erase_if(Parked(), [screen](const Ref<ScreenController>& s) { return s.get() == screen; });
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
  std::erase_if(Parked(), [screen](const Ref<ScreenController>& s) { return s.get() == screen; });
}

void PutAllOutOfSight() {
  std::vector<Entry> kept = std::move(List());
  List().clear();
  for (Entry& k : kept) {
    GiveInputBack(k);
    ScreenController* s = k.screen.get();
    if (s && s->GetState() == ScreenController::State::HIDDEN) {
      if (SceneObject* o = s->GameObject()) {
        o->SetActive(false);
        held_input_locks::LetGoWithin(o);
      }
      Parked().push_back(k.screen);
    }
  }
}

void LayOverUncovered(ScreenController* popup, ScreenController* below) {
  if (!popup || !below || !ScreenBelowInSight::Marks(popup) || Kept(below) ||
      below->GetState() != ScreenController::State::HIDDEN || screen_closing::IsClosing(below) ||
      !ScreenBelowInSight::KeepsInSight(popup, below))
    return;
  Keep(below);
  below->GameObject()->SetActive(true);
  // Its fade-out left it transparent.
  if (CanvasGroup* group = below->Group()) group->SetAlpha(1);
  StopInput(below);
}

void BringBackBelow(ScreenController* popup, const std::vector<Ref<ScreenController>>& stack) {
  auto at = std::find_if(stack.begin(), stack.end(),
                         [popup](const Ref<ScreenController>& s) { return s.get() == popup; });
  if (!popup || at == stack.end()) return;
  // Popups covered by this one stay hidden; the first screen below them is the one it lies over.
  ScreenController* below = nullptr;
  while (at != stack.begin()) {
    ScreenController* s = (--at)->get();
    if (!s || ScreenBelowInSight::Marks(s)) continue;
    below = s;
    break;
  }
  if (!below || Kept(below) || below->GetState() != ScreenController::State::HIDDEN ||
      screen_closing::IsClosing(below))
    return;
  auto& parked = Parked();
  auto p = std::find_if(parked.begin(), parked.end(),
                        [below](const Ref<ScreenController>& s) { return s.get() == below; });
  if (p == parked.end() || !ScreenBelowInSight::KeepsInSight(popup, below)) return;
  Keep(below);
  below->GameObject()->SetActive(true);
  StopInput(below);
}

namespace {
struct GivenBack {
  Ref<ScreenController> screen;
  Ref<SceneObject> control;
};
GivenBack& Given() {
  static GivenBack given;
  return given;
}
}  // namespace

void GiveBackKeys(const ScreenController* screen, SceneObject* control) {
  Given() = {const_cast<ScreenController*>(screen), control};
}

bool KeysGivenBack(const ScreenController* screen, const SceneObject* control) {
  GivenBack& given = Given();
  const bool back = control && given.screen.get() == screen && given.control.get() == control;
  if (given.screen.get() == screen) given = {};
  return back;
}

}  // namespace screen_in_sight
