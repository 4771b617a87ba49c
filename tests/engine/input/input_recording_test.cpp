// The input recording's file: every kept kind of event comes back as it was written, at its
// frame, the kinds a replay has no use for are left out, and a damaged file is refused with
// the number of its first bad line.
#include "engine/input/input_recording.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

namespace {

TEST(InputRecording, EveryKeptEventComesBackAtItsFrame) {
  InputRecording r;
  r.start_unix_ms = 1798638382356;
  r.width = 1920;
  r.height = 1080;
  r.mouse = false;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  key.key.keysym.sym = SDLK_w;
  key.key.keysym.mod = KMOD_LSHIFT;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 815;
  move.motion.y = 35;
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONUP;
  button.button.button = SDL_BUTTON_RIGHT;
  button.button.x = 12;
  button.button.y = 700;
  button.button.clicks = 2;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.preciseY = 1.5f;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "Kit é");
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  SDL_Event touchMove = move;
  touchMove.motion.which = SDL_TOUCH_MOUSEID;
  r.Add(3, key);
  r.Add(3, focus);
  r.Add(7, move);
  r.Add(7, touchMove);
  r.Add(9, button);
  r.Add(9, wheel);
  r.Add(12, text);
  r.frames = 40;
  r.end_state = {"funds 5000", "username Kit Marlow"};

  std::string error;
  auto back = InputRecording::Parse(r.Write(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->start_unix_ms, 1798638382356);
  EXPECT_EQ(back->width, 1920);
  EXPECT_EQ(back->height, 1080);
  EXPECT_FALSE(back->mouse);
  EXPECT_EQ(back->frames, 40);
  EXPECT_EQ(back->end_state, r.end_state);
  ASSERT_EQ(back->events.size(), 5u);
  size_t next = 0;
  EXPECT_TRUE(back->At(2, next).empty());
  auto three = back->At(3, next);
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(three[0].type, SDL_KEYDOWN);
  EXPECT_EQ(three[0].key.keysym.scancode, SDL_SCANCODE_W);
  EXPECT_EQ(three[0].key.keysym.sym, SDLK_w);
  EXPECT_EQ(three[0].key.keysym.mod, KMOD_LSHIFT);
  // A frame skipped by the caller hands its events to the next frame asked for.
  auto nine = back->At(9, next);
  ASSERT_EQ(nine.size(), 3u);
  EXPECT_EQ(nine[0].motion.x, 815);
  EXPECT_EQ(nine[0].motion.y, 35);
  EXPECT_EQ(nine[1].type, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(nine[1].button.button, SDL_BUTTON_RIGHT);
  EXPECT_EQ(nine[1].button.y, 700);
  EXPECT_EQ(nine[1].button.clicks, 2);
  // A flipped wheel comes back as the scroll it meant.
  EXPECT_EQ(nine[2].wheel.direction, SDL_MOUSEWHEEL_NORMAL);
  EXPECT_FLOAT_EQ(nine[2].wheel.preciseY, -1.5f);
  auto twelve = back->At(12, next);
  ASSERT_EQ(twelve.size(), 1u);
  EXPECT_STREQ(twelve[0].text.text, "Kit é");
  // What the recording handed over is what the file gives back.
  EXPECT_EQ(InputRecording::Parse(back->Write(), error)->Write(), r.Write());
}

TEST(InputRecording, ADamagedFileIsRefusedAtItsFirstBadLine) {
  const std::string head = "strevo-input 1\nstart 5\nsize 1280 720\nmouse 1\n";
  struct Case {
    std::string text;
    std::string error;
  };
  for (const Case& c : {
           Case{"hello\n", "line 1: not an input recording"},
           Case{"", "line 1: not an input recording"},
           Case{head + "at 3 key down 26 119 0 0\n",
                "no 'frames' line: the recording was cut short"},
           Case{head + "at 9 move 1 1\nat 3 move 2 2\nframes 10\n", "line 6: a frame out of order"},
           Case{head + "at 3 key sideways 26 119 0 0\nframes 10\n",
                "line 5: an event that cannot be read"},
           Case{head + "at 3 key down 9999 119 0 0\nframes 10\n",
                "line 5: an event that cannot be read"},
           Case{head + "at 3 text 4\nframes 10\n", "line 5: an event that cannot be read"},
           Case{head + "at 3 button down 0 1 1 1\nframes 10\n",
                "line 5: an event that cannot be read"},
           Case{head + "size 10 10\nframes 10\n", "line 5: 'size 10 10' cannot be read"},
           Case{head + "frames 10\nat 11 move 1 1\n", "line 6: 'at 11 move 1 1' cannot be read"},
       }) {
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
