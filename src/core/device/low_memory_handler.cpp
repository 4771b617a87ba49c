#include "core/device/low_memory_handler.h"

#include "core/injector.h"
#include "engine/runtime/log_sink.h"
#include "platform/services/activity.h"
#include "platform/window.h"

REFLECT(LowMemoryHandler, Object);
SERVICE(LowMemoryHandler)
REFLECT(AndroidLowMemoryHandler, LowMemoryHandler);
SERVICE(AndroidLowMemoryHandler)

void LowMemoryHandler::Init() {
  if (platform::Window* window = platform::Window::Current()) {
    window->SetLowMemoryHandler([handler = Ref<LowMemoryHandler>(this)] {
      if (LowMemoryHandler* h = handler.get()) h->HandleLowMemoryWarning();
    });
  }
  initialised_ = true;
}

void LowMemoryHandler::HandleLowMemoryWarning() {
  if (!initialised_) return;
  LogSink::Write(LogLevel::Warning, "Low memory warning called!");
  OnLowMemory();
  LowMemoryWarning.Fire();
}

AndroidLowMemoryHandler::AndroidLowMemoryHandler()
    : qorActivity_(&platform::Installed<platform::Activity>::Get()) {}

void AndroidLowMemoryHandler::OnKillingAppAvailable(bool available) {
  qorActivity_->SetUnloadAllowed(available);
}

void AndroidLowMemoryHandler::OnLowMemory() {
  LowMemoryHandler::OnLowMemory();
  qorActivity_->OnLowMemory();
}
