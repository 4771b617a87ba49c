/*
 * Builds the two development pickers as components on full-screen objects and ties their buttons
 * to the picker logic. Each Show makes a host object, adds the view and calls Init, which
 * instantiates a template and fills it. Clicks change the picker's state first, then Refresh reads
 * that state back into labels and styles, so the widgets hold no choice of their own. The server
 * view also runs a countdown through Update and closes from the picker's callback. The overrides
 * view edits the shared values of the run directly and closes in Continue.
 */
#include "app/dev_picker_views.h"

#include "core/log.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_extensions.h"

REFLECT(DevServerPickerView, Component);
REFLECT(DevRemoteConfigOverridesPickerView, Component);

namespace {

// The picker's object over everything on the UI's canvas, kept across scene loads.
Ptr<SceneObject> MakeHost(const char* name) {
  // The UI manager is initialised before its canvas is asked for; a null canvas is still handled
  // below by making the host a root object.
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  UiCanvas* canvas = ui->Canvas();
  Ptr<SceneObject> host = SceneObject::Create(name, canvas ? canvas->GameObject() : nullptr);
  auto* rect = host->AddComponent<UiRect>().get();
  rect->SetAnchor(Anchor::stretch);
  rect->SetDepth(1000);
  // Without a canvas the host has no parent to keep it across a scene load, so it has to be marked
  // itself.
  if (!canvas) DontDestroyOnLoad(host.get());
  return host;
}

// Gives null when the template cannot be loaded, so callers test the result before using it.
Ptr<SceneObject> Instantiate(const char* path, SceneObject* parent) {
  Ptr<Template> t = Resources::LoadTemplate(path);
  return t ? t->Instantiate(parent) : nullptr;
}

// A missing root, child or text component is skipped silently, so a template may leave out a label
// without breaking the view.
void SetText(SceneObject* root, const char* path, const std::string& text) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  if (UiText* t = o ? o->GetComponent<UiText>() : nullptr) t->SetText(text);
}

// Relies on the text being on a child named "Label"; a template without it gives null and its
// caption stays as it was.
UiText* LabelOf(SceneObject* o) {
  SceneObject* label = o ? o->Find("Label") : nullptr;
  return label ? label->GetComponent<UiText>() : nullptr;
}

// The server picker's deadline and each later comparison must use this same clock. Unscaled time
// keeps the countdown running when game time is slowed or paused.
double Now() {
  return Time::unscaledTime();
}

}  // namespace

// ---- the server picker ----

void DevServerPicker::Show(Done onDone) {
  Ptr<SceneObject> host = MakeHost(DevServerPickerView::kObjectName);
  // The picker exists only after Init, which is why Connect, Refresh and Update first test for it.
  host->AddComponent<DevServerPickerView>()->Init(std::move(onDone));
}

