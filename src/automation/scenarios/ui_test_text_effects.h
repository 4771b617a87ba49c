// Scenarios of the text effects on a test object rather than a game screen: a plain text and
// one with tags typed out, and a picture wrapped into a text inside a transparent colour, in
// the middle of a line and at the start of a second line. They pass when the effects log no
// error; the tagged text's expected and actual state are logged for a reader to compare.
#pragma once

#include "automation/ui_test_with_races.h"
#include "engine/runtime/object.h"

class Typewriter;

class UITestTextEffects : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine CleanUp();
  Routine PlainTypewriter();
  Routine TypewriterWithTags();
  Routine WrapImageInsideText();

 private:
  Ref<SceneObject> root;
  Ref<Typewriter> typewriter;
};
