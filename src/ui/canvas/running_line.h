// Two text and strip animations of the canvas UI.
//
// RunningLine: a marquee. A row or column of items laid out by a layout scrolls behind a mask at
// a steady speed (faster while held); content too short to run seamlessly is cloned, and an
// item that leaves the mask on the leading side moves to the other end without a visible jump.
//
// Typewriter: reveals a label's text one character at a time, pausing after sentence ends and
// line breaks; a tag or a "{...}" group is one step, and any input finishes it at once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "ui/animation/tweens.h"

class UiRect;
class UiText;

enum class CloningMode : int32_t { CloneToRun = 0, OnlyWhenContentIsWider = 1 };
REFLECT_ENUM(CloningMode, CloneToRun, OnlyWhenContentIsWider);

class RunningLine : public UiEventHandler {
  REFLECTED;

 public:
  glm::vec2 distancePerSecond{-60, 0};  // units per second; the sign is the direction
  float holdSpeedUp = 15;
  int updatesCountSec = 60;
  Ref<UiRect> targetPanel;  // the content, with a row or column layout
  Ref<UiRect> mask;         // the visible window
  bool runOnStart = false;
  CloningMode cloningMode = CloningMode::CloneToRun;

  void Run();
  void RemoveContent();
  UiRect* ContentRoot() const { return targetPanel.get(); }
  bool ContentIsWider() const;
  void CheckSwap();
  bool OnHold() const { return on_hold_; }

  void Start() override;
  void Update() override;
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

 private:
  glm::vec2 Axis() const;
  bool LeftOrUp() const;
  void ExpandContent();
  void RefreshLayouts();
  float Now() const;

  float last_update_ = -1;
  float next_update_ = -1;
  bool on_hold_ = false;
  bool cached_ = false;
};

class Typewriter : public IAnimation {
  REFLECTED;

 public:
  static constexpr const char* transparentHex = "#0000";
  struct Tag {
    int ContentStart = 0;  // the ">" that closes an opening tag
    int ContentEnd = 0;    // just before the "<" of the following tag
  };

  std::string animationName;
  Ref<UiText> text;
  int charsPerSecond = 30;
  bool playOnStart = false;

  static std::string WrapTransparent(const std::string& text);
  // Sets the label's text without typing it.
  void Init(const std::string& value);
  std::string AnimationName() const override { return animationName; }
  void Play(Callback<> onFinish) override;
  void Stop() override;
  bool Playing() const { return index_ != -1; }
  UiText* Text() const { return text.get(); }
  int CharsPerSecond() const { return charsPerSecond; }

  // The label's text when the characters up to `position` are typed (exposed for tests).
  std::string BuildRichText(int position) const;

  void Start() override;
  void Update() override;

 private:
  static int SkipGroup(const std::string& s, int i, char open, char close);
  void FindTags();
  void UpdateText();
  void Finish();

  std::string target_text_;
  std::vector<Tag> tags_;
  int index_ = -1;
  double next_char_ = -1;
  Callback<> callback_;
};
