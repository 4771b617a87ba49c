// The career's messages as the player answers them: the manager's NEXT leads to the next
// message, whose own button the next press answers, by keys and by mouse.
#include "career/career_message_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "offline_lobby_fixture.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

namespace {

class CareerMessageScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // The message before the stage's second race: the manager's words with NEXT, then the
  // mechanic's with OK.
  CareerMessageScreen* Open() {
    auto* screen = Ui().Open<CareerMessageScreen>();
    if (!screen) return nullptr;
    screen->Init("1-2-before", "");
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    Frames(30);
    return screen;
  }
  SceneObject* Button(CareerMessageScreen* screen, const char* name) {
    SceneObject* parent = screen ? screen->buttonsParent.get() : nullptr;
    SceneObject* button = parent ? parent->Find(name) : nullptr;
    return button && button->ActiveInHierarchy() ? button : nullptr;
  }
  bool Closed() {
    return Until([&] { return !Ui().GetScreen<CareerMessageScreen>(); });
  }
};

TEST_F(CareerMessageScreenTest, ReturnOnNextAndReturnAgainOnOkCloseTheMessages) {
  CareerMessageScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  SceneObject* next = Button(screen, "Button-Next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), next) << "the keys start on NEXT";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  ASSERT_EQ(Ui().GetScreen<CareerMessageScreen>(), screen);
  SceneObject* ok = Button(screen, "Button-OK");
  ASSERT_NE(ok, nullptr) << "the mechanic's message answers with OK";
  EXPECT_EQ(Ui().InputModule()->Selected(), ok) << "the keys move on to the new button";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Closed()) << "one press answers the second message";
}

TEST_F(CareerMessageScreenTest, AClickOnNextAndAClickOnOkCloseTheMessages) {
  CareerMessageScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  SceneObject* next = Button(screen, "Button-Next");
  ASSERT_NE(next, nullptr);
  Click(next);
  Frames(30);
  SceneObject* ok = Button(screen, "Button-OK");
  ASSERT_NE(ok, nullptr);
  Click(ok);
  EXPECT_TRUE(Closed());
}

}  // namespace
