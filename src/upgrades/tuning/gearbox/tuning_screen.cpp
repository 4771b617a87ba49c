/*
 * Runs the screen as one frame with pages swapped inside it. A page change takes the input lock,
 * builds what the new page lacks from templates and plays a named animation of the frame; only the
 * callback at its end destroys the old page, releases the lock and moves the focus. The page
 * references double as state: a set test-drive, stats or presets reference blocks opening another
 * and tells the back button what to close. Requests made before the car has loaded are kept as
 * flags for OnCarLoaded. A tuning picked on the stats or presets page goes through TakeTuning back
 * to the main page.
 */
#include "upgrades/tuning/gearbox/tuning_screen.h"

#include "engine/runtime/resources.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/gearbox/tuning_graphs.h"
#include "upgrades/tuning/gearbox/tuning_presets.h"
#include "upgrades/tuning/gearbox/tuning_screen_skeleton.h"
#include "upgrades/tuning/gearbox/tuning_stats.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/TuningTestRaceData.h"

REFLECT(TuningScreen, ScreenController, FIELD(graphsPrefab), FIELD(slidersPrefab),
        FIELD(testdrivePrefab), FIELD(statsPrefab), FIELD(presetsPrefab), METHOD(OpenTestdrive),
        METHOD(OpenStats), METHOD(OpenPresets));

namespace {
// The callback is taken by value, so the coroutine keeps its own copy through the wait; a
// reference could be dead by the time it resumes.
[[nodiscard]] Routine AfterSeconds(float seconds, Callback<> then) {
  co_await Seconds{seconds};
  then.Fire();
}
}  // namespace

TuningScreenSkeleton* TuningScreen::Skeleton() const {
  return skeleton_.get();
}
TuningGearboxPanel* TuningScreen::SlidersPanel() const {
  return slidersPanel_.get();
}
TuningGraphs* TuningScreen::Graphs() const {
  return graphs_.get();
}
TuningTestdrive* TuningScreen::Testdrive() const {
  return testdrive_.get();
}
TuningStats* TuningScreen::Stats() const {
  return tuningStats_.get();
}
TuningPresets* TuningScreen::Presets() const {
  return presets_.get();
}

TuningScreen* TuningScreen::Open() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  return ui ? ui->Open<TuningScreen>() : nullptr;
}

void TuningScreen::LoadAfterRace() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!ui) return;
  ui->LoadScene<TuningScreen>(SceneName::Garage, {{Keep{ui}, [](TuningScreen* screen) {
                                                     if (screen) screen->OpenAfterRace();
                                                   }}});
}

// If the template or its component is missing, skeleton_ stays null, and the methods that change
// pages return without doing anything.
void TuningScreen::OnAwake() {
  if (tuningManager) tuningManager->Init();
  auto tpl = Resources::LoadTemplate(TuningScreenSkeleton::Path);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(GameObject()) : nullptr;
  skeleton_ = made ? made->GetComponent<TuningScreenSkeleton>() : nullptr;
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton) return;
  skeleton->OnAwake();
  if (TuningFooter* footer = skeleton->Footer.get()) {
    footer->TestdriveRequested += {this, &TuningScreen::OpenTestdrive};
    footer->StatsRequested += {this, &TuningScreen::OpenStats};
    footer->PresetsRequested += {this, &TuningScreen::OpenPresets};
  }
}

void TuningScreen::OnStart() {
  if (TuningScreenSkeleton* skeleton = skeleton_.get())
    skeleton->StartScreen({{this, &TuningScreen::OnCarLoaded}});
}

void TuningScreen::OnHide() {
  if (TuningScreenSkeleton* skeleton = skeleton_.get()) skeleton->FinishPlaying();
}

// Switched off, the frame's animation stands still and its end would never come: the page
// change ends at once, which lays the new page out and lets the input go.
void TuningScreen::OnDisable() {
  if (pageLock_.Held()) {
    if (TuningScreenSkeleton* skeleton = skeleton_.get()) skeleton->FinishPlaying();
    // The finished page change has normally released the lock in its own callback; this call
    // covers the case where there was no skeleton to finish it.
    pageLock_.Release();
  }
  ScreenController::OnDisable();
}

