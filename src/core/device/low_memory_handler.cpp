/*
 * Relays the runtime's low-memory event: Init subscribes, and each warning is logged, handed to
 * the virtual OnLowMemory and then fired as LowMemoryWarning. The Android class forwards warnings
 * and the unload switch to the activity.
 */
#include "core/device/low_memory_handler.h"

#include "core/injector.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "platform/services/activity.h"

REFLECT(LowMemoryHandler, Object);
SERVICE(LowMemoryHandler)
REFLECT(AndroidLowMemoryHandler, LowMemoryHandler);
SERVICE(AndroidLowMemoryHandler)

void LowMemoryHandler::Init() {
  // The flag keeps a repeated Init from subscribing twice, which would handle each warning twice.
  if (Runtime* runtime = Runtime::Current(); runtime && !initialised_) {
    runtime->low_memory += {this, &LowMemoryHandler::HandleLowMemoryWarning};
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
