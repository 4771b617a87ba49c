#pragma once
// One offscreen GL ES context for every renderer test in the process.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/gpu.h"
#include "platform/window_offscreen.h"

namespace render_testing {

inline platform::OffscreenContext* SharedContext(std::string* error) {
  static std::string failure;
  static std::unique_ptr<platform::OffscreenContext> context =
      platform::OffscreenContext::Open(&failure);
  *error = failure;
  return context.get();
}

// Makes the shared context current and starts the device on it with a fresh cache.
class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    platform::OffscreenContext* context = SharedContext(&error);
    ASSERT_NE(context, nullptr) << error;
    context->MakeCurrent();
    Gpu::Device().Start(true);
  }
  void TearDown() override { Gpu::Device().Start(false); }
};

}  // namespace render_testing