// Before the car has loaded only the flag is set and OnCarLoaded builds the page; afterwards it is
// built here, unless the sliders are already there.
void TuningScreen::OpenMain() {
  loadMain_ = true;
  if (carLoaded_ && !slidersPanel_) LoadMain(nullptr, {});
}

// The stats page is chosen only when the manager holds a last race; otherwise this is the same as
// OpenMain.
void TuningScreen::OpenAfterRace() {
  if (tuningManager && tuningManager->LastRace) {
    loadStats_ = true;
    if (carLoaded_ && !tuningStats_) OpenStats();
  } else {
    OpenMain();
  }
}

// carLoaded_ is set first, so a request arriving later is served at once. With neither flag set no
// page is made here, except in the StudioUI scene, which gets the main page unasked.
void TuningScreen::OnCarLoaded() {
  carLoaded_ = true;
  Scene* scene = Runtime::Current() ? Runtime::Current()->ActiveScene() : nullptr;
  if ((scene && scene->Name() == "StudioUI") || loadMain_) LoadMain(nullptr, {});
  if (loadStats_) OpenStats();
}

// Null stands for a template not found, a failed instantiation or an absent component, so callers
// test the result. A null root puts the page directly under the screen.
template <class T>
T* TuningScreen::MakePage(const std::string& path, SceneObject* root) {
  auto tpl = Resources::LoadTemplate(path);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(root ? root : GameObject()) : nullptr;
  return made ? made->GetComponent<T>() : nullptr;
}

// Makes only the parts that are gone. Coming back from the presets page the graphs still exist and
// are just given the new sliders panel; coming back from the test-drive or stats page both parts
// are built again. The panel comes first because the graphs' Init takes it.
void TuningScreen::LoadMain(SceneObject* pageToDestroy, Callback<> whenFinished) {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton || !uiManager) return;
  // Taken after the early return above, which would otherwise leave the input locked with no
  // animation to release it.
  pageLock_.Take(uiManager.get());
  TuningFooter* footer = skeleton->Footer.get();
  if (!slidersPanel_) {
    slidersPanel_ = MakePage<TuningGearboxPanel>(slidersPrefab, skeleton->TuningPanelRoot.get());
    if (TuningGearboxPanel* panel = slidersPanel_.get()) {
      panel->InitGearboxTuning(footer);
      // Subscribed only when a panel has just been made, so repeated loads do not add a second
      // handler to the same panel.
      panel->OnGearboxApplied += {this, [this] {
                                    if (skeleton_ && skeleton_->Footer)
                                      skeleton_->Footer->OpenMenu();
                                  }};
    }
  }
  if (!graphs_) {
    graphs_ = MakePage<TuningGraphs>(graphsPrefab, skeleton->GraphsRoot.get());
    // Scenarios find the graphs as a copy of their template.
    if (graphs_) graphs_->GameObject()->SetName("Element-Tuning-Graphs(Clone)");
  }
  if (graphs_) graphs_->Init(slidersPanel_.get());
  if (footer) footer->OpenMenu();
  // Null on the first load, when there is no old page; the callback tests it before destroying.
  Ref<SceneObject> destroy(pageToDestroy);
  skeleton->Play("TuningDrag", {{this, [this, destroy, whenFinished] {
                                   if (destroy) Destroy(destroy.get());
                                   pageLock_.Release();
                                   // Fires once the lock is free and the new page stands, but
                                   // before the focus is set. TakeTuning starts its delay from
                                   // here.
                                   whenFinished.Fire();
                                   if (TuningGearboxPanel* panel = slidersPanel_.get()) {
                                     TuningGearboxSlider* top = panel->OverRevSlider()
                                                                    ? panel->OverRevSlider()
                                                                    : panel->FinalDriveSlider();
                                     // The order matters. Focus gives the slider to both the keys
                                     // and the pad; the next call may move the screen's choice to
                                     // the back arrow, and the last one moves the pad to the save
                                     // button.
                                     Focus(top ? top->Slider() : nullptr);
                                     StartFromAboveTheList();
                                     UpdateGamepadSelected(panel->saveButton.get());
                                   }
                                 }}});
}

