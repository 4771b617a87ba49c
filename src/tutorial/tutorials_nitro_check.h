// The shop opens on the nitro tutorial's explanation while the tutorials run the nitro
// upgrade tutorial at that stage.
#pragma once

#include "shop/screens/nitro_tutorial_check.h"

class TutorialsNitroCheck : public NitroTutorialCheck {
  REFLECTED;

 public:
  bool NitroTutorialAtStage(int32_t stage) override;
};
