// The developer console's log window: the last 25 lines of the game's log in a column, errors
// red and warnings yellow, with a case-blind text filter, pause and resume, clear, copy to the
// clipboard and four corner positions. Every captured line also goes into a copy buffer of at
// most 7,500,000 characters (the oldest 15,000 are dropped when it grows past that); a line
// longer than 15,000 characters is cut for the view only. Lines that arrive while the window is
// paused are lost, also to the buffer; lines the filter hides stay in the buffer, and lines the
// filter removed do not come back when it is cleared. Development builds only.
//
// Log lines may be written from any thread: they are queued and shown on the next frame.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include "engine/runtime/component.h"

#include "engine/runtime/log_sink.h"

class SceneObject;
class UiInputField;
class UiText;

class ConsoleLogController : public Component {
  REFLECTED;

 public:
  static constexpr size_t MAX_LOG_NUMBER = 25;
  static constexpr size_t MAX_LOG_LENGTH = 15000;
  static constexpr size_t MAX_TOTAL_LOG_LENGTH = 7500000;

  ConsoleLogController();
  ~ConsoleLogController() override;

  // Set from the template. Lines are made from `textPref` (a scene object with a UiText) under
  // `layout`.
  Ref<SceneObject> pauseLog, unPauseLog, layout, textPref;
  Ref<UiInputField> filter;
  glm::vec2 leftUpPosition{483.6f, 230}, leftBottomPosition{483.6f, -489},
      rightUpPosition{1433, 230}, rightBottomPosition{1433, -489};

  void PauseLog();
  void UnPauseLog();
  bool LogPaused() const { return logPaused_; }
  void ClearLog();
  void CopyToClipBoard();
  void ApplyFilter();
  void LeftUp();
  void LeftBottom();
  void RightUp();
  void RightBottom();
  void ChangePosition(float x, float y);

  // One log message as the engine hands it over (on the main thread).
  void HandleLog(std::string_view message, LogLevel level);

  const std::vector<Ref<SceneObject>>& Lines() const { return logsList_; }
  const std::string& CopyBuffer() const { return buffer_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Drain();

  bool logPaused_ = false;
  // Whether the log observer queues what it hears; read on the writing thread.
  std::atomic<bool> capturing_{true};
  std::vector<Ref<SceneObject>> logsList_;
  std::string buffer_;
  std::string filterValue_;
  bool checkFilter_ = false;
  int observer_ = -1;
  std::mutex queueMutex_;
  std::deque<std::pair<LogLevel, std::string>> queue_;
};