void DevServerPickerView::Init(DevServerPicker::Done onDone) {
  Ref<DevServerPickerView> self = this;
  // The callback holds a Ref to the view and its own copy of `onDone`, so it can test whether the
  // view is still there before destroying it and still report the result if it is not.
  picker_ = std::make_unique<DevServerPicker>(Now(), [self, onDone](bool changed, bool byUser) {
    // The view goes with its picker; the start-up goes on.
    if (DevServerPickerView* view = self.get()) Destroy(view->GameObject());
    if (onDone) onDone(changed, byUser);
  });
  Ptr<SceneObject> view = Instantiate(kTemplate, GameObject());
  // The picker was made before the template was loaded, so even with nothing drawn Update can run
  // the countdown and try the stored choice.
  if (!view) {
    Log::Error("The server picker has no template");
    return;
  }
  view_ = view.get();
  SceneObject* panel = view->Find("Panel");
  SetText(panel, "Label-Title", "Server (debug build)");
  // Read before any confirm, so this shows the server stored by the previous choice, not the one
  // being selected now.
  SetText(panel, "Label-LastUsed", "Last used: " + Options::HostTag() + "  " + Options::Host());
  // This view only reports the option; the switch for it is in the Account section of the
  // overrides picker.
  if (SceneObject* line = panel->Find("Label-NewAccount")) {
    line->SetActive(Options::DevNewAccountEveryLaunch());
    SetText(panel, "Label-NewAccount", "New account on every launch: ON");
  }
  if (SceneObject* line = panel->Find("Label-SkipTutorial")) {
    line->SetActive(Options::DevSkipFirstRaceTutorial());
    SetText(panel, "Label-SkipTutorial", "Skip the first tutorial race: ON");
  }
  SceneObject* grid = panel->Find("Tags");
  const std::vector<std::string>& tags = picker_->Tags();
  for (size_t i = 0; i < tags.size(); ++i) {
    Ptr<SceneObject> cell = Instantiate("ui/dev/dev_choice", grid);
    // Stopping here, instead of skipping one cell, keeps `tags_[i]` in step with the picker's tag
    // `i`, which Refresh and the click handler depend on.
    if (!cell) break;
    cell->SetName("Tag-" + tags[i]);
    if (UiText* label = LabelOf(cell.get())) label->SetText(tags[i]);
    auto* button = cell->GetComponent<UiButton>();
    // The index is captured by value because the handler runs long after the loop has ended.
    // Select also stops the countdown.
    UIExtensions::ListenClick(*button, {this, [this, i] {
                                          picker_->Select(i);
                                          Refresh();
                                        }});
    tags_.emplace_back(button);
  }
  if (SceneObject* line = panel->Find("Label-Host")) hostLine_ = line->GetComponent<UiText>();
  if (SceneObject* line = panel->Find("Label-Error")) error_ = line->GetComponent<UiText>();
  if (SceneObject* field = panel->Find("Input-Host")) {
    customHost_ = field->GetComponent<UiInputField>();
    // The stored host is filled in before the handler is attached, so this first text cannot count
    // as typing and stop the countdown.
    customHost_->SetText(picker_->CustomHost());
    customHost_->changed += {this, [this](std::string text) {
                               picker_->Interact();
                               picker_->CustomHost() = std::move(text);
                             }};
  }
  // The views are added in code above templates that cannot name them: their buttons are
  // wired here.
  if (SceneObject* button = panel->Find("Button-Connect")) {
    // This keeps the button's label, not the button, because Refresh rewrites the caption with the
    // seconds left.
    connect_ = LabelOf(button);
    UIExtensions::ListenClick(*button, {this, &DevServerPickerView::Connect});
  }
  // Any press or key in the picker stops the countdown.
  if (UiEventSystem* events = UiEventSystem::Current())
    events->pressed += {this, [this](SceneObject*) { picker_->Interact(); }};
  Refresh();
}

void DevServerPickerView::Connect() {
  if (!picker_) return;
  // Interact comes before Confirm so that the callback reports a choice by the user. Without it, a
  // press that reached only this method would be reported as an automatic confirm.
  picker_->Interact();
  picker_->Confirm();
  // A successful confirm has already asked for this object's destruction; a rejected host leaves
  // the view open, and Refresh then shows the error.
  if (GameObject()) Refresh();
}

void DevServerPickerView::Refresh() {
  // Once the picker has finished the view is on its way out, so its widgets are left alone.
  if (!picker_ || picker_->Finished()) return;
  const std::vector<std::string>& tags = picker_->Tags();
  for (size_t i = 0; i < tags_.size(); ++i) {
    if (UiButton* b = tags_[i].get()) {
      if (auto* styled = b->GetComponent<UiStyled>())
        styled->SetState(i == picker_->Selected() ? "selected" : "");
    }
  }
  // The index needs no check: the tag list holds at least "CUSTOM", and Select ignores an index
  // past its end. The input field is shown for that tag alone.
  const bool custom = tags[picker_->Selected()] == "CUSTOM";
  if (UiInputField* field = customHost_.get()) field->GameObject()->SetActive(custom);
  if (UiText* line = hostLine_.get()) line->SetText(picker_->HostLine());
  if (UiText* e = error_.get()) {
    e->GameObject()->SetActive(!picker_->Error().empty());
    e->SetText(picker_->Error());
  }
  // Update calls Refresh each time while the picker is open, which is what makes the seconds in
  // this caption count down.
  if (UiText* c = connect_.get()) c->SetText(picker_->ConnectLabel(Now()));
}

void DevServerPickerView::Update() {
  if (!picker_ || picker_->Finished()) return;
  // Keys are read before the deadline is tested, so a key pressed in the very update where the
  // time runs out still prevents the automatic confirm.
  if (Input* in = Input::Current(); in && in->AnyKeyDown()) picker_->Interact();
  picker_->Update(Now());
  // The call above may have confirmed and destroyed the view, so both conditions are tested again
  // before drawing.
  if (GameObject() && !picker_->Finished()) Refresh();
}

