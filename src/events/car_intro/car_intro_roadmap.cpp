/*
 * Builds the row of opponent cards and animates it. The list clones a card per model, and a
 * selection change only records the index and starts the marks on the card left. From then on the
 * list's frame update does the layout: it starts width tweens, steps them, re-lays the cards from
 * left to right and then moves the strip towards the selected one. Cross and shadow fades are
 * stepped by each card's own update, so a card's width and its marks advance in different places.
 */
#include "events/car_intro/car_intro_roadmap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "career/briefings/opponent_view.h"
#include "cars/bindings/car_class_bindings.h"
#include "cars/car_asset_manager.h"
#include "engine/render/texture.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "wire/CarClassTier.h"

REFLECT(CarIntroRoadmapOpponent, Component, FIELD(carThumbnail), FIELD(brandLogo), FIELD(classIcon),
        FIELD(rankText), FIELD(cross), FIELD(crossShadow));
REFLECT(CarIntroRoadmapOpponentsList, Component, FIELD(opponentTemplate), FIELD(panel),
        FIELD(cardWidth), FIELD(cardGap), FIELD(ScaleSelectedOpponent), FIELD(PanelShiftDuration));

namespace {

float FrameTime() {
  return static_cast<float>(Time::deltaTime());
}

// The tolerance is absolute, about 1.2e-7. From 2 upwards neighbouring floats lie further apart
// than that, so for strip positions this amounts to exact equality.
bool NearlyEqual(float a, float b) {
  return std::abs(a - b) <= std::numeric_limits<float>::epsilon();
}

// Drops the sign and turns 0 into the default: -0.2 gives 0.2 and 0 gives 0.4. The result is never
// 0, which the strip's glide relies on when it divides by its duration.
float DurationOrDefault(float seconds) {
  seconds = std::abs(seconds);
  return NearlyEqual(seconds, 0) ? CarIntroRoadmapOpponentsList::DefaultCarIntroAnimationsDuration
                                 : seconds;
}

UiRect* RectOf(const Ref<CarIntroRoadmapOpponent>& card) {
  return card ? card->GameObject()->GetComponent<UiRect>() : nullptr;
}

}  // namespace

// --- a card ---

float CarIntroRoadmapOpponent::Tween::Step(float dt) {
  if (!running) return to;
  elapsed += dt;
  // The last step returns `to` itself, not an interpolated value, so a widened card ends on
  // exactly 380 and `ScaleUp` does not start again. Testing the duration first also avoids a
  // division by 0. From 280 to 380 over 0.4 s, 0.1 s gives 305.
  if (duration <= 0 || elapsed >= duration) {
    running = false;
    return to;
  }
  return from + (to - from) * (elapsed / duration);
}

float CarIntroRoadmapOpponent::Width() const {
  const UiRect* rect = GameObject()->GetComponent<UiRect>();
  return rect ? rect->Size().x : 0;
}

void CarIntroRoadmapOpponent::SetWidth(float width) {
  if (UiRect* rect = GameObject()->GetComponent<UiRect>()) rect->SetSize({width, rect->Size().y});
}

void CarIntroRoadmapOpponent::Init(const GameEventOpponentModel& model) {
  // Injection has to come first, as the lines below read `settings` and `carAssetManager`.
  DependencyInjector::InjectObject(*this);
  // Alpha 0 also means "not passed yet": both mark animations refuse to start once the alpha is
  // above 0.
  cross->SetAlpha(0);
  crossShadow->SetAlpha(0);
  // An unknown car id leaves the thumbnail and class icon as designed, while the rank is still
  // written.
  Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(model.CarId) : nullptr;
  if (UiPicture* picture = carThumbnail.get(); picture && car && carAssetManager)
    if (Ptr<Texture2D> texture = carAssetManager->GetCarThumbnail(car))
      picture->SetTexture("roadmap-car-" + std::to_string(model.CarId), texture.get());
  if (UiPicture* logo = brandLogo.get(); logo && carAssetManager && settings)
    logo->SetPicture(
        carAssetManager->GetBrandLogo(OpponentModelFiller::GetBrandName(*settings, model.CarId)));
  rankText->SetText(FormatValue(Value(model.PotentialRank), "0"));
  if (UiPicture* icon = classIcon.get(); icon && car)
    icon->SetPicture(CarClassIcons::GetPictureName(*car->CarClassTier()));
}

void CarIntroRoadmapOpponent::ScaleUp() {
  if (Width() < WideWidth) width_.Start(Width(), WideWidth, DurationOrDefault(0));
}

void CarIntroRoadmapOpponent::ScaleDown() {
  if (Width() > NarrowWidth) width_.Start(Width(), NarrowWidth, DurationOrDefault(0));
}

