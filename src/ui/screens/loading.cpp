/*
 * Puts an overlay up and takes it down, one animation at a time. A show finishes whatever is
 * running through StopAll, then animates by a planimator state or by Play, whose record in
 * running_ lets StopAll complete the fade early. Hide chooses the way out for what is up, and each
 * way out ends in EndHide. These paths share custom_, running_ and hiding_, so the order of
 * setting and clearing them matters.
 */
#include "ui/screens/loading.h"

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "ui/canvas/canvas_group.h"
#include "ui/widgets/chain.h"
#include "ui/widgets/planimator.h"

REFLECT(Loading, Component, FIELD(defaultOverlay), FIELD(customContentRoot));

namespace {

CanvasGroup* GroupOf(SceneObject* o) {
  if (!o) return nullptr;
  CanvasGroup* g = o->GetComponent<CanvasGroup>();
  return g ? g : o->AddComponent<CanvasGroup>().get();
}

}  // namespace

void Loading::Awake() {
  DependencyInjector::InjectObject(*this);
  GameObject()->SetActive(true);
  defaultOverlay->SetActive(false);
  customContentRoot->SetActive(false);
}

// Both halves stay true while a fade-out runs, since the overlay is switched off and custom_
// cleared at its end; Hide therefore tests hiding_ separately.
bool Loading::Shown() const {
  return (defaultOverlay && defaultOverlay->ActiveInHierarchy()) || static_cast<bool>(custom_);
}

// Overwrites running_ without firing the callback held there, so callers run StopAll first.
void Loading::Play(CanvasGroup* group, float from, float to, Callback<> done) {
  running_ = {group, to, std::move(done), true};
  CanvasGroupExtension::CrossFadeAlpha(group, from, to, kFadeDuration, 0,
                                       {{this, [this] {
                                           // StopAll has already finished this fade and fired its
                                           // callback, so a late report is dropped.
                                           if (!running_.active) return;
                                           running_.active = false;
                                           // The callback leaves running_ before it fires, because
                                           // it may start another fade that fills running_ again.
                                           Callback<> d = std::move(running_.done);
                                           running_.done.Clear();
                                           d.Fire();
                                         }}});
}

void Loading::StopAll() {
  // A hide that drew its last pose is off already but still owes its report at the frame's end;
  // it is stopped too, or the screen would go with that report still pending.
  if (Planimator* p = customPlanimator_.get(); p && p->Playing()) p->Stop();
  if (!running_.active) return;
  // Cleared before the cancel, so a report arriving from it would do nothing and the callback
  // fires once, below. A show from 0 to 1 stopped at 0.4 jumps to 1.
  running_.active = false;
  if (CanvasGroup* g = running_.group.get()) {
    CanvasGroupExtension::CancelFade(g);
    g->SetAlpha(running_.to);
  }
  Callback<> d = std::move(running_.done);
  running_.done.Clear();
  d.Fire();
}

void Loading::ShowDefault(Callback<> onDone) {
  StopAll();
  if (!defaultOverlay) {
    OnShown.Fire();
    onDone.Fire();
    return;
  }
  defaultOverlay->SetActive(true);
  CanvasGroup* g = GroupOf(defaultOverlay.get());
  g->SetAlpha(0);
  OnShown.Fire();
  Play(g, 0, 1, std::move(onDone));
}

void Loading::ClearCustom() {
  if (!custom_) return;
  if (customContentRoot) {
    // Copied first, since destroying a child may change the list being walked.
    std::vector<SceneObject*> children;
    for (const auto& c : customContentRoot->Children()) children.push_back(c.get());
    for (SceneObject* c : children) Destroy(c);
  }
  custom_ = nullptr;
  customPlanimator_ = nullptr;
}

SceneObject* Loading::ShowCustom(const std::string& path, Callback<> onShown) {
  // Finishing a running fade-out here clears the old screen before the new one exists; left
  // running, its end would destroy the new screen too.
  StopAll();
  ClearCustom();
  customContentRoot->SetActive(true);
  // Fires before the template is loaded, so also for a screen that then cannot be made.
  OnShown.Fire();
  Ptr<SceneObject> made;
  try {
    made = Resources::LoadTemplate(path)->Instantiate(customContentRoot.get());
  } catch (const std::exception& e) {
    Log::Error("Loading screen " + path + " could not be made: " + e.what());
    onShown.Fire();
    return nullptr;
  }
  made->SetActive(true);
  custom_ = made.get();
  customPlanimator_ = made->GetComponent<Planimator>();
  if (Planimator* p = customPlanimator_.get(); p && p->ContainsState("show")) {
    p->Sample01("show", 0);
    p->Play("show", std::move(onShown));
    return made.get();
  }
  // A template without a show of its own counts as shown at once: it still fades in, but
  // whatever waits for it (the game's start waits for the start overlay) goes on meanwhile.
  CanvasGroup* g = GroupOf(made.get());
  g->SetAlpha(0);
  // Started before onShown fires, so a Hide called from that callback finds the fade and stops it.
  Play(g, 0, 1, {});
  onShown.Fire();
  return made.get();
}

void Loading::ShowCustomIfNeeded(const std::string& path, Callback<> onShown) {
  // Either overlay counts, even a custom one made from another path; the path given here is then
  // ignored.
  if (Shown()) {
    onShown.Fire();
    return;
  }
  ShowCustom(path, std::move(onShown));
}

void Loading::ShowLoadingTips(Callback<> onShown) {
  ShowCustomIfNeeded("ui/loading/Loading-Tips", std::move(onShown));
}

void Loading::Hide(Callback<> onDone) {
  if (!Shown()) {
    Log::Info("Loading Hide called while loading is not shown. Skipping");
    onDone.Fire();
    return;
  }
  if (hiding_) {
    ui::Chain(hidingNow_, std::move(onDone));
    return;
  }
  // Set before StopAll, which may fire a show's callback: a Hide called from there joins this
  // queue instead of starting a second fade.
  hiding_ = true;
  eachHideNow_ = OnEachHide;
  ui::Chain(hidingNow_, std::move(onDone));
  StopAll();
  Callback<> customDone{{this, [this] {
                           ClearCustom();
                           if (customContentRoot) customContentRoot->SetActive(false);
                           EndHide();
                         }}};
  if (Planimator* p = customPlanimator_.get(); p && p->ContainsState("hide")) {
    if (customContentRoot) customContentRoot->SetActive(true);
    p->Play("hide", customDone);
    return;
  }
  if (custom_) {
    if (customContentRoot) customContentRoot->SetActive(true);
    Play(GroupOf(custom_.get()), 1, 0, {{this, [this] {
                                           ClearCustom();
                                           if (customContentRoot)
                                             customContentRoot->SetActive(false);
                                           EndHide();
                                         }}});
    return;
  }
  defaultOverlay->SetActive(true);
  Play(GroupOf(defaultOverlay.get()), 1, 0, {{this, [this] {
                                                if (defaultOverlay)
                                                  defaultOverlay->SetActive(false);
                                                EndHide();
                                              }}});
}

void Loading::EndHide() {
  // The flag is reset and both queues are moved out before anything fires, so a handler that shows
  // and hides again starts a new hide with queues of its own.
  hiding_ = false;
  Event<> each = std::move(eachHideNow_);
  eachHideNow_.Clear();
  Event<> queue = std::move(hidingNow_);
  hidingNow_.Clear();
  // The subscribers of the moment the hide began, less those gone since: a subscriber that
  // was destroyed during the fade has nothing left to show.
  each.CallIfValid();
  queue.Fire();
}
