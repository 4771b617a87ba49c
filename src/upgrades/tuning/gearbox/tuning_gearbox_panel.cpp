/*
 * Builds the gearbox sliders from the tuning manager's current gearbox and writes their moves back
 * into it. A slider reports through its callback when it is moved or newly selected; the panel
 * updates the gearbox, sets the footer's steps, opens the numeric input on that slider and
 * refreshes the save and reset buttons. In the other direction, ApplyGearboxSliders loads the
 * gearbox into the sliders with their reports muted. The sliders share one toggle group, which
 * marks the one being edited and is cleared when the footer goes back to its menu.
 * InitGearboxTuning has to run first.
 */
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/device/system_tools.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/codec.h"
#include "wire/network_profile_constants.h"

REFLECT(TuningGearboxSlider, Component, FIELD(label), REQUIRED(slider), FIELD(value), FIELD(tab),
        REQUIRED(toggle), FIELD(selectedMark));
REFLECT(TuningGamepadNavigation, Component, OPTIONAL(lastHeaderSelectable), FIELD(snapList));
REFLECT(TuningGearboxPanel, Component, FIELD(engineCategoryRoot), REQUIRED(gearboxCategoryRoot),
        REQUIRED(sliderPrefab), FIELD(gearBoxHeader), FIELD(snapList), FIELD(toggleGroup),
        FIELD(gamepadNavigation), FIELD(saveButton), FIELD(resetButton), FIELD(resetFactoryButton),
        METHOD(OnSave), METHOD(OnReset), METHOD(OnResetFactory));

namespace {

namespace K = wire::network_profileConstants;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(float v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

// Changes ASCII letters only; the bytes of accented or non-Latin UTF-8 letters pass through as
// they are.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The decimals a format such as "0.000" asks for.
int Decimals(const std::string& format) {
  // "0.000" has five characters with the point at index 1, so 5 - 1 - 1 gives 3; "0" has no point
  // and gives 0.
  size_t dot = format.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}

}  // namespace

// --- slider ---------------------------------------------------------------------------------

TuningGearboxSlider* TuningGearboxSlider::Init(const std::string& labelText, float multiplier,
                                               std::string format) {
  if (label) label->SetText(labelText);
  multiplier_ = multiplier;
  format_ = std::move(format);
  // This adds a handler, so Init is meant for a freshly spawned slider, once.
  if (toggle) toggle->changed += {this, &TuningGearboxSlider::OnToggle};
  if (selectedMark) selectedMark->SetActive(false);
  return this;
}

// Sets the range and value in raw units, before any multiplier. Nothing is reported to the panel,
// so it can be used while the slider is being built.
TuningGearboxSlider* TuningGearboxSlider::SetSliderValues(float current, float min, float max) {
  if (UiSlider* s = slider.get()) {
    s->min = min;
    s->max = max;
    s->whole_numbers = true;
    // A step of the footer, not of the range, is what a key press should move.
    s->step = max > min ? std::max(1.0f / (max - min),
                                   multiplier_ < 1 ? 10.0f / (max - min) : 100.0f / (max - min))
                        : 0.1f;
    // SetValue may raise the change event; muted, OnValueChanged ignores it, so loading a value
    // neither selects the slider nor writes to the gearbox.
    muted_ = true;
    s->value = current == max ? min : max;  // so that the knob is placed even at the same value
    s->SetValue(current);
    muted_ = false;
    // The flag keeps a second call with new limits from adding the handler again, which would
    // report each move twice.
    if (!subscribed_) s->changed += {this, &TuningGearboxSlider::OnValueChanged};
    subscribed_ = true;
  }
  ShowValue();
  return this;
}

float TuningGearboxSlider::CurrentVal() const {
  return slider ? slider->Value() : 0;
}

// The quiet way to move a slider: the shown text follows, but the panel is not told.
// UpdateGearUpdate relies on this to push neighbouring gears without being called again for them.
void TuningGearboxSlider::SetCurrentVal(float v) {
  muted_ = true;
  if (slider) slider->SetValue(v);
  muted_ = false;
  ShowValue();
}

// The shown number is the raw value times the multiplier: 3545 with 0.001 and "0.000" reads
// "3.545", while 7200 with 1 and "0" reads "7200".
std::string TuningGearboxSlider::FormatCurrentValue() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", Decimals(format_),
                static_cast<double>(CurrentVal() * multiplier_));
  std::string s = buf;
  // A locale with a decimal comma would otherwise make the text differ from place to place; the
  // footer compares entered text with this string.
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// The amount is in shown units: +0.01 with a multiplier of 0.001 adds 10 raw units. The move is
// not muted, so it is reported like a drag.
void TuningGearboxSlider::AdjustFormatedCurrent(float adjustment) {
  if (!slider || multiplier_ == 0) return;
  slider->SetValue(CurrentVal() + adjustment / multiplier_);
}

