// Effects on toolkit labels: case and letter spacing re-applied after each text change, a
// typewriter that reveals a label character by character, a label that reports text
// changes, a time-left label driven from code, and a sprite placed where a marker symbol
// stands in a text.
//
//   label->SetText("Welcome back!");
//   o->AddComponent<TypewriterEffect>()->charsPerSecond = 60;   // types it out
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_label.h"
#include "ui/binding/toolkit_binding_extended.h"

class TkWidget;
class TkSprite;
class Settings;

// Lays a button's caption (and an icon left of it) out inside the button: the caption in
// capitals with tight spacing, shrunk from `smallSize` down to `subSmallSize` until it fits
// on one line, the icon and caption centred together. It lays out at start, and again after
// each localization of the caption (or, with `canBeUpdated`, whenever the text changes).
class QorButtonLabelAnchor : public Component {
  REFLECTED;

 public:
  Ref<TkLabel> label;
  Ref<TkWidget> icon;
  Ref<TkSprite> hotspot;  // else the first descendant named "Sprite-Hotspot"
  bool largeFont = false;
  int subSmallSize = 33, smallSize = 40, bigSize = 60;
  bool dontOverrideSpacing = false;
  bool canBeUpdated = false;
  bool toUpper = true;
  bool multilineLabel = true;
  TkAlignment labelAlignment = TkAlignment::center;
  int iconLabelDiff = 15;

  void AnchorLabel();
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool Fits(float width, int size);
  std::string oldText_;
  Ref<Component> localize_;
};

// Upper or lower case and letter spacing; bound, it applies again when its text changes.
class QorLabelChangeCase : public ToolkitBindingExtended {
  REFLECTED;

 public:
  bool upper = true;
  glm::vec2 spacingVector{-3, -3};
  bool listenLabel = true;

  void Apply();
  void Start() override;

 protected:
  void Bind() override;
  void Unbind() override { UnbindProperty(property_); }
  void OnChange() override;

 private:
  MemberRef<Property<std::string>> property_;
};

// Places a sprite where `symbol` stands in a label's text (the symbol becomes blanks).
class LabelSpritePlacer : public Component {
  REFLECTED;

 public:
  std::string symbol;
  Ref<TkSprite> sprite;
  glm::vec2 offset{0, 0};
  int widthInSpaces = 5;
  Ref<TkLabel> label;

  void OnChange();
  void Awake() override;

 private:
  void Init();
  void PlaceSprite(size_t index);
};

class TypewriterEffect : public Component {
  REFLECTED;

 public:
  static constexpr const char* kInvisible = "[00]";
  float charsPerSecond = 80;
  std::string typeSound;

  bool Finished() const { return started_ && offset_ >= full_.size(); }
  void Update() override;

 private:
  Ref<TkLabel> label_;
  std::string full_;
  // The label's text as this effect last left it, the placers' blanks in it: a text that differs
  // from it and from `full_` was set from outside.
  std::string written_;
  size_t offset_ = 0;
  double next_ = 0;
  bool started_ = false;
  std::vector<Ref<LabelSpritePlacer>> placers_;
};

// Raises OnTextChange in the first frame after its label's text changed.
class UILabelOnTextChange : public Component {
  REFLECTED;

 public:
  Event<> OnTextChange;
  void LateUpdate() override;

 private:
  std::string previous_;
};

// The time left to a timestamp from a value source, every frame; a callback once it is due.
class TimeLeftTimestampApplier : public Component {
  REFLECTED;

 public:
  bool updateSelfLayout = true;
  bool isSelfLayoutUpdateForce = true;

  void Apply(std::function<int64_t()> timestamp, Callback<> on_zero = {});
  void OnEnable() override;
  void Update() override;

 private:
  void Layout();
  std::function<int64_t()> timestamp_;
  Callback<> on_zero_;
};
