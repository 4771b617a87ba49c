/*
 * Pictures rims one after another in a single routine: each model is loaded, instantiated,
 * rendered once the frame has ended, and destroyed before the next is loaded. Start injects first
 * because the routine uses the injected asset manager and renderer.
 */
#include "app/screenshots/rim_thumbnail_maker.h"

#include "car_scene/looks/car_picture_renderer.h"
#include "cars/car_asset_manager.h"
#include "core/data/assets_config.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"

REFLECT(RimThumbnailMaker, Component, FIELD(mainCamera), FIELD(rims));

RimThumbnailMaker::RimThumbnailMaker() = default;
RimThumbnailMaker::~RimThumbnailMaker() = default;

void RimThumbnailMaker::Start() {
  DependencyInjector::InjectObject(*this);
  StartRoutine(Run());
}

Routine RimThumbnailMaker::Run() {
  co_await NextFrame{};
  // A copy, so the loop's references hold across the waits even if `rims` changes meanwhile.
  const std::vector<std::string> names = rims.empty() ? AssetsConfig::RIMS_WHITELIST : rims;
  for (const std::string& name : names) {
    Ptr<Template> model = assetManager->LoadRimPrefab(name);
    if (!model) {
      // A developer tool: the log says why it stopped, and no player-facing alert comes up.
      Log::Warning("there is no rim model Rims/" + name + "; the run ends here");
      // Set on this early exit too, so code polling Finished() does not wait forever.
      finished_ = true;
      co_return;
    }
    Ptr<SceneObject> rim = model->Instantiate();
    co_await EndOfFrame{};
    Log::Info(name);
    Camera* camera = mainCamera.get();
    // Without a camera, or when rendering fails, the name is missing from written_ and the run
    // goes on.
    if (camera &&
        carSnapshotRenderer->RenderAndSavePNG(THUMBNAILS_PATH, name, *camera, 128, 128, true, 16))
      written_.push_back(CarPictureRenderer::ThumbnailFilePath(THUMBNAILS_PATH, name, true));
    co_await EndOfFrame{};
    Destroy(rim.get());
  }
  finished_ = true;
}