void TuningScreen::OpenTestdrive() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  // The reference is set before the animation starts, so a second request during the slide is
  // refused as well.
  if (!skeleton || !uiManager || testdrive_ || tuningStats_ || presets_) return;
  pageLock_.Take(uiManager.get());
  testdrive_ = MakePage<TuningTestdrive>(testdrivePrefab, skeleton->TestdriveRoot.get());
  if (skeleton->Footer) skeleton->Footer->Hide();
  skeleton->Play("SelectDistance", {{this, [this] {
                                       // The main page's parts are destroyed only now, as they are
                                       // still part of the picture during the animation. Clearing
                                       // the references makes LoadMain build them again on the way
                                       // back.
                                       if (slidersPanel_) Destroy(slidersPanel_->GameObject());
                                       if (graphs_) Destroy(graphs_->GameObject());
                                       slidersPanel_ = nullptr;
                                       graphs_ = nullptr;
                                       pageLock_.Release();
                                       if (testdrive_) Focus(testdrive_->eighthMileButton.get());
                                     }}});
}

void TuningScreen::OpenStats() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton || !uiManager || testdrive_ || tuningStats_ || presets_) return;
  pageLock_.Take(uiManager.get());
  tuningStats_ = MakePage<TuningStats>(statsPrefab, skeleton->StatsRoot.get());
  if (TuningStats* stats = tuningStats_.get())
    stats->LoadRaceData +=
        {this, [this](const Ptr<wire::GearboxTuning>& tuning) {
           // The page's object is fetched before the call, because TakeTuning clears tuningStats_
           // before it uses the page.
           TakeTuning(tuning, tuningStats_ ? tuningStats_->GameObject() : nullptr);
         }};
  if (skeleton->Footer) skeleton->Footer->Hide();
  skeleton->Play("Stats",
                 {{this, [this] {
                     // After a race this page can open with no main page before it, so there may
                     // be nothing to destroy.
                     if (slidersPanel_) {
                       Destroy(slidersPanel_->GameObject());
                       if (graphs_) Destroy(graphs_->GameObject());
                       slidersPanel_ = nullptr;
                       graphs_ = nullptr;
                     }
                     pageLock_.Release();
                     if (TuningStats* stats = tuningStats_.get())
                       Focus(stats->distances.empty() ? nullptr : stats->distances.front().get());
                   }}});
}

void TuningScreen::OpenPresets() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton || !uiManager || testdrive_ || tuningStats_ || presets_) return;
  pageLock_.Take(uiManager.get());
  presets_ = MakePage<TuningPresets>(presetsPrefab, skeleton->PresetsRoot.get());
  if (TuningPresets* presets = presets_.get()) {
    // The presets page draws on the main page's graphs, which is why the callback below destroys
    // the sliders and leaves the graphs alone.
    presets->Init(graphs_.get());
    presets->LoadTuning += {this, [this](const Ptr<wire::GearboxTuning>& tuning) {
                              TakeTuning(tuning, presets_ ? presets_->GameObject() : nullptr);
                            }};
  }
  if (skeleton->Footer) skeleton->Footer->Hide();
  skeleton->Play("Presets", {{this, [this] {
                                if (slidersPanel_) Destroy(slidersPanel_->GameObject());
                                slidersPanel_ = nullptr;
                                pageLock_.Release();
                                if (presets_) Focus(presets_->a18.get());
                              }}});
}

