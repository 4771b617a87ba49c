/*
 * Runs a prize wheel whose stop sector is chosen before it turns. Init fixes that sector and a
 * start speed that grows with its number, and the end of the intro animation sets the wheel
 * turning. From then on Update moves the angle frame by frame, while ApplyDelta slows the wheel at
 * the sector edges and clears isRotatation_ in the won sector. FinishWatcher polls that flag; once
 * it is clear, the wallet counts up, the prize shows and the outro plays. AfterOutro then leads to
 * the slot purchase or enables the close button.
 */
#include "rewards/prize_boxes/rulet_controller.h"

#include <cmath>
#include <limits>

#include "car_scene/audio/ui_sound_player.h"
#include "cars/purchase_slots_screen.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prizes/reward_prize.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/InventoryItem.h"
#include "wire/PrizeRouletteSector.h"

REFLECT(RuletController, PlanimatedScreen, FIELD(introAnimation), FIELD(outroAnimation),
        FIELD(rotationPoint), reflect::Field<Self, &Self::sectorSpritePaths>("sectorSprites"),
        FIELD(showReward), FIELD(prizeGO), FIELD(tapToCloseButton), FIELD(showCloseHint),
        OPTIONAL(onStartedSound), METHOD(Close));

int32_t RuletController::WheelSector(wire::PrizeRouletteSector kind) {
  switch (kind) {
    case wire::PrizeRouletteSector::CAR:
      return 0;
    case wire::PrizeRouletteSector::CASH:
      return 1;
    case wire::PrizeRouletteSector::BIG_CASH:
      return 5;
    case wire::PrizeRouletteSector::CAR_BOOSTER:
      return 2;
    case wire::PrizeRouletteSector::CONSUMABLE:
      return 6;
    case wire::PrizeRouletteSector::JOKER:
      return 7;
    case wire::PrizeRouletteSector::CUSTOMIZATION:
      return 4;
    case wire::PrizeRouletteSector::BLUEPRINT:
      return 3;
  }
  return -1;
}

void RuletController::OnAwake() {
  PlanimatedScreen::OnAwake();
  sectorSprites.clear();
  for (const std::string& path : sectorSpritePaths) {
    SceneObject* sprite = GameObject()->Find(path);
    // A picture that is not found still takes its place as null, so that the index stays the
    // sector number; Tint skips the null.
    sectorSprites.push_back(sprite ? sprite->GetComponent<UiGraphic>() : nullptr);
  }
}

void RuletController::OnStart() {
  PlanimatedScreen::OnStart();
  showCloseHint->SetActive(false);
  tapToCloseButton->SetInteractable(false);
}

void RuletController::Init(const Ptr<RewardPrize>& prize, wire::PrizeRouletteSector wonSector,
                           bool noSpaceInStorage) {
  boxPrize_ = prize;
  // A kind without a sector leaves sectorNumber_ as it stands, 0 on a fresh screen.
  if (const int32_t sector = WheelSector(wonSector); sector >= 0) sectorNumber_ = sector;
  // The view is not cleared first: a prize of another kind leaves it as it stood.
  if (prize && prize->PrizeItem) prizeGO->ShowItem(prize->PrizeItem, noSpaceInStorage);
  speedStep_ = 6;
  // SlowDown takes off 6 at most twice per sector, on entering and on leaving it, so up to 96 a
  // turn and 480 over five turns. The extra 12 per sector number covers the sectors passed after
  // those turns: sector 3 starts at 480 + 36 = 516 degrees per second.
  speed_ = 480.0f + 12.0f * static_cast<float>(sectorNumber_);
  for (int32_t i = 0; i < kSectors; ++i)
    sectorBoundaries_[i] = {2.0f + 45.0f * static_cast<float>(i),
                            43.0f + 45.0f * static_cast<float>(i)};
  if (UISoundPlayer* sound = onStartedSound.get()) sound->Play();
  showReward->SetActive(false);
  StartRoutine(Intro());
}

Routine RuletController::Intro() {
  introAnimation->Sample01("Play", 0);
  co_await NextFrame{};
  if (Planimator* intro = introAnimation.get()) {
    intro->Play("Play", {{this, &RuletController::StartTurning}});
  } else {
    StartTurning();
  }
}

void RuletController::StartTurning() {
  if (isRotatation_ || turned_) return;
  // Set before the watcher starts, because FinishWatcher takes a clear flag for a wheel that has
  // stopped.
  isRotatation_ = true;
  turned_ = true;
  StartRoutine(FinishWatcher());
}

void RuletController::Update() {
  if (isRotatation_) ApplyDelta(static_cast<float>(Time::deltaTime()));
}

