#pragma once

// The frames a tutorial stage draws round the controls it points at. A Highlighter darkens
// the screen round its hole (the first frame only, so two frames do not cover each other) and
// pulses its border outwards and back; Highlighters keeps as many as a stage needs, made from
// one template and reused by the later stages.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class UiRect;
class TutorialElement;

class Highlighter : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiRect> mask, frameRoot, frame;
  Ref<SceneObject> dim;  // the darkening round the hole
  glm::vec2 expandFramePadding{24, 24};
  float extensionTime = 0.45f, constrictionTime = 0.45f, delayBeforeAnimation = 0.6f;

  void Enable(bool withDim);
  void Disable();
  // Mask and frame over the element's rectangle, grown by its mask offset.
  void SetUpHighlighter(TutorialElement& element);
  void SetFrameSize(glm::vec2 sizeOffset);
  bool Animating() const { return animating_; }

 private:
  [[nodiscard]] Routine AnimateRoutine();
  bool animating_ = false;
};

class Highlighters : public Component {
  REFLECTED;

 public:
  std::string highlighterPrefab = "ui/tutorial/highlighter";
  Ref<UiRect> highlighterParent;

  // Makes frames until there are `count`; none is removed.
  void CreateHighlighters(size_t count);
  void ShowHighlighters(size_t count);
  void HideHighlighters();
  void UpdatePositions(const std::vector<Ref<TutorialElement>>& elements);
  void Clear();
  const std::vector<Ref<Highlighter>>& Items() const { return highlighters_; }

 private:
  std::vector<Ref<Highlighter>> highlighters_;
};
