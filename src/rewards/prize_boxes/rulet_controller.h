// The prize roulette: after a prize box's special prize won it, a wheel of eight sectors spins
// and slows sector by sector until it rests, after at least five turns, in the sector the server
// named; then the prize shows. A prize that waits for storage room offers the slot purchase and
// the roulette closes with it; otherwise a tap closes it.
//
//   auto* roulette = uiManager->Open<RuletController>();   // once it has started:
//   roulette->Init(prize, wonSector, noSpaceInStorage);
//
// The wheel's art holds, from sector 0 to 7: car, cash, car booster, blueprint, customization,
// big cash, consumable, joker; sector i spans 2 + 45·i to 43 + 45·i degrees of the wheel's
// angle. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/screen_controller.h"
#include "wire/PrizeRouletteSector.h"
#include "wire/wire_fwd.h"

class BoxPrizeSubcontroller;
class Planimator;
class RewardPrize;
class UISoundPlayer;
class UiButton;
class UiGraphic;
class UiRect;

class RuletController : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr UiColor blueColor{0x3392DE4B};    // a sector the pointer has left
  static constexpr UiColor yellowColor{0xFABF01FF};  // the sector under the pointer
  static constexpr int32_t kSectors = 8;
  static constexpr int32_t kTurnsBeforeStop = 5;

  // Set from the template. Each animation plays its state "Play".
  Ref<Planimator> introAnimation, outroAnimation;
  Ref<UiRect> rotationPoint;  // its rotation is the wheel's angle
  // In data `sectorSprites`: the eight sector pictures by sector number, as paths below the
  // screen.
  std::vector<std::string> sectorSpritePaths;
  std::vector<Ref<UiGraphic>> sectorSprites;
  Ref<SceneObject> showReward;
  Ref<BoxPrizeSubcontroller> prizeGO;
  Ref<UiButton> tapToCloseButton;
  Ref<SceneObject> showCloseHint;
  Ref<UISoundPlayer> onStartedSound;  // may be unset

  // The wheel sector of a won kind; -1 for a value outside the kinds.
  static int32_t WheelSector(wire::PrizeRouletteSector kind);

  void Init(const Ptr<RewardPrize>& prize, wire::PrizeRouletteSector wonSector,
            bool noSpaceInStorage);
  // Keeps the top bar on this cash and gold while the wheel turns, whatever profile updates come
  // meanwhile; once it has stopped, the bar counts up to the wallet, which already holds the
  // prize.
  void HoldWallet(int64_t cash, int64_t gold);
  // The random point of the stop sector from which a step may end the turning: lo to hi - 4.
  static float StopPoint(float lo, float hi);
  // Turns the wheel by one frame's step of `dt` seconds.
  void ApplyDelta(float dt);

  bool IsRotating() const { return isRotatation_; }
  float Speed() const { return speed_; }
  float Angle() const { return angle_; }
  int32_t RotationCounter() const { return rotationCounter_; }
  int32_t SectorNumber() const { return sectorNumber_; }
  const std::array<std::array<float, 2>, kSectors>& SectorBoundaries() const {
    return sectorBoundaries_;
  }

  void Close() { CloseScreen(); }
  void OnBackPressed() override { CloseScreen(); }
  void OnHardwareBackPressed() override {}
  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;

 private:
  [[nodiscard]] Routine Intro();
  [[nodiscard]] Routine FinishWatcher();
  void StartTurning();
  void AfterOutro();
  void SetAngle(float degrees);
  void SlowDown();
  void Tint(int32_t sector, UiColor color);
  void CountWalletUp();

  std::array<std::array<float, 2>, kSectors> sectorBoundaries_{};
  float speed_ = 0;
  float speedStep_ = 6;
  float angle_ = 0;
  bool isRotatation_ = false;
  int32_t rotationCounter_ = 0;
  int32_t sectorNumber_ = 0;
  int32_t prevSector_ = 0;
  int32_t prevSectorForBoundary_ = 0;
  Ptr<RewardPrize> boxPrize_;
  bool turned_ = false;      // the wheel has been set turning once
  bool afterOutro_ = false;  // the end of the outro has been handled
};
