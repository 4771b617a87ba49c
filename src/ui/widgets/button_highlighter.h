// The highlight frame of the UI root: it follows the control that keyboard or pad navigation
// chose, shows the pad button that presses it and ticks on every move.
//
// The canvas input module and the toolkit navigation hand it their choice through
// `Highlight`. Each late frame it follows the item, and hides itself (raising
// `OnCurrentItemDisabled`) once the item is gone, inactive or disabled, or a toolkit widget
// turned transparent; round a transparent canvas control (its screen still fading in) it draws
// nothing until the control can be seen. A canvas control that draws its own focus ring (a
// styled control) gets only the help icon, so the two rings never stack. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class SceneObject;
class SystemTools;
class TkWidget;
class UIAssetManager;
class UiPicture;
class UiPlate;
class UiRect;

class ButtonHighlighter : public Component {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<UiPicture> helpIcon;
  Ref<UiPlate> frame;              // the ring; this object's plate when unset
  std::string navSound = "slide";  // a generated interface sound
  float iconSize = 64;             // units; the icon's picture is square

  Event<> OnCurrentItemDisabled;

  // Follows `item` from now on; null forgets it, and the frame hides at the next late update.
  void Highlight(SceneObject* item);
  void Hide();
  SceneObject* CurrentItem() const { return currentItem_.get(); }
  // The sprite the help icon shows ("gamepad-A"), empty for none.
  const std::string& HelpIcon() const { return iconName_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  // The least room kept for the ring's glow beyond its line at an edge of the canvas: three of
  // its five bands' width, into which the glow draws closer.
  static constexpr float kLeastGlow = 12;
  void Place();
  void TakeShape();
  void SetHelpIcon();
  bool ItemGone() const;

  Ref<SceneObject> currentItem_;
  Ref<TkWidget> currentWidget_;
  Ref<UiRect> currentRect_;
  Ref<Component> currentHighlightIcon_;  // the item's component that names its help icon
  Ref<UiRect> rect_;
  std::string iconName_;
  float restRadius_ = -1, restLean_ = 0;  // the frame's own shape, for controls without a plate
};
