/*
 * Turns camera paths from data into components and renders each camera to its own PNG. Awake
 * resolves the paths, and ShootAllCameras resolves again before it renders, so the key, the
 * reflected Smile and subclasses all go through the same steps. One shoot shares one time stamp.
 */
#include "app/screenshots/screenshot_maker.h"

#include <cstdio>
#include <ctime>

#include "car_scene/looks/car_picture_renderer.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/runtime/data_map.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/ui_manager.h"

REFLECT(ScreenshotMaker, Component, FIELD(shotName), FIELD(cameras), FIELD(activateFlares),
        FIELD(disablePostEffects), METHOD(Smile));

bool ScreenshotMaker::CameraDesc::ParseData(const DataNode& node, CameraDesc& out,
                                            ParseContext& ctx) {
  return ParseMap(node, "a camera to shoot with: {camera, width, height}", ctx,
                  {{"camera", out.camera}, {"width", out.width}, {"height", out.height}});
}

ScreenshotMaker::ScreenshotMaker() = default;
ScreenshotMaker::~ScreenshotMaker() = default;

void ScreenshotMaker::Awake() {
  DependencyInjector::InjectObject(*this);
  ResolveCameras();
}

void ScreenshotMaker::Update() {
#if STREVO_DEVELOPMENT
  Input* input = Input::Current();
  if (input && input->GetKeyDown(Key::F10)) Smile();
#endif
}

// Can be called repeatedly: entries that already hold a camera are skipped, and a path that failed
// is tried and warned about again. An empty path is passed over silently, so the default entry
// shoots nothing until it gets a path or a camera.
void ScreenshotMaker::ResolveCameras() {
  SceneObject* self = GameObject();
  for (CameraDesc& desc : cameras) {
    if (desc.resolved.get() || desc.camera.empty() || !self) continue;
    SceneObject* found = self->Find(desc.camera);
    desc.resolved = found ? found->GetComponent<Camera>() : nullptr;
    if (!desc.resolved.get()) Log::Warning("no camera at " + desc.camera);
  }
}

void ScreenshotMaker::Smile() {
  ShootAllCameras(shotName, shotName);
}

// The hour has no leading zero, which is why the clock part is formatted apart from the date: 9 h
// 7 min 3 s gives "9.07.03". Milliseconds are cut, not rounded, so 1999 counts as second 1.
std::string ScreenshotMaker::LocalTimeText(int64_t unixMs) {
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d_", &local);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d.%02d.%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return std::string(date) + clock;
}

std::string ScreenshotMaker::ShotFileName(const std::string& time, const std::string& name,
                                          const std::string& cameraName) {
  return time + "_" + name + "_" + cameraName;
}

std::vector<std::string> ScreenshotMaker::ShootAllCameras(const std::string& folder,
                                                          const std::string& fileName) {
  // Repeats what Awake does, so cameras that have appeared since then are found as well.
  DependencyInjector::InjectObject(*this);
  ResolveCameras();
  Runtime* runtime = Runtime::Current();
  // Read once before the loop, so a slow render cannot give the pictures of one shoot different
  // stamps.
  const std::string time = LocalTimeText(runtime ? runtime->NowUnixMs() : 0);
  const std::string target = std::string(PATH) + folder;
  std::vector<std::string> written;
  for (const CameraDesc& desc : cameras) {
    Camera* camera = desc.resolved.get();
    // Our flares are drawn by whichever camera sees them, so there is nothing to move; a
    // scene that should show flares and has none is set up wrongly.
    if (activateFlares && LensFlare::Enabled().empty()) {
      Log::Warning("the scene has no lens flares to shoot with; the shoot ends here");
      return written;
    }
    if (!camera || !camera->GameObject()) continue;
    // Within a shoot only the camera object's name tells files apart, so these names must differ.
    const std::string name = ShotFileName(time, fileName, camera->GameObject()->Name());
    if (screenshotRenderer->RenderAndSavePNG(target, name, *camera, desc.width, desc.height,
                                             disablePostEffects, 24))
      written.push_back(CarPictureRenderer::ThumbnailFilePath(target, name, true));
  }
  // Also reached when no camera gave a picture; the returned list tells what was written.
  Log::Info("Screenshot saved to " + target);
  return written;
}