void RuletController::SetAngle(float degrees) {
  angle_ = degrees;
  // The rectangle turns clockwise; the wheel's angle is read counter-clockwise under the pointer.
  rotationPoint->SetRotation(-degrees);
}

// Counts on a start speed that is a whole multiple of the step: 516, 510 and so on meet 6 exactly.
// Any other start would pass the step without equalling it and go on below zero.
void RuletController::SlowDown() {
  // The speed stops at one step: the two differ by no more than the smallest positive float.
  if (std::fabs(speed_ - speedStep_) > std::numeric_limits<float>::denorm_min())
    speed_ -= speedStep_;
}

float RuletController::StopPoint(float lo, float hi) {
  // Both ends may be drawn.
  const double share = static_cast<double>(Random::Shared().NextU64()) /
                       static_cast<double>(std::numeric_limits<uint64_t>::max());
  // Sector 3 spans 137 to 178, so its point lies between 137 and 174. The 4 degrees kept free
  // leave a slow step room to end inside the sector.
  return lo + static_cast<float>(share) * (hi - 4 - lo);
}

void RuletController::Tint(int32_t sector, UiColor color) {
  if (sector < 0 || sector >= static_cast<int32_t>(sectorSprites.size())) return;
  if (UiGraphic* sprite = sectorSprites[sector].get()) sprite->SetColor(color);
}

void RuletController::ApplyDelta(float dt) {
  const float a = angle_;
  const float b = std::fmod(a + speed_ * dt, 360.0f);
  SetAngle(b);
  // The step passed 360: from 355, a step of 8 ends at 3, which is lower, and counts as a turn.
  if (b <= a) {
    ++rotationCounter_;
    return;
  }
  for (int32_t i = 0; i < kSectors; ++i) {
    float lo = sectorBoundaries_[i][0];
    const float hi = sectorBoundaries_[i][1];
    const bool stopSector = rotationCounter_ >= kTurnsBeforeStop && i == sectorNumber_;
    // Drawn anew on each step. A step that begins before the point counts as outside the sector,
    // so the won sector lights up only with the step that stops the wheel.
    if (stopSector) lo = StopPoint(lo, hi);
    if (a < lo || b > hi) continue;
    if (i != prevSector_) {
      Tint(i, yellowColor);
      Tint(prevSector_, blueColor);
      prevSector_ = i;
      SlowDown();
    }
    if (stopSector) isRotatation_ = false;
    return;
  }
  // No sector held the whole step, so the pointer is at an edge. prevSectorForBoundary_ limits the
  // slowing to once per sector left, however many steps the gap takes.
  if (prevSectorForBoundary_ != prevSector_) {
    Tint(prevSector_, blueColor);
    prevSectorForBoundary_ = prevSector_;
    SlowDown();
  }
}

Routine RuletController::FinishWatcher() {
  while (isRotatation_) co_await NextFrame{};
  CountWalletUp();
  if (SceneObject* reward = showReward.get()) reward->SetActive(true);
  co_await Seconds{1};
  co_await NextFrame{};
  if (Planimator* outro = outroAnimation.get()) {
    outro->Play("Play", {{this, &RuletController::AfterOutro}});
  } else {
    AfterOutro();
  }
}

void RuletController::HoldWallet(int64_t cash, int64_t gold) {
  if (TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr)
    bar->HoldWallet(this, cash, gold);
}

void RuletController::CountWalletUp() {
  if (TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr) bar->CountHeldWalletUp(this);
}

void RuletController::OnClose() {
  // Closed before the wheel stopped: the bar shows the wallet as it is.
  if (TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr) bar->ReleaseWallet(this);
}

void RuletController::AfterOutro() {
  if (afterOutro_) return;
  afterOutro_ = true;
  // A pending prize needs its storage item for the slot purchase. The close button stays disabled
  // on that road, as closing the slots screen closes this one; if that screen does not open, the
  // button is enabled after all.
  if (boxPrize_ && boxPrize_->IsPending && boxPrize_->InventoryItem && uiManager) {
    if (auto* slots = uiManager->Open<PurchaseSlotsScreen>()) {
      auto items = New<List<Ptr<wire::InventoryItem>>>();
      items->Add(boxPrize_->InventoryItem);
      slots->Init(items, true);
      slots->OnClosed += {this, [this] { OnBackPressed(); }};
      return;
    }
  }
  showCloseHint->SetActive(true);
  tapToCloseButton->SetInteractable(true);
  SelectedItem = tapToCloseButton->GameObject();
  if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
    input->SetSelected(tapToCloseButton->GameObject());
}
