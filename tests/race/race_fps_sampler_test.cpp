// The frame-rate figures of a race from a table of frame times.
#include "race/race_fps_sampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

TEST(RaceFpsSampler, FiguresFromFrameTimes) {
  Runtime runtime;
  Ptr<SceneObject> object = SceneObject::Create("Race");
  Ptr<RaceFpsSampler> sampler = object->AddComponent<RaceFpsSampler>();
  struct Case {
    std::vector<float> frames;
    float fps, maxMs, slowPct;
  };
  std::vector<float> mixed(99, 0.01f);
  mixed.push_back(0.05f);
  const Case cases[] = {
      {std::vector<float>(60, 1.0f / 60.0f), 60.0f, 16.667f, 0.0f},
      {mixed, 100.0f / 1.04f, 50.0f, 1.0f},
      {{0.033f, 0.033f}, 1.0f / 0.033f, 33.0f, 0.0f},  // exactly 33 ms is not slow
      {{}, 0.0f, 0.0f, 0.0f},
      {{0.0f, 0.02f}, 50.0f, 20.0f, 0.0f},  // a frame of no length is not counted
  };
  for (const Case& c : cases) {
    sampler->StartSampling();
    for (float f : c.frames) sampler->Sample(f);
    EXPECT_NEAR(sampler->GetAverageFps(), c.fps, 0.05f) << c.frames.size();
    EXPECT_NEAR(sampler->GetMaxFrameMs(), c.maxMs, 0.01f) << c.frames.size();
    EXPECT_NEAR(sampler->GetSlowFramePct(), c.slowPct, 0.001f) << c.frames.size();
  }
  sampler->StopSampling();
  sampler->Sample(1.0f);
  EXPECT_NEAR(sampler->GetMaxFrameMs(), 20.0f, 0.01f);
}

}  // namespace
