#pragma once

// The mark a control carries so that a tutorial can frame it and wait for its press. While a
// tutorial has activated it, the control stays usable under the locked UI and a press raises
// Pressed; otherwise the control works as usual and the tutorial sees nothing.
//
// TutorialButton listens to the button on its object, TutorialToggle to the toggle (either
// value counts), TutorialClickableElement takes pointer clicks itself.

#include <glm/vec2.hpp>

#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"

class CanvasGroup;
class UiButton;
class UiRect;
class UiToggle;
class TutorialElement;

class ITutorialElement {
 public:
  virtual ~ITutorialElement() = default;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // The rectangle to frame.
  virtual UiRect* Rect() const = 0;
  virtual void SetRect(UiRect* rect) = 0;
  // Added to the rectangle's size when framed.
  virtual glm::vec2 MaskOffset() const = 0;
};

class TutorialElement : public UiEventHandler, public ITutorialElement {
  REFLECTED;

 public:
  // Set from templates; the object's own rectangle when unset.
  Ref<UiRect> rectTransform;
  glm::vec2 maskOffset{0, 0};

  Event<TutorialElement*> Pressed;

  // Gives the object a canvas group that ignores its parents' groups, so the control takes
  // presses under the tutorial's lock.
  void Activate() override;
  void Deactivate() override;
  UiRect* Rect() const override;
  void SetRect(UiRect* rect) override;
  glm::vec2 MaskOffset() const override { return maskOffset; }
  bool IsActive() const { return isActive_; }

 protected:
  void OnDestroy() override;
  // Raises Pressed when active.
  void Press();

 private:
  Ref<CanvasGroup> group_;
  bool ownsGroup_ = false;
  bool groupIgnoredParents_ = false;
  bool isActive_ = false;
};

class TutorialButton : public TutorialElement {
  REFLECTED;

 public:
  Ref<UiButton> button;  // the button on the object, taken at creation

 protected:
  void Awake() override;
};

class TutorialToggle : public TutorialElement {
  REFLECTED;

 public:
  Ref<UiToggle> toggle;

 protected:
  void Awake() override;
};

class TutorialClickableElement : public TutorialElement {
  REFLECTED;

 public:
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};