// Takes a shown value, so 3.5 becomes raw 3500 at a multiplier of 0.001. A zero multiplier would
// divide by zero and is turned away.
void TuningGearboxSlider::SetFormatedCurrentVal(float v) {
  if (!slider || multiplier_ == 0) return;
  slider->SetValue(v / multiplier_);
}

void TuningGearboxSlider::ActivateToggle() {
  if (toggle) toggle->SetIsOn(true);
}

TuningGearboxSlider* TuningGearboxSlider::SetTabColor(UiColor color) {
  if (UiRect* r = tab.get())
    if (auto* g = r->GameObject()->GetComponent<UiGraphic>()) g->SetColor(color);
  return this;
}

TuningGearboxSlider* TuningGearboxSlider::SetToggleGroup(UiToggleGroup* group) {
  if (toggle) {
    // The toggle leaves its former group before joining the new one, so it is not registered in
    // two groups.
    if (toggle->group) toggle->group->Unregister(toggle.get());
    toggle->group = group;
    if (group) group->Register(toggle.get());
  }
  return this;
}

TuningGearboxSlider* TuningGearboxSlider::SetCallback(Callback<TuningGearboxSlider*> onChanged) {
  onChanged_ = std::move(onChanged);
  return this;
}

void TuningGearboxSlider::ShowValue() {
  if (value) value->SetText(FormatCurrentValue());
}

void TuningGearboxSlider::OnValueChanged(float) {
  if (muted_) return;
  ShowValue();
  if (toggle && !toggle->IsOn()) {
    toggle->SetIsOn(true);  // selects this one; the handler below reports it once
    // Switching the toggle on has already run OnToggle, which fired the callback; firing again
    // below would report one move twice. If OnToggle did not run, the flag is still false and the
    // report is made here.
    if (lastToggleVal_) return;
  }
  onChanged_.Fire(this);
}

void TuningGearboxSlider::OnToggle(bool on) {
  if (selectedMark) selectedMark->SetActive(on);
  const bool was = lastToggleVal_;
  lastToggleVal_ = on;
  // Reports on the change from off to on, so a tap that selects a slider opens its numeric input
  // even though the value has not moved. Switching off reports nothing.
  if (on && !was) onChanged_.Fire(this);
}

// --- gamepad --------------------------------------------------------------------------------

void TuningGamepadNavigation::Init(const std::vector<TuningGearboxSlider*>& sliders) {
  if (!systemTools || !systemTools->IsGamepadPresent()) {
    SetEnabled(false);
    return;
  }
  if (sliders.empty()) return;
  auto objectOf = [](TuningGearboxSlider* s) -> SceneObject* {
    return s && s->Slider() ? s->Slider()->GameObject() : nullptr;
  };
  if (SceneObject* header = lastHeaderSelectable.get())
    if (auto* sel = header->GetComponent<UiSelectable>()) {
      sel->explicit_navigation = true;
      sel->nav_down = objectOf(sliders[0]);
      sel->nav_right = objectOf(sliders[0]);
    }
  for (size_t i = 0; i < sliders.size(); ++i) {
    // With three sliders, the first two are linked here and the third is left alone. A single
    // slider is still linked, with the header before it and nothing after.
    if (i + 1 == sliders.size() && i > 0) break;  // the last keeps its template's navigation
    UiSelectable* sel = sliders[i] ? sliders[i]->Slider() : nullptr;
    if (!sel) continue;
    sel->explicit_navigation = true;
    SceneObject* prev = i == 0 ? lastHeaderSelectable.get() : objectOf(sliders[i - 1]);
    SceneObject* next = i + 1 < sliders.size() ? objectOf(sliders[i + 1]) : nullptr;
    sel->nav_up = prev;
    sel->nav_left = prev;
    sel->nav_down = next;
    sel->nav_right = next;
  }
}

