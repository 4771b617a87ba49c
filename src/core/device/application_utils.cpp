/*
 * Ties the runtime's quitting event to a cancellation source through one process-wide state.
 * Attach resets that state and subscribes; the event, or a direct NotifyQuitting, cancels the
 * source and unsubscribes, after which QuitCancellationToken throws until the next Attach.
 */
#include "core/device/application_utils.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/runtime/delegate.h"
#include "engine/runtime/runtime.h"

namespace ApplicationUtils {
namespace {

struct State : Object {
  bool quitting = false;
  bool disposed = false;
  std::optional<CancellationSource> source;
  Ref<Runtime> runtime;
  void OnQuitting() { NotifyQuitting(); }
};

State& Current() {
  static Ptr<State> state = New<State>();
  return *state;
}

}  // namespace

void Attach(Runtime& runtime) {
  State& s = Current();
  // Unsubscribing first keeps a single subscription when the same runtime is attached twice.
  if (Runtime* old = s.runtime.get()) old->quitting -= {&s, &State::OnQuitting};
  s.quitting = false;
  s.disposed = false;
  s.source.emplace();
  s.runtime = &runtime;
  runtime.quitting += {&s, &State::OnQuitting};
}

bool IsQuitting() {
  return Current().quitting;
}

CancellationToken QuitCancellationToken() {
  State& s = Current();
  if (s.disposed) throw std::logic_error("the quit cancellation source is disposed");
  if (!s.source) s.source.emplace();
  return s.source->GetToken();
}

void NotifyQuitting() {
  State& s = Current();
  if (s.quitting) return;
  // Set before Cancel, so code run by the cancelling already sees IsQuitting as true and a nested
  // call returns at once.
  s.quitting = true;
  if (!s.source) s.source.emplace();
  s.source->Cancel();
  s.disposed = true;
  if (Runtime* runtime = s.runtime.get()) runtime->quitting -= {&s, &State::OnQuitting};
  s.runtime = nullptr;
}

}  // namespace ApplicationUtils
