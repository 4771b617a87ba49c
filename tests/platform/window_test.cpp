#include "platform/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// A private X server for the one test that opens a real window, so it runs the same with or
// without a display of its own.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (n <= 0) return;
    std::string number(buffer, static_cast<size_t>(n));
    while (!number.empty() && number.back() == '\n') number.pop_back();
    const char* old = std::getenv("DISPLAY");
    if (old) oldDisplay_ = old;
    hadDisplay_ = old != nullptr;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ready_ = true;
  }
  ~PrivateDisplay() {
    if (hadDisplay_) {
      setenv("DISPLAY", oldDisplay_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  bool hadDisplay_ = false;
  std::string oldDisplay_;
};

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  return e;
}

// Set in the fresh copy of the test binary that does the window work.
constexpr const char* kWindowChildVariable = "STREVO_WINDOW_TEST_CHILD";

// Earlier tests in the same process may leave GL and video state behind that a new window's
// context trips on. So the window work runs in a fresh copy of this binary, filtered to this one
// test, and the parent holds the child's result: it must have run this test and passed it.
void CheckWindowInFreshProcess(const char* test_name) {
  std::array<char, 4096> self{};
  ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
  ASSERT_GT(length, 0) << "the test binary could not find itself";
  std::string command = std::string("'") + std::string(self.data(), static_cast<size_t>(length)) +
                        "' --gtest_filter=Window." + test_name + " --gtest_color=no 2>&1";
  setenv(kWindowChildVariable, "1", 1);
  FILE* child = popen(command.c_str(), "r");
  unsetenv(kWindowChildVariable);
  ASSERT_NE(child, nullptr) << "the window test could not start its own process";
  std::string output;
  std::array<char, 4096> chunk{};
  size_t n = 0;
  while ((n = fread(chunk.data(), 1, chunk.size(), child)) > 0) output.append(chunk.data(), n);
  int status = pclose(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

void OpensDrawsAndTurnsSystemEventsIntoPauseAndQuit() {
  PrivateDisplay display;
  ASSERT_TRUE(display.Ready()) << "Xvfb could not be started";
  std::string error;
  WindowSettings settings;
  settings.title = "Strevo test";
  settings.width = 320;
  settings.height = 200;
  auto window = Window::Open(settings, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(window->DrawableWidth(), 320);
  EXPECT_EQ(window->DrawableHeight(), 200);
  EXPECT_NE(window->Description().find("OpenGL ES"), std::string::npos);
  window->SetIcon({2, 2, std::vector<std::uint8_t>(16, 255)});
  window->SetTitle("Strevo test 2");

  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[1], 255);
  window->Present();
  window->PollEvents();

  std::vector<bool> pauses;
  window->SetPauseHandler([&](bool paused) { pauses.push_back(paused); });
  int keys = 0;
  window->SetEventHandler([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });

  std::vector<bool> focus;
  window->SetFocusHandler([&](bool focused) { focus.push_back(focused); });

  // On a desktop the game goes on while another window has the focus, as a live race must:
  // only minimising pauses it.
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(window->Paused()) << "focus given to another window";
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(pauses.empty());
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(window->Paused());
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(window->Paused()) << "still minimised";
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(window->Paused());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(focus, (std::vector<bool>{false, true, false, true}));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  window->HandleEvent(key);
  EXPECT_EQ(keys, 1);

  EXPECT_FALSE(window->QuitRequested());
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(window->QuitRequested());
  window.reset();
  glClearColor(0, 0, 0, 0);
}

TEST(Window, OpensDrawsAndTurnsSystemEventsIntoPauseAndQuit) {
  if (std::getenv(kWindowChildVariable) != nullptr) {
    OpensDrawsAndTurnsSystemEventsIntoPauseAndQuit();
  } else {
    CheckWindowInFreshProcess("OpensDrawsAndTurnsSystemEventsIntoPauseAndQuit");
  }
}

TEST(Window, TermAndIntSignalsAskForAnOrderlyQuit) {
  for (int signal : {SIGINT, SIGTERM}) {
    InstallQuitSignals();
    ResetQuitSignal();
    std::raise(signal);
    EXPECT_TRUE(QuitSignalled());
  }
  ResetQuitSignal();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

TEST(Window, WithoutADisplayOneClearMessage) {
  const char* old = std::getenv("DISPLAY");
  std::string saved = old ? old : "";
  setenv("DISPLAY", ":2147", 1);  // nobody listens there
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  auto window = Window::Open({}, &error);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(error.find("No display was found"), std::string::npos) << error;
  unsetenv("SDL_VIDEODRIVER");
  if (old) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  ResetQuitSignal();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
}  // namespace platform
