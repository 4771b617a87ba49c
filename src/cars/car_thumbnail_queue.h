#pragma once

// Car pictures drawn from a car's model, one a frame. Drawing a car takes the renderer
// hundreds of milliseconds on a slow device (building the car, compiling its shaders, reading
// the picture back), so a screen that asks for the pictures of a dozen cars would stop for
// seconds. A request instead hands back at once the texture that will hold the picture,
// showing the unknown-car picture until then; the oldest waiting request is drawn at each
// frame's update, its pixels go into that texture, and every canvas picture made from the
// texture shows the car from then on.
//
//   Ptr<Texture2D> picture = queue->Request(fileName, car, nullptr, placeholder);
//   CarAssetManager::ShowThumbnail(tilePicture, picture);   // the placeholder, then the car
//
// A request for a name already waiting gives the same texture. The queue keeps what it hands
// out only until it is drawn; a request whose car cannot be drawn keeps the placeholder.
// Main thread only.

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "core/injector.h"
#include "engine/render/texture.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"

class ApplicationEventDispatcher;

class CarThumbnailQueue : public Object {
  REFLECTED;

 public:
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // What a waiting picture is drawn from: a catalogue car in its default look, or a player's
  // car in its own (when `playerCar` is set).
  struct Request {
    std::string fileName;
    Ptr<Cars::Car> car;
    Ptr<PlayerCar> playerCar;
    Ptr<Texture2D> target;
  };

  CarThumbnailQueue();
  ~CarThumbnailQueue() override;

  void PostConstruct();
  void Dispose();

  // The texture that will hold the picture cached under `fileName`, `width` x `height`,
  // showing `placeholder` (scaled to that size) until it is drawn. The texture is named
  // `name`, as the cached copy is, so that screens showing either show one picture.
  Ptr<Texture2D> Enqueue(const std::string& fileName, const std::string& name,
                         const Ptr<Cars::Car>& car, const Ptr<PlayerCar>& playerCar,
                         const Texture2D& placeholder, int width, int height);
  // Draws the oldest waiting picture into its texture; false when nothing waits.
  bool DrawNext();
  size_t Waiting() const { return order_.size(); }

 protected:
  // Draws the picture of a request and keeps it in the cache; null when it cannot be drawn.
  virtual Ptr<Texture2D> Draw(const Request& request);

 private:
  void OnUpdate(float deltaTime);

  std::deque<std::string> order_;
  std::map<std::string, Request, std::less<>> waiting_;
};
