// The headless screen size is one value for the whole process: a test that changes it puts the
// size back when it ends, so that later tests meet the size they were written for.
#pragma once

#include "platform/window.h"

namespace testing_support {

class HeadlessScreenSize {
 public:
  HeadlessScreenSize(int width, int height)
      : width_(platform::Screen::Width()), height_(platform::Screen::Height()) {
    platform::Screen::SetHeadlessSize(width, height);
  }
  ~HeadlessScreenSize() { platform::Screen::SetHeadlessSize(width_, height_); }
  HeadlessScreenSize(const HeadlessScreenSize&) = delete;
  HeadlessScreenSize& operator=(const HeadlessScreenSize&) = delete;

 private:
  int width_, height_;
};

}  // namespace testing_support
