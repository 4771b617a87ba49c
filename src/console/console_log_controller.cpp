/*
 * Collects log messages from the threads that write them and turns them into text lines on the
 * main thread. The observer only appends to a queue under a mutex; Update drains it, and HandleLog
 * stores the full message in the copy buffer, applies the filter and makes a line object. Pausing
 * drains once and then stops both ends, and resuming empties the queue before either starts again.
 */
#include "console/console_log_controller.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/clipboard.h"

REFLECT(ConsoleLogController, Component, FIELD(pauseLog), FIELD(unPauseLog), FIELD(layout),
        FIELD(textPref), FIELD(filter), FIELD(leftUpPosition), FIELD(leftBottomPosition),
        FIELD(rightUpPosition), FIELD(rightBottomPosition), METHOD(PauseLog), METHOD(UnPauseLog),
        METHOD(ClearLog), METHOD(CopyToClipBoard), METHOD(ApplyFilter), METHOD(LeftUp),
        METHOD(LeftBottom), METHOD(RightUp), METHOD(RightBottom));

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which bytes above 127 are where char is signed, so
  // each byte goes through unsigned char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

constexpr UiColor kErrorColor{0xFF0000FF};    // (1, 0, 0, 1)
constexpr UiColor kWarningColor{0xFFEB04FF};  // (1, 0.92, 0.016, 1)

}  // namespace

ConsoleLogController::ConsoleLogController() = default;
ConsoleLogController::~ConsoleLogController() {
  // The observer captures this object, so it must be gone before the queue and mutex are.
  // OnDestroy sets the id to -1, and then nothing is removed twice.
  if (observer_ >= 0) LogSink::RemoveObserver(observer_);
}

void ConsoleLogController::Awake() {
#if STREVO_DEVELOPMENT
  // The observer runs under the sink's lock on the writing thread: it only queues.
  observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
    // Nothing is kept while paused: a hidden window takes no frames to drain what piles up.
    if (!capturing_.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(queueMutex_);
    queue_.emplace_back(level, std::string(text));
  });
#endif
  filter->submitted += {this, [this](std::string) { ApplyFilter(); }};
  // The sample line itself stays hidden; HandleLog switches each copy on once its text and colour
  // are set.
  textPref->SetActive(false);
}

void ConsoleLogController::OnDestroy() {
  if (observer_ >= 0) LogSink::RemoveObserver(observer_);
  observer_ = -1;
}

void ConsoleLogController::Update() {
  Drain();
}

void ConsoleLogController::Drain() {
  std::deque<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(queueMutex_);
    // The swap keeps the lock short. Lines are built after it is released, so writers do not wait,
    // and a message logged while a line is being built can be queued without locking the same
    // mutex twice.
    lines.swap(queue_);
  }
  for (auto& [level, text] : lines) HandleLog(text, level);
}

void ConsoleLogController::HandleLog(std::string_view message, LogLevel level) {
  if (logPaused_) return;
  buffer_.append(message);
  buffer_.push_back('\n');
  // Trimming a whole block leaves room before the next shift of this long string: 7,500,010
  // characters become 7,485,010.
  if (buffer_.size() > MAX_TOTAL_LOG_LENGTH) buffer_.erase(0, MAX_LOG_LENGTH);
  if (checkFilter_ && Lower(message).find(filterValue_) == std::string::npos) return;
  std::string shown(message);
  // A message of 20,000 characters shows its first 14,999 and the marker; the buffer already has
  // it whole.
  if (shown.size() > MAX_LOG_LENGTH) shown = shown.substr(0, MAX_LOG_LENGTH - 1) + " | LOG CUTTED";
  if (!textPref || !layout) return;
  Ptr<SceneObject> line = Instantiate(*textPref, layout.get());
  UiText* text = line ? line->GetComponentInChildren<UiText>(true) : nullptr;
  if (!text) return;
  text->SetText(std::move(shown));
  if (level == LogLevel::Error) text->SetColor(kErrorColor);
  if (level == LogLevel::Warning) text->SetColor(kWarningColor);
  line->SetActive(true);
  logsList_.emplace_back(line.get());
  if (logsList_.size() > MAX_LOG_NUMBER) {
    if (logsList_.front()) Destroy(logsList_.front().get());
    logsList_.erase(logsList_.begin());
  }
}

void ConsoleLogController::PauseLog() {
  // What arrived before the pause is still shown and kept.
  Drain();
  capturing_ = false;
  // Set only after the drain, because HandleLog drops whatever it is given once this is true.
  logPaused_ = true;
  pauseLog->SetActive(false);
  unPauseLog->SetActive(true);
}

void ConsoleLogController::UnPauseLog() {
  // What arrived while paused is lost.
  {
    std::lock_guard lock(queueMutex_);
    // A writer that read capturing_ just before the pause may have queued a line after the drain;
    // it goes as well.
    queue_.clear();
  }
  logPaused_ = false;
  capturing_ = true;
  pauseLog->SetActive(true);
  unPauseLog->SetActive(false);
}

void ConsoleLogController::ClearLog() {
  for (Ref<SceneObject>& line : logsList_)
    if (line) Destroy(line.get());
  logsList_.clear();
}

void ConsoleLogController::CopyToClipBoard() {
  std::string error;
  if (!platform::SetClipboardText(buffer_, &error))
    Log::Warning("The log was not copied: the clipboard is unavailable (" + error + ")");
}

void ConsoleLogController::ApplyFilter() {
  filterValue_ = Lower(filter ? filter->Text() : std::string());
  checkFilter_ = !filterValue_.empty();
  if (!checkFilter_) return;
  // Runs backwards, since an erase shifts only the entries behind it, which have been checked
  // already. Entries whose object or text is gone are dropped too.
  for (size_t i = logsList_.size(); i-- > 0;) {
    SceneObject* line = logsList_[i].get();
    UiText* text = line ? line->GetComponentInChildren<UiText>(true) : nullptr;
    if (text && Lower(text->Text()).find(filterValue_) != std::string::npos) continue;
    if (line) Destroy(line);
    logsList_.erase(logsList_.begin() + long(i));
  }
}

void ConsoleLogController::LeftUp() {
  ChangePosition(leftUpPosition.x, leftUpPosition.y);
}
void ConsoleLogController::LeftBottom() {
  ChangePosition(leftBottomPosition.x, leftBottomPosition.y);
}
void ConsoleLogController::RightUp() {
  ChangePosition(rightUpPosition.x, rightUpPosition.y);
}
void ConsoleLogController::RightBottom() {
  ChangePosition(rightBottomPosition.x, rightBottomPosition.y);
}

void ConsoleLogController::ChangePosition(float x, float y) {
  if (UiRect* rect = GameObject()->GetComponent<UiRect>()) rect->SetPos({x - 80, y});
}
