// What the system says about the machine the game runs on.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
// The kernel's name and release, such as "Linux 6.1.0"; empty when the system does not tell.
std::string OperatingSystem();
// The machine's hardware name, such as "x86_64"; empty when the system does not tell.
std::string DeviceModel();
// The processor's model name; the hardware name when the system names no model.
std::string ProcessorType();
// Logical processors; 0 when unknown.
int32_t ProcessorCount();
// The display adapter's PCI device and vendor numbers (as the first graphics card the kernel
// lists reports them); 0 each when there is none or the system does not tell.
struct GraphicsDeviceIds {
  int32_t device = 0;
  int32_t vendor = 0;
};
GraphicsDeviceIds GraphicsDevice();
// The battery's charge as a fraction 0..1; -1 when there is none or the system does not tell.
float BatteryLevel();
}  // namespace platform