// The routine only starts the tween and waits; `Update` moves it. The card must therefore keep
// updating for the routine to finish.
Routine CarIntroRoadmapOpponent::PlayCrossAnimation(float duration) {
  UiRect* mark = cross.get();
  if (!mark || mark->Alpha() > 0) co_return;
  mark->SetScale({3, 3});
  crossAlpha_.Start(0, 1, DurationOrDefault(duration));
  while (crossAlpha_.running) co_await NextFrame{};
}

void CarIntroRoadmapOpponent::PlayShadowAnimation() {
  UiRect* shadow = crossShadow.get();
  if (!shadow || shadow->Alpha() > 0) return;
  shadowAlpha_.Start(0, ShadowAlpha, DurationOrDefault(0));
}

void CarIntroRoadmapOpponent::ShowPassedMarks() {
  // Running fades are stopped first, otherwise the next `Update` would overwrite the final values
  // with intermediate ones.
  crossAlpha_.running = shadowAlpha_.running = false;
  if (UiRect* c = cross.get()) {
    c->SetAlpha(1);
    c->SetScale({1, 1});
  }
  crossShadow->SetAlpha(ShadowAlpha);
}

void CarIntroRoadmapOpponent::StepWidth(float dt) {
  if (width_.running) SetWidth(width_.Step(dt));
}

void CarIntroRoadmapOpponent::Update() {
  const float dt = FrameTime();
  if (crossAlpha_.running) {
    const float alpha = crossAlpha_.Step(dt);
    if (UiRect* c = cross.get()) {
      c->SetAlpha(alpha);
      // The cross lands from three times its size as it fades in.
      const float scale = 3 - 2 * alpha;
      // Alpha 0 gives scale 3, 0.5 gives 2 and 1 gives 1.
      c->SetScale({scale, scale});
    }
  }
  if (shadowAlpha_.running) crossShadow->SetAlpha(shadowAlpha_.Step(dt));
}

// --- the list ---

void CarIntroRoadmapOpponentsList::Awake() {
  opponentTemplate->SetActive(false);
}

void CarIntroRoadmapOpponentsList::Init(const std::vector<Ptr<GameEventOpponentModel>>& models) {
  // With no selection, the next `SelectIndex` takes the immediate path and is not dropped as a
  // repeat of the old index.
  SelectedOpponentIndex = -1;
  OpponentModels = models;
  for (const Ref<CarIntroRoadmapOpponent>& card : opponents_)
    if (card) Destroy(card->GameObject());
  opponents_.clear();
  SceneObject* original = opponentTemplate.get();
  SceneObject* parent = panel ? panel->GameObject() : GameObject();
  if (!original) return;
  for (size_t i = 0; i < OpponentModels.size(); ++i) {
    Ptr<SceneObject> object = Instantiate(*original, parent);
    object->SetName(Format("Opponent-{0:0000}", static_cast<int32_t>(i)));
    // `Awake` hid the template, so the copy is switched on explicitly.
    object->SetActive(true);
    if (auto* rect = object->GetComponent<UiRect>())
      rect->SetPos({(cardWidth + cardGap) * static_cast<float>(i), 0});
    auto* card = object->GetComponent<CarIntroRoadmapOpponent>();
    if (!card) continue;
    if (OpponentModels[i]) card->Init(*OpponentModels[i]);
    opponents_.push_back(Ref<CarIntroRoadmapOpponent>(card));
  }
}

GameEventOpponentModel* CarIntroRoadmapOpponentsList::SelectedOpponentModel() const {
  if (SelectedOpponentIndex < 0 ||
      SelectedOpponentIndex >= static_cast<int32_t>(OpponentModels.size()))
    return nullptr;
  return OpponentModels[static_cast<size_t>(SelectedOpponentIndex)].get();
}

CarIntroRoadmapOpponent* CarIntroRoadmapOpponentsList::SelectedOpponent() const {
  if (SelectedOpponentIndex < 0 || SelectedOpponentIndex >= static_cast<int32_t>(opponents_.size()))
    return nullptr;
  return opponents_[static_cast<size_t>(SelectedOpponentIndex)].get();
}

