#pragma once

// The developer's meter of builds configured with STREVO_FPS_METER, in the top left corner of
// the UI over everything: the mean frame time of the last second in milliseconds, coloured by
// the frame rate (green from 30 frames a second, red below, yellow at 10 or fewer), the server
// environment and the version, the version code, the memory the allocator holds unused, and
// the real-time link's ping while it is connected. Frames are timed on the real clock, so a
// paused or slowed game still reads true; the reading is taken once a second of game time. It
// takes no presses, so it never stands in the way of the controls below it.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"

class NetworkConnector;
class SystemTools;
class UiText;

class FpsMeter : public Component {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  Inject<NetworkConnector> networkConnector{this};

  // Set from the template: the five rows, top to bottom.
  Ref<UiText> frameTimeLabel, hostLabel, versionCodeLabel, memoryLabel, pingLabel;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The rows' colour for a frame rate.
  static glm::vec4 ColorFor(float framesPerSecond);
  // Frames a second of the last reading; 0 before the first.
  float FramesPerSecond() const { return fps_; }

 private:
  [[nodiscard]] Routine Readings();
  void Read();
  void ShowHost();
  void SetColor(const glm::vec4& color);

  int frames_ = 0;
  double accum_ = 0;
  double timeStamp_ = 0;
  float fps_ = 0;
};
