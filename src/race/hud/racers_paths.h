#pragma once

// The anchors of the two racers on the HUD's progress strip: each racer's path and the object
// its emoji is shown under. Set from the HUD template.

#include "engine/runtime/component.h"

class RacersPaths : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> playerPath, playerEmojiParent, opponentPath, opponentEmojiParent;

  SceneObject* PlayerEmojiParent() const { return playerEmojiParent.get(); }
  SceneObject* OpponentEmojiParent() const { return opponentEmojiParent.get(); }
};