void CarIntroRoadmapOpponentsList::SelectIndex(int32_t index) {
  if (OpponentModels.empty()) {
    SelectedOpponentIndex = -1;
    return;
  }
  const auto count = static_cast<int32_t>(OpponentModels.size());
  index = std::clamp(index, 0, count);  // the count is the place after the last card
  // Selecting the same index again must not replay the marks.
  if (index == SelectedOpponentIndex) return;
  CarIntroRoadmapOpponent* before = SelectedOpponent();
  SelectedOpponentIndex = index;
  // `before` is null at the start and also when the selection stood past the last card; both cases
  // skip the animation and go on to the immediate placement below.
  if (before) {
    before->StartRoutine(before->PlayCrossAnimation(0));
    before->PlayShadowAnimation();
    return;
  }
  // The first selection: the card centred at once and every earlier card passed.
  CarIntroRoadmapOpponent* selected = SelectedOpponent();
  if (selected) {
    if (UiRect* rect = RectOf(opponents_[static_cast<size_t>(index)]))
      rect->SetSize({CarIntroRoadmapOpponent::WideWidth, rect->Size().y});
    // The width is set before the cards are laid out, and the strip is placed last because it
    // needs the final x. With 280 wide cards and index 2, the cards start at 0, 310 and 620;
    // widening the third moves it to 670, which becomes the offset.
    ShiftOpponents();
    if (UiRect* rect = RectOf(opponents_[static_cast<size_t>(index)])) SetClipOffset(rect->Pos().x);
  }
  // Index 3 marks cards 0, 1 and 2. With the index at the count no card is selected, yet all of
  // them are marked.
  for (int32_t i = 0; i < index && i < static_cast<int32_t>(opponents_.size()); ++i)
    if (CarIntroRoadmapOpponent* card = opponents_[static_cast<size_t>(i)].get())
      card->ShowPassedMarks();
}

bool CarIntroRoadmapOpponentsList::ScaleOpponents() {
  if (!ScaleSelectedOpponent) return false;
  bool any = false;
  for (size_t i = 0; i < opponents_.size(); ++i) {
    CarIntroRoadmapOpponent* card = opponents_[i].get();
    if (!card) continue;
    // A running tween is left to finish: a card deselected halfway first widens to 380 and narrows
    // afterwards.
    if (!card->Scaling()) {
      if (static_cast<int32_t>(i) == SelectedOpponentIndex)
        card->ScaleUp();
      else
        card->ScaleDown();
    }
    any = any || card->Scaling();
  }
  return any;
}

void CarIntroRoadmapOpponentsList::ShiftOpponents() {
  // Card 0 is the fixed anchor. The order matters, since each x builds on the previous card's new
  // one.
  for (size_t i = 1; i < opponents_.size(); ++i) {
    UiRect* previous = RectOf(opponents_[i - 1]);
    UiRect* rect = RectOf(opponents_[i]);
    if (!previous || !rect) continue;
    // Positions are card centres, so half of each width counts: after a wide card at 0 the next
    // narrow one sits at 190 + 30 + 140 = 360.
    const float x = previous->Pos().x + previous->Size().x / 2 + cardGap + rect->Size().x / 2;
    rect->SetPos({x, rect->Pos().y});
  }
}

void CarIntroRoadmapOpponentsList::SetClipOffset(float x) {
  clipOffset_ = x;
  // The strip moves against the offset: card x 360 is centred by putting the panel at -360.
  panel->SetPos({-x, panel->Pos().y});
}

void CarIntroRoadmapOpponentsList::ShiftPanel(float dt) {
  UiRect* rect = RectOf(SelectedOpponent() ? opponents_[static_cast<size_t>(SelectedOpponentIndex)]
                                           : Ref<CarIntroRoadmapOpponent>());
  if (!rect) return;
  // Going from card 1 to card 2, this slides from 720 to 670 while card 1 narrows and card 2
  // widens.
  const float target = rect->Pos().x;
  if (NearlyEqual(clipOffset_, target)) {
    shifting_ = false;
    return;
  }
  // The start and the duration are fixed once per glide. A selection changed midway keeps them and
  // only bends the end point, so the clock does not restart.
  if (!shifting_) {
    shifting_ = true;
    shiftFrom_ = clipOffset_;
    shiftElapsed_ = 0;
    shiftDuration_ = DurationOrDefault(PanelShiftDuration);
  }
  // A card that is still widening moves the target; the glide ends on where it is then.
  shiftTo_ = target;
  shiftElapsed_ += dt;
  const float t = std::min(1.0f, shiftElapsed_ / shiftDuration_);
  SetClipOffset(shiftFrom_ + (shiftTo_ - shiftFrom_) * t);
  if (t >= 1) shifting_ = false;
}

void CarIntroRoadmapOpponentsList::Update() {
  const float dt = FrameTime();
  // The list steps its cards' widths itself, so that the cards move in the same frame.
  const bool scaling = ScaleOpponents();
  for (const Ref<CarIntroRoadmapOpponent>& card : opponents_)
    if (card) card->StepWidth(dt);
  // `scaling` was read before the widths were stepped, so the frame that ends a tween still lays
  // the cards out at their final widths.
  if (scaling) ShiftOpponents();
  if (SelectedOpponent()) {
    ShiftPanel(dt);
  } else {
    // The strip returns to 0 in one frame, and any unfinished glide is dropped with it.
    shifting_ = false;
    SetClipOffset(0);
  }
}
