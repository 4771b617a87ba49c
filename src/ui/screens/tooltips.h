// Short messages beside a widget: a tooltip is made under its target on a chosen side,
// fades in, stays for its time (or until hidden), fades out and removes itself. Also the
// click-to-show component, the tutorial hint that goes after ten seconds or at the first
// touch, and a clipping panel sized by the display's aspect ratio.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class AutoAlphaCanvas;
class UiRect;
class UiText;

class TooltipSubcontroller : public Component {
  REFLECTED;

 public:
  enum class TooltipSide : int32_t {
    Bottom = 0,
    TopRight = 1,
    Left = 2,
    Right = 3,
    TopLeft = 4,
    ExactNoArrow = 5,
    ExactArrowDown = 6,
    Top = 7,
    ResizableOneLine = 8,
  };
  static constexpr float kFade = 0.33f;
  static constexpr const char* kTemplate = "ui/Tooltip";

  Ref<UiRect> exactArrowDownRect;

  // Makes a tooltip under `target`. A duration below 0 keeps it until HideTooltip; a font
  // size of -1 keeps the template's; a width of 0 or less is 300.
  static TooltipSubcontroller* ShowTooltip(UiRect* target, TooltipSide side,
                                           const std::string& message, float duration,
                                           Callback<> onFinish, int fontSize = -1,
                                           int overrideWidth = 0);
  void HideTooltip();
  float Duration() const { return duration_; }

  void OnDisable() override;

 private:
  void SetSide(UiRect* target, TooltipSide side, int overrideWidth);
  void Init(const std::string& message, float duration, Callback<> onFinish, int fontSize);
  Routine ShowRoutine();
  Routine FinishRoutine();
  void Deactivate();
  static const char* SideName(TooltipSide side);

  float duration_ = -1;
  Callback<> onFinish_;
  bool finishing_ = false;
  bool gone_ = false;
};
REFLECT_ENUM(TooltipSubcontroller::TooltipSide, Bottom, TopRight, Left, Right, TopLeft,
             ExactNoArrow, ExactArrowDown, Top, ResizableOneLine);

// Shows a tooltip when its widget is clicked.
class TooltipOnClickShower : public Component {
  REFLECTED;

 public:
  Ref<UiRect> target;
  TooltipSubcontroller::TooltipSide side = TooltipSubcontroller::TooltipSide::Bottom;
  std::string messageLocKey;
  float showDuration = 2;

  void ShowTooltip();
  TooltipSubcontroller* Shown() const { return tooltip_.get(); }
  void Awake() override;

 private:
  Ref<TooltipSubcontroller> tooltip_;
};

// A tutorial hint that fades out after ten seconds, or at once at the player's first touch.
class TutorialTooltipController : public Component {
  REFLECTED;

 public:
  static constexpr float LIFETIME = 10;
  bool startOnEnable = false;

  void Show();
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  Routine HideLater(uint64_t ticket);
  void FadeOut();
  Ref<AutoAlphaCanvas> tween_;
  uint64_t ticket_ = 0;
  bool waiting_ = false;
};

// Gives a clipping panel a size chosen by the display's aspect ratio, keeping its centre.
class UIPanelClipChangerFromRatio : public Component {
  REFLECTED;

 public:
  glm::vec2 ar_default_size{2048, 2048}, ar_16_9_size{2048, 2048}, ar_16_10_size{2048, 2048},
      ar_4_3_size{2048, 2048}, ar_3_2_size{2048, 2048}, ar_WVGA_800_480_size{2048, 2048},
      ar_FWVGA_854_480_size{2048, 2048}, ar_WSVGA_1024_600_size{2048, 2048},
      ar_WXGA_1280_800_size{2048, 2048};
  void Awake() override;
};
