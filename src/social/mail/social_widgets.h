// The strip of the server's widget mails at the top of the mailbox: wide banners, one in view,
// that turn by themselves every `timeToAutoSwipe` seconds and endlessly (the banner that scrolled
// out at one end moves to the other), with a row of dot pointers under them. A drag stops the
// turning until it ends and then snaps to the nearest banner. Pressing a banner raises
// WidgetSelected with its mail, which the mailbox answers like a mail's link button; pressing a
// pointer makes its banner the current one for the next turn. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_events.h"
#include "wire/wire_fwd.h"

class UIAssetManager;
class UiButton;
class UiPicture;
class UiRect;
class UiScrollRect;
class UiText;

class SocialWidgetView : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiRect> rect;
  Ref<UiPicture> background, icon;
  Ref<UiText> headerLabel, bodyLabel;

  Ptr<wire::InternalMail> Mail;
  Event<SocialWidgetView*> Selected;

  // A click (the template's `on_click`).
  void Select() { Selected.Fire(this); }
};

class WidgetPointer : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiButton> button;
  Ref<UiPicture> pointerImage;
  UiColor defaultColor = UiColor(0xFFFFFF55), selectedColor = UiColor(0xFFFFFFFF);

  int Index = 0;
  Event<WidgetPointer*> Selected;

  void SetSelectableView();
  void SetUnselectableView();
  // A click (the template's `on_click`).
  void Select() { Selected.Fire(this); }
};

// Sits beside the strip's scroll rectangle and takes its drags after it, so that it sees the
// finger: a drag past the last banner (or before the first) carries on with the banner from the
// other end without the finger being lifted.
class WidgetsScroller : public UiEventHandler {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiScrollRect> scrollRect;
  float timeToAutoSwipe = 5;  // seconds

  Event<> Swiped;

  void Init(std::vector<Ref<SocialWidgetView>> views);
  int CurrentWidgetIndex() const { return current_; }
  void SetCurrentWidgetIndex(int index) { current_ = index; }
  void ChangeIndex(int index) { current_ = index; }
  // Two banners or more and no turn under way.
  bool CanSwipe() const;
  // The next banner, as the timer does.
  void SwipeNext();

  void Update() override;
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

 private:
  [[nodiscard]] Routine SnapTo(int index);
  // Moves a banner from one end to the other under the finger and starts the scroll
  // rectangle's drag again from there, so that the content does not jump back.
  void WrapUnderFinger(bool firstToEnd, UiPointer& pointer);
  void MoveFirstToEnd();
  void MoveLastToFront();
  int NearestToView() const;

  std::vector<Ref<SocialWidgetView>> views_;
  int current_ = 0;
  float timer_ = 0, shift_ = 0, lastFingerX_ = 0;
  bool canAutoSwipe_ = true, isAutoSwiping_ = false, isRightSwipe_ = false, dragging_ = false;
  bool restarting_ = false;
};

class SocialWidgets : public Component {
  REFLECTED;

 public:
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<WidgetsScroller> widgetsScroller;
  Ref<UiRect> widgetsView;  // the visible area
  Ref<SceneObject> socialWidgetParent, widgetPointerParent;
  std::string socialWidgetTemplate, widgetPointerTemplate;

  Event<Ptr<wire::InternalMail>> WidgetSelected;

  // Builds a banner and a pointer for each widget mail that is not deleted, in the list's order.
  void Init(const Ptr<List<Ptr<wire::InternalMail>>>& mails);
  const std::vector<Ref<SocialWidgetView>>& Views() const { return views_; }
  const std::vector<Ref<WidgetPointer>>& Pointers() const { return pointers_; }
  WidgetPointer* CurrentPointer() const { return current_.get(); }

 private:
  void Clear();
  void SetCurrentPointer(WidgetPointer* pointer);
  void OnSwiped();
  void OnPointerSelected(WidgetPointer* pointer);
  void OnWidgetSelected(SocialWidgetView* view);

  std::vector<Ref<SocialWidgetView>> views_;
  std::vector<Ref<WidgetPointer>> pointers_;
  Ref<WidgetPointer> current_;
};
