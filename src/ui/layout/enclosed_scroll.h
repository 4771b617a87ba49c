// A scroll view inside another that scrolls the other way: a drag that starts mostly along
// the outer view's direction is handed to the outer view (and so to a snapping list on it)
// until it ends; one at exactly 45 degrees stays with the inner view. Sits on the object of
// the inner scroll rectangle. Main thread only.
#pragma once

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_events.h"

class SnapList;

class EnclosedScroll : public UiEventHandler {
  REFLECTED;

 public:
  Ref<UiScrollRect> parentScrollRect;
  Ref<SnapList> parentSnapList;  // its scroll view is the outer one when none is set

  void Init();
  bool ScrollsParent() const { return scrollParent_; }
  bool IsParentScrollHorizontal() const { return isParentScrollHorizontal_; }
  UiScrollRect* Outer() const;
  UiScrollRect* Current() const { return currentScrollRect_.get(); }
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void Awake() override;

 private:
  Ref<UiScrollRect> currentScrollRect_;
  bool scrollParent_ = false;
  bool isParentScrollHorizontal_ = false;
};
