/*
 * Turns a car's stock value, its configured limits and the installed upgrade level into the
 * bounds, step, number format and track margins of one slider row. UpdateSlider is the entry: it
 * stores the parameter and level, computes ranges_ from them, then sets the slider up from
 * ranges_. UpdateUpgradeLevel and UpdateValues repeat that work for a new or an unchanged level.
 * Resize reads ranges_ too, so it has to follow the setup. Slider moves come back through
 * OnValueChanged, where muted_ tells the player's moves from those the setup makes.
 */
#include "upgrades/tuning/suspension/suspension_tuning_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Config.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SuspensionTuningParameterConfig.h"
#include "wire/record.h"

REFLECT(SuspensionTuningSlider, Component, REQUIRED(toggle), FIELD(label), REQUIRED(slider),
        FIELD(lockImage), FIELD(currentValueTxt), FIELD(upgradeGlow));

using wire::SuspensionTuningParameter;

namespace {

constexpr float kPrecision = 1000.0f;

// The level's share of the full range: its whole percentage in the configuration.
float LevelShare(const Settings& settings, std::optional<wire::SuspensionTuningLevel> level) {
  // A share of 0 also comes out when the configuration is not there or does not list the level.
  if (!level) return 0;
  const auto& config = settings.Config() ? settings.Config()->GetThriftData() : nullptr;
  const auto& tuning = config ? config->SuspensionTuningConfig() : nullptr;
  const auto& levels = tuning ? tuning->Levels() : nullptr;
  if (!levels || !levels->Contains(*level)) return 0;
  // A level of 25 gives 0.25. The clamp holds anything above 100 at 1, so a level can't open more
  // than the whole range.
  return std::clamp(static_cast<float>(levels->Get(*level)) / 100.0f, 0.0f, 1.0f);
}

}  // namespace

// With stock 2, multipliers 0.5 and 1.5 and a level share of 0.5, the limits are 1 and 3, pulled
// in to 1.001 and 2.999, and the available part is 1.5005 to 2.4995. Each side is scaled from the
// stock value separately, so uneven limits stay uneven at every level.
SuspensionTuningSlider::Ranges SuspensionTuningSlider::CalculateRanges(
    float stock, float current, double entryMin, double entryMax,
    std::optional<double> minMultiplier, std::optional<double> maxMultiplier, float levelShare,
    float fullShare) {
  Ranges r;
  r.stock = stock;
  r.current = current;
  // Without a multiplier entryMin is a distance below stock, not an absolute bound. The fabs keeps
  // the limit on the lower side for a negative stock value: -2 with 0.5 gives -3, where a plain
  // product would give -1.
  r.min = minMultiplier ? static_cast<float>(stock - std::fabs(stock) * (1 - *minMultiplier))
                        : static_cast<float>(stock - entryMin);
  r.max = maxMultiplier ? static_cast<float>(stock + std::fabs(stock) * (*maxMultiplier - 1))
                        : static_cast<float>(stock + entryMax);
  r.min += 1 / kPrecision;
  r.max -= 1 / kPrecision;
  // The full level has a percentage of its own, so this span can be narrower than min to max.
  // Resize uses it as the length of the whole track.
  r.fullUnlockMin = stock + (r.min - stock) * fullShare;
  r.fullUnlockMax = stock + (r.max - stock) * fullShare;
  // Without an installed level the share is 0: the slider is the stock value alone.
  r.availableMin = stock + (r.min - stock) * levelShare;
  r.availableMax = stock + (r.max - stock) * levelShare;
  return r;
}

void SuspensionTuningSlider::Awake() {
  if (UiSlider* s = slider.get(); s && !subscribed_) {
    s->changed += {this, &SuspensionTuningSlider::OnValueChanged};
    subscribed_ = true;
  }
}