void DevServerPickerView::OnDestroy() {
  // The event system is not owned by this view, so the press handler added in Init is removed
  // here; otherwise it could be called for a destroyed component.
  if (UiEventSystem* events = UiEventSystem::Current()) events->pressed.RemoveOwner(this);
}

// ---- the overrides picker ----

void DevRemoteConfigOverridesPicker::Show(std::function<void()> onDone) {
  Ptr<SceneObject> host = MakeHost(DevRemoteConfigOverridesPickerView::kObjectName);
  host->AddComponent<DevRemoteConfigOverridesPickerView>()->Init(std::move(onDone));
}

void DevRemoteConfigOverridesPickerView::Init(std::function<void()> onDone) {
  // Kept until Continue, the one place that calls it.
  onDone_ = std::move(onDone);
  Ptr<SceneObject> view = Instantiate(kTemplate, GameObject());
  if (!view) {
    Log::Error("The overrides picker has no template");
    return;
  }
  view_ = view.get();
  SetText(view.get(), "Header/Label-Title", "Remote Config overrides (debug build)");
  SetText(view.get(), "Header/Buttons/Button-ClearAll/Label", "Clear all");
  SetText(view.get(), "Header/Buttons/Button-Continue/Label", "Continue");
  SetText(view.get(), "Label-Help",
          "Unchecked = use Remote Config. Starter car, funds and gold apply only to a new "
          "account; the prize multiplier and the unlocks are sent on every login.");
  if (SceneObject* b = view->Find("Header/Buttons/Button-ClearAll"))
    UIExtensions::ListenClick(*b, {this, &DevRemoteConfigOverridesPickerView::ClearAll});
  if (SceneObject* b = view->Find("Header/Buttons/Button-Continue"))
    UIExtensions::ListenClick(*b, {this, &DevRemoteConfigOverridesPickerView::Continue});
  // Section and Grid create their objects under this one, so it has to be set before the first of
  // them is called.
  content_ = view->Find("Scroll/Content");

  using Picker = DevRemoteConfigOverridesPicker;
  // Refers to the single object behind Current(). Clearing assigns to that object in place, so the
  // slot addresses kept by the buttons below stay valid.
  auto& values = DevRemoteConfigOverrides::Current();
  Section("Account");
  SceneObject* account = Grid(1, 1800, 56);
  AddChoice(
      account, "New account on every launch (saved, ignores the last login)",
      [] { return Options::DevNewAccountEveryLaunch(); },
      [] {
        // The two account switches are stored options, not part of the run's overrides: they are
        // saved at once and Clear all leaves them as they are.
        Options::SetDevNewAccountEveryLaunch(!Options::DevNewAccountEveryLaunch());
        PlayerPrefs::Save();
      });
  AddChoice(
      account, "Skip the first tutorial race (saved, new account goes to the showroom)",
      [] { return Options::DevSkipFirstRaceTutorial(); },
      [] {
        Options::SetDevSkipFirstRaceTutorial(!Options::DevSkipFirstRaceTutorial());
        PlayerPrefs::Save();
      });
  // A single choice: the option that is on clears the override when pressed again.
  auto single = [&](SceneObject* grid, std::optional<int32_t>& slot, int32_t value,
                    const std::string& label) {
    // The handlers outlive this call, so they copy the slot's address and the value instead of
    // capturing the parameters by reference.
    std::optional<int32_t>* s = &slot;
    AddChoice(
        grid, label, [s, value] { return *s == value; }, [s, value] { Picker::Choose(*s, value); });
  };
  Section("Starter car");
  SceneObject* cars = Grid(3, 1800, 56);
  for (const auto& [id, name] : Picker::Cars())
    single(cars, values.StarterCarId, id, Format("{0} [{1}]", name, id));
  Section("Start funds");
  SceneObject* funds = Grid(4, 1800, 56);
  for (int32_t v : Picker::FundsValues())
    single(funds, values.StartFunds, v, Format("Funds {0:N0}", v));
  Section("Start gold");
  SceneObject* gold = Grid(4, 1800, 56);
  for (int32_t v : Picker::GoldValues())
    single(gold, values.StartGold, v, Format("Gold {0:N0}", v));
  Section("Race prize multiplier (all game modes)");
  SceneObject* prizes = Grid(6, 1800, 56);
  // The slot stores the percentage and only the caption divides it: 150 is shown as "x1.5 (150%)".
  for (int32_t v : Picker::MultiplierPercents())
    single(prizes, values.RacePrizeMultiplierPercent, v,
           Format("x{0:0.##} ({1}%)", static_cast<double>(v) / 100.0, v));
  Section("Unlock game modes");
  // Sits directly in the content, above the grid of modes. If its template is missing, its label
  // stays unset and Refresh passes over it.
  if (Ptr<SceneObject> all = Instantiate("ui/kit/button", content_.get())) {
    all->SetName("Button-AllModes");
    allModes_ = LabelOf(all.get());
    UIExtensions::ListenClick(*all, {this, [this] {
                                       DevRemoteConfigOverridesPicker::ToggleAllModes();
                                       Refresh();
                                     }});
  }
  SceneObject* modes = Grid(4, 1800, 56);
  for (const auto& [key, label] : Picker::Modes()) {
    // Both handlers take their own copy of the key, since the loop's names are gone when they run.
    const std::string k = key;
    AddChoice(
        modes, label, [k] { return DevRemoteConfigOverrides::Current().UnlockKeys.count(k) > 0; },
        [k] { DevRemoteConfigOverridesPicker::ToggleMode(k); });
  }
  // AddChoice does not write captions, so this call gives each choice its first checkbox text and
  // style.
  Refresh();
}