void TuningGamepadNavigation::Update() {
  // The selected slider is kept in view: the list scrolls to it once the selection settled.
  UIManager* ui = uiManager.get();
  UiScrollRect* list = snapList.get();
  if (!ui || !ui->IsInputEnabled() || !list || !list->content) return;
  SceneObject* selected = nullptr;
  for (UiSelectable* s : UiSelectable::All())
    if (s->IsSelected()) selected = s->GameObject();
  // A new selection is only noted in this frame; scrolling starts in the next one that finds the
  // same object selected. Losing the selection clears the note.
  if (!selected || selected != lastSelectable_.get()) {
    lastSelectable_ = selected;
    return;
  }
  auto* rect = selected->GetComponent<UiRect>();
  auto* view = list->GameObject()->GetComponent<UiRect>();
  if (!rect || !view) return;
  bool inside = false;
  // Selected objects outside the list's content, such as the header or the footer buttons, must
  // not scroll the list.
  for (SceneObject* p = selected->Parent(); p; p = p->Parent())
    if (p == list->content->GameObject()) inside = true;
  if (!inside) return;
  const ui::Rect r = rect->WorldRect();
  const ui::Rect v = view->WorldRect();
  // Moves by just the overlap: a view from 100 to 500 and an item from 460 to 540 give -40. An
  // item already inside causes no move.
  if (r.y0 < v.y0)
    list->MoveRelative({0, v.y0 - r.y0});
  else if (r.y1 > v.y1)
    list->MoveRelative({0, v.y1 - r.y1});
}

// --- panel ----------------------------------------------------------------------------------

bool TuningGearboxPanel::IsElectric() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car && car->IsElectricCar();
}

void TuningGearboxPanel::OnDestroy() {
  // The footer belongs to the screen and can outlive this panel, so its event must not keep a
  // handler to a destroyed object.
  if (TuningFooter* footer = footer_.get()) footer->OnBackToMenu.RemoveOwner(this);
}

void TuningGearboxPanel::InitGearboxTuning(TuningFooter* footer) {
  if (TuningFooter* old = footer_.get(); old && old != footer) old->OnBackToMenu.RemoveOwner(this);
  footer_ = footer;
  if (footer) footer->OnBackToMenu += {this, &TuningGearboxPanel::OnBackToMenu};
  // The template itself stays hidden; Spawn switches its copies on.
  if (sliderPrefab) sliderPrefab->SetActive(false);
  const bool electric = IsElectric();
  TuningManager* tuning = tuningManager.get();
  if (engineCategoryRoot && (!tuning || !tuning->OverRevUnlocked() || electric)) {
    // The engine header has no slider under it when over-rev is locked or the car is electric, so
    // it goes away. SpawnSliders tests the same conditions before it uses the header.
    Destroy(engineCategoryRoot.get());
  }
  if (gearboxCategoryRoot) gearboxCategoryRoot->SetActive(true);
  SpawnSliders();
  // Collected after spawning and in the order on screen, over-rev, final drive, then gears from
  // first to last, since gamepad navigation follows this order. Sliders that were not made are
  // left out.
  std::vector<TuningGearboxSlider*> order;
  if (overRevSlider_) order.push_back(overRevSlider_.get());
  if (finalDriveSlider_) order.push_back(finalDriveSlider_.get());
  for (const auto& g : gearboxSliders_)
    if (g) order.push_back(g.get());
  if (gamepadNavigation) gamepadNavigation->Init(order);
  UpdateHeaderGearbox();
  if (gearBoxHeader)
    gearBoxHeader->SetText(Upper(Localize(electric ? ElectricCarGearBoxHeaderLocalizationKey
                                                   : CommonCarGearBoxHeaderLocalizationKey)));
}

// Places a copy of the template `offset` places after the given header, among its siblings. The
// result is null if the template carries no slider component, so callers check it.
TuningGearboxSlider* TuningGearboxPanel::Spawn(SceneObject* after, int offset) {
  SceneObject* parent = after ? after->Parent() : sliderPrefab->Parent();
  Ptr<SceneObject> made = Instantiate(*sliderPrefab, parent);
  made->SetActive(true);
  if (after) made->SetSiblingIndex(after->SiblingIndex() + offset);
  return made->GetComponent<TuningGearboxSlider>();
}