// Goes back to the main page first and applies the tuning afterwards, since the sliders it must
// reach do not exist until LoadMain has made them. The old page stays alive until the animation
// ends, though its reference is cleared at once.
void TuningScreen::TakeTuning(const Ptr<wire::GearboxTuning>& tuning, SceneObject* page) {
  testdrive_ = nullptr;
  tuningStats_ = nullptr;
  presets_ = nullptr;
  // A copy of the pointer is captured, as the parameter is the caller's reference and the callback
  // runs long after this call has returned.
  Ptr<wire::GearboxTuning> taken = tuning;
  Callback<> apply{{this, [this, taken] {
                      // The manager gets the tuning before the sliders are applied; the other way
                      // round they would be applied while it still held the old one.
                      if (tuningManager) tuningManager->SetCurrentGearbox(taken);
                      if (slidersPanel_) slidersPanel_->ApplyGearboxSliders(false);
                    }}};
  LoadMain(page, {{this, [this, apply] {
                     // A page change ended by the screen's switching off has no frame to wait
                     // for: the routine would stop with the screen, and the tuning with it.
                     if (!GameObject()->ActiveInHierarchy()) {
                       apply.Fire();
                       return;
                     }
                     StartRoutine(AfterSeconds(0.1f, apply));
                   }}});
}

// Clears all three references, although only one can be set, so that the footer can open a page
// again. Callers fetch the page's object before this happens.
void TuningScreen::ClosePage(SceneObject* page, Callback<> whenFinished) {
  testdrive_ = nullptr;
  tuningStats_ = nullptr;
  presets_ = nullptr;
  LoadMain(page, std::move(whenFinished));
}

// Steps back one level at a time: an open page returns to the main page, then the skeleton may
// claim the button, and only after that does the screen close.
void TuningScreen::OnBackPressed() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton) return;
  if (testdrive_) {
    ClosePage(testdrive_->GameObject());
    return;
  }
  if (tuningStats_) {
    ClosePage(tuningStats_->GameObject());
    return;
  }
  if (presets_) {
    ClosePage(presets_->GameObject(), {{this, [this] {
                                          // The graphs outlived the presets page and may still
                                          // show a stored slot, so they are refreshed.
                                          if (graphs_) graphs_->UpdatedGraphs();
                                        }}});
    return;
  }
  if (skeleton->IsBackButtonOverridden()) return;
  TuningManager* tuning = tuningManager.get();
  auto current = tuning ? tuning->CurrentGearbox() : nullptr;
  const auto& onStart = tuning ? tuning->GearboxOnStart() : nullptr;
  // A missing current or starting tuning counts as unchanged, so the screen closes without a
  // question.
  if (!current || !onStart || current->Equals(*onStart)) {
    Close();
    return;
  }
  uiManager->GetAlert()->Confirm("lblapplechanges", "labelYes",
                                 {{this,
                                   [this] {
                                     if (!tuningManager) return;
                                     // Closing hangs on Save's first callback, not on the call
                                     // itself, so the screen stays open while the save is under
                                     // way.
                                     tuningManager->Save({{this, [this] { Close(); }}}, nullptr);
                                   }}},
                                 "labelNo", {{this, [this] { Close(); }}});
  // No throws the edit away: a Return carried from the sliders must not take it.
  uiManager->GetAlert()->KeysStartOnPositive();
}

void TuningScreen::Focus(UiSelectable* first) {
  // The footer button that opened the page is hidden now: the first arrow, Return or the pad
  // start from the page's first control instead.
  TuningScreenSkeleton::KeysStartAt(*this, first);
  UpdateGamepadSelected(first);
}

void TuningScreen::StartFromAboveTheList() {
  // The first arrow without a ring moves on from the screen's choice. For a player who came by
  // the mouse that choice is the control above the list, the top bar's back arrow, so that the
  // first Down lands on the top value rather than past it on the footer.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Once the keys are in use, the choice made by Focus stands.
  if (!input || input->KeysInUse()) return;
  SceneObject* bar = uiManager->Root() ? uiManager->Root()->Find("Canvas/TopPanel") : nullptr;
  // A hidden bar or button is passed over, which leaves SelectedItem as it was.
  SceneObject* back = bar && bar->ActiveInHierarchy() ? bar->Find("Button-Back") : nullptr;
  if (back && back->ActiveInHierarchy()) SelectedItem = back;
}

void TuningScreen::Close() {
  if (TuningScreenSkeleton* skeleton = skeleton_.get()) skeleton->CloseScreen(this);
}
