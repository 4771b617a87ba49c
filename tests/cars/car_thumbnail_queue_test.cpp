#include "cars/car_thumbnail_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/car_asset_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_picture.h"

namespace {

Ptr<Texture2D> Flat(int width, int height, Color32 color) {
  auto t = New<Texture2D>(width, height);
  t->SetPixels32(std::vector<Color32>(static_cast<size_t>(width) * height, color));
  t->Apply(false, false);
  return t;
}

// Draws each car as a flat picture of the colour its name asks for ("blue" is blue, any
// other name is red, "broken" cannot be drawn), and counts what it drew.
class FlatQueue : public CarThumbnailQueue {
 public:
  std::vector<std::string> drawn;

 protected:
  Ptr<Texture2D> Draw(const Request& request) override {
    drawn.push_back(request.fileName);
    if (request.fileName == "broken") return nullptr;
    return Flat(480, 240,
                request.fileName == "blue" ? Color32{0, 0, 255, 255} : Color32{255, 0, 0, 255});
  }
};

class CarThumbnailQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue = New<FlatQueue>();
    DependencyInjector::ReplaceComponent<CarThumbnailQueue>(queue);
  }
  void TearDown() override { DependencyInjector::ClearCache(); }

  Ptr<Texture2D> Ask(const std::string& name) {
    return queue->Enqueue(name, "cache/" + name, nullptr, nullptr, *placeholder, 480, 240);
  }

  Ptr<FlatQueue> queue;
  Ptr<Texture2D> placeholder = Flat(60, 30, Color32{0, 255, 0, 255});  // the unknown car, green
};

uint8_t R(uint32_t p) {
  return p >> 24;
}
uint8_t G(uint32_t p) {
  return (p >> 16) & 0xFF;
}
uint8_t B(uint32_t p) {
  return (p >> 8) & 0xFF;
}

// A list asks for three cars' pictures: each tile shows the unknown car at once, nothing is
// drawn while the list is built, and one car is drawn a frame, each tile showing its car.
TEST_F(CarThumbnailQueueTest, TilesShowTheUnknownCarUntilTheirCarIsDrawnOneAFrame) {
  ui::testing::UiFixture ui({1920, 1080});
  std::vector<Ptr<SceneObject>> tiles;
  std::vector<UiPicture*> pictures;
  for (int i = 0; i < 3; ++i) {
    tiles.push_back(ui.Element("Tile" + std::to_string(i), nullptr, Anchor::top_left,
                               {i * 300.0f, 0}, {200, 100}));
    pictures.push_back(tiles.back()->AddComponent<UiPicture>().get());
  }
  const std::string names[] = {"red", "blue", "broken"};
  for (int i = 0; i < 3; ++i) CarAssetManager::ShowThumbnail(pictures[i], Ask(names[i]));
  // A second ask while it waits is the same picture, not a second drawing.
  EXPECT_EQ(Ask("red").get(), Ask("red").get());
  EXPECT_EQ(Ask("red")->name, "cache/red");
  EXPECT_TRUE(queue->drawn.empty());
  EXPECT_EQ(queue->Waiting(), 3u);

  ui::Image img = ui.Render(0x000000FF);
  for (int x : {100, 400, 700}) EXPECT_GT(G(img.At(x, 50)), 200) << x;

  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->OnUpdate.Fire(1 / 60.0f);
  EXPECT_EQ(queue->drawn, std::vector<std::string>{"red"});
  img = ui.Render(0x000000FF);
  EXPECT_GT(R(img.At(100, 50)), 200);
  EXPECT_LT(G(img.At(100, 50)), 30);
  EXPECT_GT(G(img.At(400, 50)), 200);  // still waiting

  dispatcher->OnUpdate.Fire(1 / 60.0f);
  dispatcher->OnUpdate.Fire(1 / 60.0f);
  dispatcher->OnUpdate.Fire(1 / 60.0f);  // nothing left: draws nothing
  EXPECT_EQ(queue->drawn, (std::vector<std::string>{"red", "blue", "broken"}));
  EXPECT_EQ(queue->Waiting(), 0u);
  img = ui.Render(0x000000FF);
  EXPECT_GT(B(img.At(400, 50)), 200);
  EXPECT_LT(G(img.At(400, 50)), 30);
  // A car that cannot be drawn keeps the unknown car.
  EXPECT_GT(G(img.At(700, 50)), 200);
}

}  // namespace
