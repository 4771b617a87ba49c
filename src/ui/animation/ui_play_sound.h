// Sounds of toolkit widgets: a clip played when the widget under it is clicked, pressed or
// released (the collider's messages), or, for the two kinds below, when a field's text changes
// or the widget is dragged. The collider sends no hover messages, so OnMouseOver and OnMouseOut
// never play.
//
//   components:
//     TkInput: {}
//     UIPlayInputSound: {sound: ui_type, trigger: Custom}
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

enum class UIPlaySoundTrigger : int32_t {
  OnClick = 0,
  OnMouseOver = 1,
  OnMouseOut = 2,
  OnPress = 3,
  OnRelease = 4,
  Custom = 5,
};
REFLECT_ENUM(UIPlaySoundTrigger, OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, Custom);

class UIPlaySound : public Component {
  REFLECTED;

 public:
  // A clip, or a generated sound's name under "Sounds/".
  Ptr<AudioClip> audioClip;
  std::string sound;
  float volume = 1;
  float pitch = 1;
  UIPlaySoundTrigger trigger = UIPlaySoundTrigger::OnClick;

  void Play();
  // The collider's messages.
  void OnClick();
  void OnPress(bool pressed);
};

// Plays on every change of the toolkit input field on its object, with the trigger Custom.
class UIPlayInputSound : public UIPlaySound {
  REFLECTED;

 public:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnChanged(std::string text);
};

// Plays on every drag of its widget, with the trigger Custom.
class UIPlayDraggableSound : public UIPlaySound {
  REFLECTED;

 public:
  void OnDrag(glm::vec2 delta);
};
