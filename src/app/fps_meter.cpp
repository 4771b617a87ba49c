/*
 * Counts frames in `Update` and turns them into text in `Read`, which the `Readings` routine runs
 * once a second. The two share `frames_` and `accum_`: one adds to them, the other takes the mean
 * and clears them. The host row stands apart from this cycle and is rewritten when the host tag
 * changes.
 */
#include "app/fps_meter.h"

#include <cmath>

#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"
#include "platform/system_memory.h"
#include "realtime/network_connector.h"

REFLECT(FpsMeter, Component, FIELD(frameTimeLabel), FIELD(hostLabel), FIELD(versionCodeLabel),
        FIELD(memoryLabel), FIELD(pingLabel));

namespace {

// Clamps each channel and packs it with red in the top byte: the yellow of `ColorFor` becomes
// 0xFFEB04FF.
UiColor Pack(const glm::vec4& c) {
  auto b = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  return UiColor{b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a)};
}

}  // namespace

glm::vec4 FpsMeter::ColorFor(float framesPerSecond) {
  if (framesPerSecond >= 30) return {0, 1, 0, 1};
  if (framesPerSecond > 10) return {1, 0, 0, 1};
  return {1, 0.92156863f, 0.015686275f, 1};
}

void FpsMeter::Start() {
  if (SystemTools* tools = systemTools.get())
    versionCodeLabel->SetText(std::to_string(tools->GetVersionCode()));
  ShowHost();
  Options::HostTagChanged() += {this, &FpsMeter::ShowHost};
  pingLabel->SetText("");
  SetColor(ColorFor(0));
  // Set before the first `Update`, which would otherwise count the whole clock value as one
  // frame's time.
  timeStamp_ = Time::unscaledTime();
  StartRoutine(Readings());
}

void FpsMeter::OnDestroy() {
  // Removes the handler `Start` added under this owner.
  Options::HostTagChanged().RemoveOwner(this);
}

void FpsMeter::ShowHost() {
  const std::string tag = Options::HostTag();
  SystemTools* tools = systemTools.get();
  hostLabel->SetText(
      Format("{0} {1}", tag.empty() ? "N/A" : tag, tools ? tools->GetVersionName() : ""));
}

void FpsMeter::Update() {
  const double now = Time::unscaledTime();
  ++frames_;
  accum_ += now - timeStamp_;
  timeStamp_ = now;
}

Routine FpsMeter::Readings() {
  for (;;) {
    Read();
    co_await Seconds{1};
  }
}

void FpsMeter::Read() {
  // The first reading comes before any frame was timed: only the memory and the link then.
  if (timeStamp_ > 0 && frames_ > 0 && accum_ > 0) {
    // 60 frames in 1.0 s give 16.67, shown as 17, and a rate of 60.
    frameTimeLabel->SetText(std::to_string(std::lround(accum_ * 1000 / frames_)));
    fps_ = static_cast<float>(frames_ / accum_);
    SetColor(ColorFor(fps_));
    // Cleared only after a reading was shown, so a skipped one leaves its frames to the next.
    frames_ = 0;
    accum_ = 0;
  }
  memoryLabel->SetText("FREE " + std::to_string(platform::ReservedFreeMemoryBytes() / 1048576));
  NetworkConnector* link = networkConnector.get();
  const bool connected = link && link->Connected();
  // The ping is in seconds: 0.085 shows as "85 ms". Without a connection the row is emptied, so no
  // old value stays.
  pingLabel->SetText(connected ? Format("{0} ms", std::lround(link->Ping() * 1000)) : "");
}

void FpsMeter::SetColor(const glm::vec4& color) {
  const UiColor c = Pack(color);
  for (UiText* row : {frameTimeLabel.get(), hostLabel.get(), versionCodeLabel.get(),
                      memoryLabel.get(), pingLabel.get()})
    if (row) row->SetColor(c);
}