// Reads the catalogue, the configuration and the working tuning afresh on each call, so a changed
// car or tuning shows up at the next setup. parameter_ and currentLevel_ must be set before it.
void SuspensionTuningSlider::CalculateRanges() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  auto stockCar = car ? car->StockCar() : nullptr;
  const auto& details = stockCar ? stockCar->Thrift()->Details() : nullptr;
  // Missing details are replaced by an empty record, so the conversion has something to read.
  auto stockTuning =
      SuspensionExtensions::ToSuspensionTuning(details ? *details : *New<wire::CarDetails>());
  const float stock =
      SuspensionExtensions::FormatFloat(parameter_, stockTuning->Tuning()->Get(parameter_, 0));
  // The car's own limits when the catalogue gives it some, else the game's.
  Ptr<wire::SuspensionTuningParameterConfig> entry;
  const auto& own = stockCar ? stockCar->Thrift()->SuspensionTuningConfig() : nullptr;
  if (own && own->Parameters()) entry = own->Parameters()->Get(parameter_, nullptr);
  const auto& config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& global = config ? config->SuspensionTuningConfig() : nullptr;
  // The two sources are not merged: an entry of the car's own replaces the game's entry for this
  // parameter as a whole.
  if (!entry && global && global->Parameters())
    entry = global->Parameters()->Get(parameter_, nullptr);
  const auto& working = suspensionManager ? suspensionManager->TuningCurrent : nullptr;
  // A parameter absent from the working tuning counts as untouched and starts at stock.
  const float current =
      working && working->Tuning() && working->Tuning()->Contains(parameter_)
          ? SuspensionExtensions::FormatFloat(parameter_, working->Tuning()->Get(parameter_))
          : stock;
  // Each side is decided separately, so one limit may come from a multiplier and the other from a
  // distance.
  std::optional<double> minM, maxM;
  if (entry && entry->HasMinMultiplier()) minM = entry->MinMultiplier();
  if (entry && entry->HasMaxMultiplier()) maxM = entry->MaxMultiplier();
  const Settings& s = *settings;
  ranges_ = CalculateRanges(stock, current, entry ? entry->Min() : 0, entry ? entry->Max() : 0,
                            minM, maxM, LevelShare(s, currentLevel_),
                            LevelShare(s, wire::SuspensionTuningLevel::FULL));
}

void SuspensionTuningSlider::InitUI() {
  // A reference, so the widening of min and max below stays in ranges_.
  Ranges& r = ranges_;
  Log::InfoFormat("{0} {1} {2} {3} {4} {5} {6}", std::string(wire::EnumName(parameter_)), r.stock,
                  r.current, r.min, r.max, r.availableMin, r.availableMax);
  if (!(r.min <= r.max && r.min <= r.availableMin && r.availableMin <= r.availableMax &&
        r.availableMax <= r.max))
    Log::Warning("The suspension ranges of " + std::string(wire::EnumName(parameter_)) +
                 " are out of order");
  r.min = std::min(r.min, r.availableMin);
  r.max = std::max(r.max, r.availableMax);
  if (label)
    label->SetText(Localize("Upgrade_SUSPENSION_" + std::string(wire::EnumName(parameter_))));
  if (UiSlider* s = slider.get()) {
    // Placing the knob raises the slider's change event. Muted, it neither selects this row nor
    // reports a move to the panel.
    muted_ = true;
    s->whole_numbers = parameter_ == SuspensionTuningParameter::FRONT_LOCK;
    s->min = r.availableMin;
    s->max = r.availableMax;
    const float span = r.availableMax - r.availableMin;
    // For whole numbers 1 / span is one unit as a share of the track: a span of 20 gives 0.05,
    // while 100 would give 0.01 and is raised to 0.02. A zero span skips the division.
    s->step = span > 0 ? std::max(0.02f, s->whole_numbers ? 1.0f / span : 0.02f) : 0.1f;
    s->value = r.availableMax + 1;  // so that the knob is placed even at an unchanged value
    // A current value outside the opened range is shown at the nearest end. Being muted, this does
    // not write the clamped value back to the working tuning.
    s->SetValue(std::clamp(r.current, r.availableMin, r.availableMax));
    muted_ = false;
  }
  const float d = r.availableMax - r.availableMin;
  castToLong_ = d > 100;
  // A span of 250 shows whole numbers, 1.5 shows two decimals and 0.4 shows three. Exactly 100
  // still has two, and exactly 1 has three.
  decimals_ = d > 100 ? 0 : d > 1 ? 2 : 3;
  // Written again here because the text set while the knob was being placed used the previous
  // number format.
  UpdateCurrentValue();
}