namespace {
// The first direct child with a graphic gives the colour, then the header itself, then white. The
// slider tabs take it so that they match their category.
UiColor FirstImageColour(SceneObject* header) {
  if (!header) return UiColor{0xFFFFFFFF};
  for (const auto& child : header->Children())
    if (auto* g = child->GetComponent<UiGraphic>()) return g->Color();
  if (auto* g = header->GetComponent<UiGraphic>()) return g->Color();
  return UiColor{0xFFFFFFFF};
}
}  // namespace

void TuningGearboxPanel::SpawnSliders() {
  TuningManager* tuning = tuningManager.get();
  Ptr<wire::GearboxTuning> current = tuning ? tuning->CurrentGearbox() : nullptr;
  // With no current gearbox no slider is made; the navigation then gets an empty list and leaves
  // its links alone.
  if (!current || !sliderPrefab) return;
  const bool electric = IsElectric();
  if (tuning->OverRevUnlocked() && !electric && engineCategoryRoot) {
    const auto& stock = tuning->StockGearbox();
    const float limiter = stock ? static_cast<float>(stock->OverRevLimiter()) : 0;
    // The limits are percentages around the stock limiter, not the tuned one, so earlier tuning
    // does not shift them. For example, a stock limiter of 7000 and a constant of -10 would give
    // 6300.
    const float lo =
        static_cast<float>(RoundEven(limiter * (1 + K::OVER_REV_LIMITER_MIN_VALUE / 100.0f)));
    const float hi =
        static_cast<float>(RoundEven(limiter * (1 + K::OVER_REV_LIMITER_MAX_VALUE / 100.0f)));
    if (TuningGearboxSlider* s = Spawn(engineCategoryRoot.get(), 1)) {
      // The callback is attached last, so nothing raised while the value and the toggle group are
      // set reaches the panel.
      s->Init(Localize("labelOverRev"), 1, "0")
          ->SetSliderValues(static_cast<float>(current->OverRevLimiter()), lo, hi)
          ->SetTabColor(FirstImageColour(engineCategoryRoot.get()))
          ->SetToggleGroup(toggleGroup.get())
          ->SetCallback({{this, &TuningGearboxPanel::OnOverRev}});
      s->GameObject()->SetName("Element-Slider-OverRev");
      overRevSlider_ = s;
    }
  }
  const UiColor gearboxColour = FirstImageColour(gearboxCategoryRoot.get());
  if (TuningGearboxSlider* s = Spawn(gearboxCategoryRoot.get(), 1)) {
    // Ratios are stored as whole thousandths, hence the 0.001 multiplier. On an electric car this
    // is the sole ratio slider and its label stays empty.
    s->Init(electric ? std::string() : Localize(FinalDriveLocalizationKey), 0.001f, "0.000")
        ->SetSliderValues(static_cast<float>(current->FinalDrive()),
                          K::GEARBOX_TUNING_FINAL_DRIVE_MIN_VALUE,
                          K::GEARBOX_TUNING_FINAL_DRIVE_MAX_VALUE)
        ->SetTabColor(gearboxColour)
        ->SetToggleGroup(toggleGroup.get())
        ->SetCallback({{this, &TuningGearboxPanel::OnFinalDrive}});
    s->GameObject()->SetName("Element-Slider-FinalDrive");
    finalDriveSlider_ = s;
  }
  gearboxSliders_.clear();
  if (tuning->AdvancedUnlocked() && !electric && current->Gears()) {
    const auto& gears = *current->Gears();
    // Runs from the last gear down to the first, because each copy goes in at the same place and
    // pushes the earlier ones down. Three gears are spawned as 3, 2, 1 and stand as 1, 2, 3. An
    // empty gear list skips the loop.
    for (size_t n = gears.size(); n-- > 0;) {
      // Offset 2 leaves the place right below the header to the final drive slider.
      TuningGearboxSlider* s = Spawn(gearboxCategoryRoot.get(), 2);
      if (!s) continue;
      s->Init(Localize("labelGear") + " " + std::to_string(n + 1), 0.001f, "0.000")
          ->SetSliderValues(static_cast<float>(gears[n]), K::GEARBOX_TUNING_GEAR_MIN_VALUE,
                            K::GEARBOX_TUNING_GEAR_MAX_VALUE)
          ->SetTabColor(gearboxColour)
          ->SetToggleGroup(toggleGroup.get())
          ->SetCallback({{this, &TuningGearboxPanel::OnGear}});
      // The object name counts from 0 and the label from 1: "Element-Slider-Gear-0" is labelled as
      // gear 1.
      s->GameObject()->SetName("Element-Slider-Gear-" + std::to_string(n));
      // Inserting at the front keeps the vector in gear order, which UpdateGearUpdate and
      // ApplyGearboxSliders need to pair slider i with gear i.
      gearboxSliders_.insert(gearboxSliders_.begin(), Ref<TuningGearboxSlider>(s));
    }
  }
  StartRoutine(ScrollToTop());
}