void DevRemoteConfigOverridesPickerView::Section(const std::string& title) {
  Ptr<SceneObject> label = SceneObject::Create("Section-" + title, content_.get());
  auto* rect = label->AddComponent<UiRect>().get();
  rect->SetSize({1800, 52});
  auto* text = label->AddComponent<UiText>().get();
  text->type = "heading";
  text->align = text::HAlign::Left;
  text->upper = false;
  text->SetText(title);
}

SceneObject* DevRemoteConfigOverridesPickerView::Grid(int columns, float width, float height) {
  // Named after the number of choices made so far: the account grid is "Grid-0", and the starter
  // car grid is "Grid-2" once both account choices exist.
  Ptr<SceneObject> grid =
      SceneObject::Create("Grid-" + std::to_string(choices_.size()), content_.get());
  auto* rect = grid->AddComponent<UiRect>().get();
  rect->SetSize({width, height});
  auto* layout = grid->AddComponent<UiLayout>().get();
  layout->kind = LayoutKind::grid;
  layout->columns = columns;
  layout->gap = 12;
  // The gaps are taken off before the width is shared out: 4 columns in 1800 leave 1800 - 36 =
  // 1764, so each cell is 441 wide.
  layout->cell = {(width - 12 * (columns - 1)) / columns, height};
  layout->fit = LayoutFit::height;
  return grid.get();
}

void DevRemoteConfigOverridesPickerView::AddChoice(SceneObject* grid, const std::string& label,
                                                   std::function<bool()> on,
                                                   std::function<void()> press) {
  Ptr<SceneObject> cell = Instantiate("ui/dev/dev_choice", grid);
  if (!cell) return;
  cell->SetName(label);
  auto* button = cell->GetComponent<UiButton>();
  // A press refreshes the whole list because it can change other choices too: picking one car
  // deselects the car picked before.
  UIExtensions::ListenClick(*button, {this, [this, press] {
                                        press();
                                        Refresh();
                                      }});
  // The plain label is kept so that Refresh can put a new checkbox mark before it each time
  // without marks piling up.
  choices_.push_back({button, std::move(on), label});
}

void DevRemoteConfigOverridesPickerView::ClearAll() {
  DevRemoteConfigOverridesPicker::ClearAll();
  Refresh();
}

void DevRemoteConfigOverridesPickerView::Refresh() {
  for (const Choice& c : choices_) {
    UiButton* b = c.button.get();
    if (!b) continue;
    // The state is asked for on each refresh and never stored here, so changes made by Clear all
    // or the all-modes button show up as well.
    const bool on = c.on();
    if (UiText* label = LabelOf(b->GameObject()))
      label->SetText(DevRemoteConfigOverridesPicker::CheckboxText(on, c.label));
    if (auto* styled = b->GetComponent<UiStyled>()) styled->SetState(on ? "selected" : "");
  }
  if (UiText* all = allModes_.get())
    all->SetText(DevRemoteConfigOverridesPicker::AllModesChecked() ? "Uncheck all modes"
                                                                   : "Check all modes");
}

void DevRemoteConfigOverridesPickerView::Continue() {
  Log::Info(DevRemoteConfigOverridesPicker::Summary());
  // The callback is moved to a local first, because the member belongs to the object being
  // destroyed. It runs last, after the view's removal has been requested.
  std::function<void()> done = std::move(onDone_);
  Destroy(GameObject());
  if (done) done();
}
