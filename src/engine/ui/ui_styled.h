// Gives an element the looks of a theme style in its current state: the plate's fill,
// border, radius, lean, glow, overlay, tail and focus ring, the size of the rectangle and
// the label's type and colour. Controls set the state; templates name only the style.
#pragma once

#include <optional>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

struct DataNode;

class UiStyled : public Component {
  REFLECTED;

 public:
  std::string style;  // a style of the theme ("button_go")
  std::string state;  // "", "hover", "pressed", "focus", "disabled", "selected", "checked"...
  // The state shown while `state` is empty: a look its owner keeps through hover and focus
  // (a locked tile).
  std::string rest_state;
  std::string label = "Label";  // the child whose text takes the style's type and colour
  bool sized = true;            // take the style's height, min width and size
  std::string text;             // the label child's text, when set
  std::string icon;             // the Icon child's picture, when set (and shows it)

  const std::string& Style() const { return style; }
  void SetStyle(std::string s);
  const std::string& State() const { return state; }
  void SetState(std::string s);
  const std::string& RestState() const { return rest_state; }
  void SetRestState(std::string s);
  const std::string& Text() const { return text; }
  void SetText(std::string t);
  // Applies the style now (otherwise it is applied when enabled and on every change).
  void Apply();

  void OnEnable() override;

 private:
  void ApplyNode(const DataNode& node);
  // Whether the template's text was put on the label: only the first time the control is
  // shown, so that words its owner wrote on the label later survive it being shown again.
  bool text_shown_ = false;
  // The label's and the icon's colours from before a state tinted them.
  std::optional<UiColor> label_own_color_, icon_own_color_;
};
