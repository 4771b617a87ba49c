// Running tasks without waiting for them, scene loads as tasks, callbacks whose failures are
// logged rather than passed on, and durations that designers write as short texts.
//
// A task that a cancellation token must abandon is given the token (`Task::SetToken`): the
// first of result, failure and cancellation wins, which is all a completion source with a
// cancellation registration does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "core/log.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/task.h"

namespace TaskExtensions {

namespace detail {
template <class T>
void Report(Task<T>& task) {
  if (task.GetState() != Task<T>::State::Faulted) return;
  try {
    task.Result();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}
template <class T>
Routine Watch(Ptr<Task<T>> task) {
  co_await WaitUntil{[task] { return task->IsDone(); }};
  Report(*task);
}
}  // namespace detail

// Returns at once. A failure is logged as an exception once the task ends (checked every frame
// of the current runtime); success and cancellation say nothing.
template <class T>
void Forget(Ptr<Task<T>> task) {
  if (!task) return;
  if (task->IsDone()) {
    detail::Report(*task);
    return;
  }
  if (Runtime* runtime = Runtime::Current())
    runtime->Routines().Start(detail::Watch(task), nullptr);
}

// Completes when the load is done (the done test first), cancelled when `token` fires first.
Ptr<Task<bool>> ToTask(Ptr<SceneLoad> load, CancellationToken token = {});

}  // namespace TaskExtensions

namespace DelegateExtensions {

// Calls the callback's handlers; the first that throws is logged and stops the rest.
template <class T>
void SafeInvoke(const Callback<T>& callback, T argument) {
  if (!callback) return;
  try {
    callback.Fire(std::move(argument));
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

}  // namespace DelegateExtensions

namespace VectorExtensions {
inline bool HasZeros(glm::vec2 v) {
  return v.x == 0.0f || v.y == 0.0f;
}
}  // namespace VectorExtensions

// A duration written as "30s", "1.5h", "2d", "10m" or "[-][d.]hh:mm[:ss[.fffffff]]" (or whole
// days); kept as text and parsed once loaded.
struct SerializableTimeSpan {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

  // Blank or empty text is zero; unit forms round to whole milliseconds, halves away from
  // zero. std::invalid_argument for any other text, std::overflow_error when too large.
  static Ticks Parse(const std::string& text);

  std::string _timeSpanText;
  Ticks _timeSpan{0};
  void OnAfterDeserialize() { _timeSpan = Parse(_timeSpanText); }
};

// A token cancelled when this component is destroyed; asking for it afterwards throws
// std::logic_error ("disposed").
class OnDestroyCancellationToken : public Component {
  REFLECTED;

 public:
  CancellationToken Token() const;
  void OnDestroy() override;

 private:
  CancellationSource source_;
  bool disposed_ = false;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Core utilities (`src/core/`).
//
// - Readiness and single instances: `InitializableBase<Base>` (`a_initializable.h`) gives any
//   object class a flag and handlers run when it next becomes true; dependency waits are routines
//   that a `CancellationToken` ends. `ASingleton<T>` / `AMonoSingleton<T>` (`singleton.h`) exist
//   once (a component on its own persistent object, never made while `ApplicationUtils` says the
//   application is quitting; `ApplicationUtils::Attach` hooks the runtime's quit at start).
// - `task_extensions.h`: `Forget` logs a failed task once, `ToTask` turns a scene load into a task,
//   `SafeInvoke`, `SerializableTimeSpan` ("30s", "1.5h", "00:05:00"). `list_parser.h` reads lists
//   of texts, flags and numbers from configuration texts (JSON arrays or separated).
// - `collection_extensions.h` holds only what the standard library lacks (hex text, bit packing
//   with the first bit highest, null-tolerant lookups on the shared containers, list text for logs,
//   a freshly seeded shuffle); searches and sub-ranges use `std::ranges` and `std::span`.
// - `binary_container.h`: the length-prefixed container of records, lists, optional values and
//   blobs over a little-endian writer and reader; every count and length is checked against the
//   bytes left (`wire::ProtocolError`). Records as bytes are `wire/serialization.h`.
// - Rules over records: `thrift_record_extensions.h` (drift events, improvers, wild cards, offers,
//   the upgrade category's content), `game_domain_extensions.h` (car-part names, crew rest,
//   blueprint and brand icons, ateliers), `car_class_level_extensions.h` (the class ladder and
//   badge names), `locks.h` (`Profile::Locks()` follows the record's unlocked-content bits).
// - Scenes: `object_extensions.h` (component cache, searches, transforms), `scene_extensions.h`
//   (the active scene's name, the settled-frame wait that always releases its input lock, canvas
//   bounds and visibility of UI rectangles), `force_rebuild_layout.h`, `scene_placement.h`
//   (reflection probes spread along a track's stretches, spline and tool markers).
// - `assets_config.h`: the cars, tracks, rims and stock-paint swatches this client has; a catalogue
//   car outside it is inactive and `UIManager::LoadRace` loads the lobby for a track outside it.
// - Platform ends of services: `NotificationManager` (`notification_manager.h`; the creation table
//   makes `AndroidNotificationManager` over `platform::DeviceNotifications`), and
//   `AchievementsManager` (`achievements_manager.h`; `GoogleAchievements` over
//   `platform::GameServices`: cache, sync of missing or lower progress, activation before the
//   automatic login) with the unavailable `GameCenterManager`.
// - `app/dev_pickers.h`: what the development server and override pickers decide; they are not
//   offered (`DevServerPicker::ShouldShow`); `Show` draws each over everything on the UI's canvas
//   (`app/dev_picker_views.h`, templates `ui/dev/`) until it confirms or continues. The welcome and
//   sign-in screens' `ServerSelectionElement` (`firstrun/server_selection_element.h`, development
//   builds only) switches the environment of `ServerUtils::Tags()`, offline mode or the stored
//   custom address from a dropdown.
