#pragma once
// The hidden objects of a holiday quest. A `HolidayQuestNode` sits at a hiding place of a
// screen under a node name of the holiday's node table; when the name belongs to the player's
// quest and was neither found nor shown in this run, the node shows a `HolidayQuestButton`
// (the holiday's character or collectible) for a while, shorter the further the quest has
// come, from 10 s for the first node down to 1.5 s for the last. A tap finds it: the button
// shows the count found ("1/2") or, for the last node, the quest done, and hides. Untapped, it
// hides when the time is up. Either way the node is gone until the next run of the game.
//
// Nodes are placed in templates: `{name: Holiday-Racer, use: Holiday/Element-HolidayQuestNode,
// components: {HolidayQuestNode: {NodeTag: crew_racer}}}`. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "wire/wire_fwd.h"

class HolidayManager;
class Planimator;
class SpriteManager;
class UiButton;
class UiPicture;
class UiText;

class HolidayQuestButton : public Component {
  REFLECTED;

 public:
  static constexpr const char* kTemplate = "Holiday/Element-HolidayHiddenButton";

  Inject<HolidayManager> holidayManager{this};
  Inject<SpriteManager> spriteManager{this};
  Ref<UiButton> Button;
  Ref<Planimator> planimator;
  Ref<UiText> foundCount;
  Ref<SceneObject> inProgressRoot, finishedRoot;
  Ref<UiPicture> character;
  // Every picture on and under it shows the holiday's collectible.
  Ref<SceneObject> collectibles;

  // Dresses the button in the current holiday's pictures.
  void Init();
  // "{found}/{total}", then hides and takes its node with it.
  void ShowProgress(int32_t found, int32_t total);
  // The quest is done; the award itself is shown elsewhere.
  void ShowFinished(const Ptr<wire::Price>& award);
  // The button's press, bound in the template: the node the button was made under answers it.
  void OnTapped();

 private:
  void HideAndDestroyNode();
};

class HolidayQuestNode : public Component {
  REFLECTED;

 public:
  static constexpr float maxWaitTime = 10.0f;
  static constexpr float minWaitTime = 1.5f;

  std::string NodeTag;
  std::string show = "show", hide = "hide";  // states of the node's planimator
  Inject<HolidayManager> holidayManager{this};

  // The seconds a node stays when `found` of `total` nodes are found.
  static float VisibleSeconds(int32_t found, int32_t total);
  HolidayQuestButton* Button() const { return button_.get(); }
  bool Clicked() const { return clicked_; }
  [[nodiscard]] Routine WaitDelay(float seconds);
  // A press on the node's quest button.
  void OnTapped();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnShown();
  Planimator* Animator() const;

  Ref<HolidayQuestButton> button_;
  bool clicked_ = false;
  bool waiting_ = false;
};