Routine TuningGearboxPanel::ScrollToTop() {
  // The list is laid out at the end of the frame; then it starts at its top.
  co_await NextFrame{};
  snapList->SetNormalizedPosition({0, 0});
}

// Also runs when the slider is merely selected, and then writes the same value back. The gearbox
// is changed before CommonStep, whose button refresh compares it with the starting one.
void TuningGearboxPanel::OnOverRev(TuningGearboxSlider* s) {
  if (auto current = tuningManager ? tuningManager->CurrentGearbox() : nullptr)
    current->SetOverRevLimiter(RoundEven(s->CurrentVal()));
  if (footer_ && footer_->AdvancedInput())
    footer_->AdvancedInput()->UpdateAdjustmentBtns(TuningFooterAdvanced::THOUSANDS);
  CommonStep(s);
}

void TuningGearboxPanel::OnFinalDrive(TuningGearboxSlider* s) {
  if (auto current = tuningManager ? tuningManager->CurrentGearbox() : nullptr)
    current->SetFinalDrive(RoundEven(s->CurrentVal()));
  if (footer_ && footer_->AdvancedInput())
    footer_->AdvancedInput()->UpdateAdjustmentBtns(TuningFooterAdvanced::FRACTIONS);
  CommonStep(s);
}

void TuningGearboxPanel::OnGear(TuningGearboxSlider* s) {
  // Puts the ratio steps on the footer's labels, since the last edited slider may have been
  // over-rev with its rpm steps.
  if (footer_ && footer_->AdvancedInput())
    footer_->AdvancedInput()->UpdateAdjustmentBtns(TuningFooterAdvanced::FRACTIONS);
  UpdateGearUpdate(s);
  CommonStep(s);
}

// Stores the moved gear and keeps the ratios from rising towards higher gears. From 3500, 2100,
// 1400, moving the second to 3600 lifts the first to 3600; moving it to 1200 lowers the third to
// 1200.
void TuningGearboxPanel::UpdateGearUpdate(TuningGearboxSlider* s) {
  auto current = tuningManager ? tuningManager->CurrentGearbox() : nullptr;
  if (!current || !current->Gears()) return;
  auto& gears = current->Gears()->Items();
  int k = -1;
  for (size_t i = 0; i < gearboxSliders_.size(); ++i)
    if (gearboxSliders_[i].get() == s) k = static_cast<int>(i);
  // A slider that is not among the gears, or has no matching entry in the gearbox, changes
  // nothing.
  if (k < 0 || k >= static_cast<int>(gears.size())) return;
  const float moved = s->CurrentVal();
  const int32_t v = RoundEven(moved);
  gears[k] = v;
  // First gear is the highest ratio: a moved gear pushes its neighbours out of its way.
  for (int i = k - 1; i >= 0; --i) {
    TuningGearboxSlider* other = gearboxSliders_[i].get();
    if (other && other->CurrentVal() < moved) {
      // The neighbour's slider and its stored gear change together; the muted setter keeps it from
      // being selected in place of the gear being dragged.
      other->SetCurrentVal(moved);
      gears[i] = v;
    }
  }
  for (size_t i = k + 1; i < gearboxSliders_.size(); ++i) {
    TuningGearboxSlider* other = gearboxSliders_[i].get();
    if (other && other->CurrentVal() > moved) {
      other->SetCurrentVal(moved);
      if (i < gears.size()) gears[i] = v;
    }
  }
}

