/*
 * Turns picture requests into textures that are filled in later, at most one per update. Enqueue
 * hands out a texture showing the placeholder and files the request in waiting_ by file name, with
 * the same name in order_. The update event calls DrawNext, which takes the oldest name, has the
 * car drawn and copies the pixels into that texture. PostConstruct attaches the update handler and
 * Dispose detaches it.
 */
#include "cars/car_thumbnail_queue.h"

#include <vector>

#include "car_scene/looks/car_picture_renderer.h"
#include "core/application_event_dispatcher.h"
#include "engine/ui/ui_picture.h"

REFLECT(CarThumbnailQueue, Object);
SERVICE(CarThumbnailQueue)

namespace {
// The source's pixels at another size, each target pixel taking the nearest source pixel.
std::vector<Color32> Resampled(const Texture2D& source, int width, int height) {
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const std::vector<Color32> from = source.GetPixels32();
  const int sw = source.Width(), sh = source.Height();
  // A source whose pixel count does not match its size gives zeroed pixels, since the lookup below
  // would read past the array.
  if (sw <= 0 || sh <= 0 || from.size() != static_cast<size_t>(sw) * static_cast<size_t>(sh))
    return pixels;
  for (int y = 0; y < height; ++y) {
    // Integer division rounds down, so the index stays inside the source: 256 rows into 100 put
    // target row 99 at 99 * 256 / 100 = 253.
    const int sy = y * sh / height;
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y) * width + x] =
          from[static_cast<size_t>(sy) * sw + x * sw / width];
    }
  }
  return pixels;
}
}  // namespace

CarThumbnailQueue::CarThumbnailQueue() = default;
CarThumbnailQueue::~CarThumbnailQueue() = default;

void CarThumbnailQueue::PostConstruct() {
  eventDispatcher->OnUpdate += {this, &CarThumbnailQueue::OnUpdate};
}

void CarThumbnailQueue::Dispose() {
  eventDispatcher->OnUpdate -= {this, &CarThumbnailQueue::OnUpdate};
}

void CarThumbnailQueue::OnUpdate(float) {
  DrawNext();
}

Ptr<Texture2D> CarThumbnailQueue::Enqueue(const std::string& fileName, const std::string& name,
                                          const Ptr<Cars::Car>& car,
                                          const Ptr<PlayerCar>& playerCar,
                                          const Texture2D& placeholder, int width, int height) {
  // A repeated request gets the first one's texture; its own size and placeholder are not used.
  if (auto found = waiting_.find(fileName); found != waiting_.end()) return found->second.target;
  auto target = New<Texture2D>(width, height, TextureFormat::RGBA8, false);
  target->SetPixels32(Resampled(placeholder, width, height));
  target->Apply(false, false);
  target->name = name;
  waiting_.emplace(fileName, Request{fileName, car, playerCar, target});
  order_.push_back(fileName);
  return target;
}

bool CarThumbnailQueue::DrawNext() {
  if (order_.empty()) return false;
  const std::string fileName = order_.front();
  order_.pop_front();
  auto found = waiting_.find(fileName);
  if (found == waiting_.end()) return true;
  // A copy, because the erase destroys the entry while the request is still needed for drawing.
  const Request request = found->second;
  waiting_.erase(found);
  Ptr<Texture2D> drawn = Draw(request);
  // True although nothing was drawn: the request has been used up and is not tried again.
  if (!drawn) return true;
  Texture2D& target = *request.target;
  target.SetPixels32(drawn->Width() == target.Width() && drawn->Height() == target.Height()
                         ? drawn->GetPixels32()
                         : Resampled(*drawn, target.Width(), target.Height()));
  target.Apply(false, false);
  UiPicture::RefreshRuntimePictures(target);
  return true;
}

Ptr<Texture2D> CarThumbnailQueue::Draw(const Request& request) {
  auto pictures = DependencyInjector::Resolve<CarPictureRenderer>();
  if (request.playerCar)
    return pictures->RenderPlayerCarThumbnail(request.playerCar, request.fileName);
  return pictures->RenderModelThumbnail(request.car, request.fileName);
}
