// Pages under one root shown one at a time: a change slides the current page out and the
// next one in with two position tweens, set up from a template tween whose `from` is where
// a page enters and whose `to` is the centre. Children whose name holds "-pages-swap-skip"
// are not pages. Main thread only.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class AutoPosition;
class UiRect;

enum class OutOfScreenCoord : int32_t { SameAsIn = 0, OtherSideOfIn = 1 };
REFLECT_ENUM(OutOfScreenCoord, SameAsIn, OtherSideOfIn);

class FlipPage : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> pagesRoot;
  Ref<AutoPosition> animTemplate;
  OutOfScreenCoord outCoordType = OutOfScreenCoord::SameAsIn;
  bool InitFromCode = false;
  int CurrentPage = 0;
  bool Animating = false;
  std::vector<Ref<UiRect>> Pages;

  int Count() const { return int(Pages.size()); }
  // Builds the pages once, showing `startPage`.
  void Init(int startPage);
  void GoToPage(int index, Callback<> onFinish = {});
  void NextPage(Callback<> onFinish = {}) { GoToPage(CurrentPage + 1, std::move(onFinish)); }
  void PrevPage(Callback<> onFinish = {}) { GoToPage(CurrentPage - 1, std::move(onFinish)); }
  void GoToPageImmediate(int index);
  bool Initialized() const { return initialized_; }
  glm::vec2 Center() const { return center_; }
  glm::vec2 OutSide() const { return outSide_; }

  void Awake() override;

 private:
  void OneFinished(int offset, int oldPage, Callback<> onFinish);
  bool initialized_ = false;
  int finishCount_ = 0;
  int incoming_ = -1;  // the page sliding in while animating
  glm::vec2 center_{0}, inSide_{0}, outSide_{0};
  Ref<AutoPosition> moveInScreen_, moveOutOfScreen_;
};