// The shared end of the three slider handlers. The gearbox must already hold the new value,
// because the buttons and the listeners of the event are served from here.
void TuningGearboxPanel::CommonStep(TuningGearboxSlider* s) {
  if (TuningFooter* footer = footer_.get()) {
    footer->OpenAdvancedInput();
    if (footer->AdvancedInput()) footer->AdvancedInput()->SetCurrentValue(s);
  }
  UpdateHeaderGearbox();
  OnGearboxSliderMove.Fire();
}

void TuningGearboxPanel::UpdateHeaderGearbox() {
  TuningManager* tuning = tuningManager.get();
  if (!tuning) return;
  auto current = tuning->CurrentGearbox();
  auto differs = [&](const Ptr<wire::GearboxTuning>& other) {
    // If one side is missing, they differ unless both are missing. Otherwise the contents are
    // compared, so moving a slider back to its old value disables the buttons again.
    if (!current || !other) return current.get() != other.get();
    return !current->Equals(*other);
  };
  const bool changed = differs(tuning->GearboxOnStart());
  if (saveButton) saveButton->SetInteractable(changed);
  if (resetButton) resetButton->SetInteractable(changed);
  // Measured against the stock gearbox, not the starting one: a car that starts with saved tuning
  // can go back to factory values before anything is moved.
  if (resetFactoryButton) resetFactoryButton->SetInteractable(differs(tuning->StockGearbox()));
}

// Loads the gearbox into the sliders. Unless muted, it then selects the last slider whose value
// differed: if final drive and second gear both changed, second gear is selected.
void TuningGearboxPanel::ApplyGearboxSliders(bool muteSlidersActivation) {
  auto current = tuningManager ? tuningManager->CurrentGearbox() : nullptr;
  if (!current) return;
  TuningGearboxSlider* changed = nullptr;
  auto reload = [&](TuningGearboxSlider* s, int32_t value) {
    if (!s) return;
    // Compared before the slider is overwritten; afterwards the two would match and no change
    // would be found.
    if (RoundEven(s->CurrentVal()) != value) changed = s;
    s->SetCurrentVal(static_cast<float>(value));
  };
  reload(overRevSlider_.get(), current->OverRevLimiter());
  reload(finalDriveSlider_.get(), current->FinalDrive());
  if (current->Gears()) {
    const auto& gears = *current->Gears();
    for (size_t i = 0; i < gearboxSliders_.size() && i < gears.size(); ++i)
      reload(gearboxSliders_[i].get(), gears[i]);
  }
  // Waits until all sliders are loaded, because selecting a gear runs UpdateGearUpdate, which
  // would push gears according to old neighbour values.
  if (!muteSlidersActivation && changed) changed->ActivateToggle();
  // The numeric input may be showing a slider that was just reloaded, so its text is refreshed as
  // well.
  if (footer_ && footer_->AdvancedInput()) footer_->AdvancedInput()->OnReset();
  UpdateHeaderGearbox();
  OnGearboxSliderMove.Fire();
}

void TuningGearboxPanel::OnSave() {
  // Brings the sliders in line with the gearbox about to be saved, without selecting any of them.
  ApplyGearboxSliders(true);
  if (!tuningManager) return;
  // The buttons are compared again and the event fires once the save succeeds; no failure handler
  // is passed.
  tuningManager->Save({{this,
                        [this] {
                          UpdateHeaderGearbox();
                          OnGearboxApplied.Fire();
                        }}},
                      nullptr);
}

void TuningGearboxPanel::OnReset() {
  if (!tuningManager) return;
  // The gearbox is replaced first, since the sliders are then loaded from whatever the manager
  // holds as current.
  tuningManager->SetCurrentGearbox(tuningManager->GearboxOnStart());
  ApplyGearboxSliders(true);
}

void TuningGearboxPanel::OnResetFactory() {
  if (!tuningManager) return;
  // Nothing is saved here. If the stock values differ from the starting ones, the save button
  // becomes available.
  tuningManager->SetCurrentGearbox(tuningManager->StockGearbox());
  ApplyGearboxSliders(true);
}

// Switching off reports nothing, so the footer is not sent back to the numeric input. It also lets
// a tap on the same slider count as a new selection and open the input again.
void TuningGearboxPanel::OnBackToMenu() {
  // Every slider's toggle is in the group: all go off, even though the group keeps one on.
  if (UiToggleGroup* group = toggleGroup.get()) UIExtensions::TurnOffAllToggles(*group);
}
