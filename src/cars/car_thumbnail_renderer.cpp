/*
 * Works out the file name of a dealer car's thumbnail and has CarPictureRenderer draw and save it
 * if it does not exist yet. Render waits for the frames to pass, then goes through GetFileName and
 * the two RenderThumbnail overloads, either of which may stop without drawing.
 */
#include "cars/car_thumbnail_renderer.h"

#include "car_scene/looks/car_picture_renderer.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "engine/render/camera.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"

// The pointers are taken by value, so the coroutine itself keeps the car, build and camera alive
// across its waits. onDone fires even when nothing was rendered.
Routine CarThumbnailRenderer::Render(Ptr<Cars::Car> car, Ptr<wire::CarCustomBuild> build,
                                     Ptr<Camera> camera, Callback<> onDone) {
  co_await EndOfFrame{};
  co_await NextFrame{};
  co_await EndOfFrame{};
  RenderThumbnail(car, build, camera.get());
  onDone.Fire();
}

std::string CarThumbnailRenderer::GetFileName(const Cars::Car& car,
                                              const Ptr<wire::CarCustomBuild>& build) {
  // The atelier name wins even when a build is given too.
  if (car.TuningAtelier()) return CarAssetManager::AdditionalAssetName(car);
  if (build) return build->Id();
  return {};
}

void CarThumbnailRenderer::RenderThumbnail(const Ptr<Cars::Car>& car,
                                           const Ptr<wire::CarCustomBuild>& build, Camera* camera) {
  if (!car || !camera) return;
  std::string fileName = GetFileName(*car, build);
  if (fileName.empty()) return;
  Ptr<wire::CarDetails> details = build ? build->CarDetails() : nullptr;
  // A build without details of its own is framed by the size of the catalogue car.
  if (!details) details = car->Thrift()->Details();
  RenderThumbnail(*car, details, *camera, fileName);
}

void CarThumbnailRenderer::RenderThumbnail(const Cars::Car& car,
                                           const Ptr<wire::CarDetails>& details, Camera& camera,
                                           const std::string& fileName) {
  if (DependencyInjector::Resolve<CarAssetManager>()->IsCarThumbnailsExists(fileName)) return;
  const float length = details ? static_cast<float>(details->Length()) : 4200.0f;
  const float height = details ? static_cast<float>(details->Height()) : 1200.0f;
  DependencyInjector::Resolve<CarPictureRenderer>()->RenderAndSaveThumbnail(fileName, length,
                                                                            height, camera);
}