void SuspensionTuningSlider::UpdateCurrentValue() {
  if (currentValueTxt) currentValueTxt->SetText(ShownValue());
}

std::string SuspensionTuningSlider::ShownValue() const {
  const float v = slider ? slider->Value() : ranges_.current;
  char buf[32];
  if (castToLong_) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::trunc(v)));
  } else {
    // The small addition lifts halves over the rounding edge: 0.125 at two decimals becomes 0.1251
    // and prints 0.13.
    const double rounded = std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0 + 0.0001;
    std::snprintf(buf, sizeof buf, "%.*f", decimals_, rounded);
  }
  return buf;
}

void SuspensionTuningSlider::UpdateLocks() {
  const bool open = currentLevel_.has_value();
  if (slider) slider->SetInteractable(open);
  if (lockImage) lockImage->SetActive(!open);
  if (currentValueTxt) currentValueTxt->GameObject()->SetActive(open);
}

SuspensionTuningSlider* SuspensionTuningSlider::UpdateSlider(
    SuspensionTuningParameter parameter, std::optional<wire::SuspensionTuningLevel> level) {
  parameter_ = parameter;
  currentLevel_ = level;
  // Called directly so that the subscription exists before the first setup; subscribed_ keeps a
  // second call from doubling every report.
  Awake();
  CalculateRanges();
  InitUI();
  UpdateLocks();
  return this;
}

SuspensionTuningSlider* SuspensionTuningSlider::SetToggleGroup(UiToggleGroup* group) {
  if (UiToggle* t = toggle.get()) {
    // The toggle leaves its old group first, so that it is not listed in two. A null group leaves
    // it without one.
    if (t->group) t->group->Unregister(t);
    t->group = group;
    if (group) group->Register(t);
  }
  return this;
}

void SuspensionTuningSlider::UpdateUpgradeLevel(std::optional<wire::SuspensionTuningLevel> level) {
  // No selection is reported while the slider is set up again.
  muted_ = true;
  currentLevel_ = level;
  CalculateRanges();
  InitUI();
  UpdateLocks();
  muted_ = false;
}

void SuspensionTuningSlider::UpdateValues() {
  UpdateUpgradeLevel(currentLevel_);
}

Routine SuspensionTuningSlider::Flash(Callback<> onDone) {
  if (upgradeGlow) upgradeGlow->SetActive(true);
  co_await Seconds{0.35f};
  if (upgradeGlow) upgradeGlow->SetActive(false);
  onDone.Fire();
}

void SuspensionTuningSlider::PlayUpgradeAnimation(Callback<> onDone) {
  StartRoutine(Flash(std::move(onDone)));
}

// Margins are shares of the parent's width: with a full range of 0 to 100, 25 to 75 open and a
// width of 400, both sides get 100. An empty full range leaves the layout as it is.
void SuspensionTuningSlider::Resize() {
  UiSlider* s = slider.get();
  UiRect* rect = s ? s->GameObject()->GetComponent<UiRect>() : nullptr;
  UiRect* parent = rect ? rect->ParentRect() : nullptr;
  const float full = ranges_.fullUnlockMax - ranges_.fullUnlockMin;
  if (!rect || !parent || full <= 0) return;
  const float width = parent->Size().x > 0 ? parent->Size().x : parent->LocalRect().Width();
  const float w = width / full;
  float left = w * (ranges_.availableMin - ranges_.fullUnlockMin);
  const float right = w * (ranges_.fullUnlockMax - ranges_.availableMax);
  // With no upgrade the track has no length; half a knob is taken off the left margin to give it
  // some.
  if (ranges_.availableMin == ranges_.availableMax) {
    SceneObject* knob = s->GameObject()->Find("Knob");
    UiRect* k = knob ? knob->GetComponent<UiRect>() : nullptr;
    left -= (k ? k->Size().x : 34) / 2;
  }
  glm::vec4 m = rect->margin;
  rect->SetMargin({left, m.y, right, m.w});
}

void SuspensionTuningSlider::OnValueChanged(float) {
  // The text follows muted changes as well; the selection and the report below do not.
  UpdateCurrentValue();
  if (muted_) return;
  if (toggle) toggle->SetIsOn(true);
  OnChanged.Fire(this);
}
