// Runs a small Python server for a test: the script prints its port on the first line of its
// output, then serves until the test ends it. Debian's own interpreter is used, since another
// python3 earlier on the path may lack the modules the scripts import.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class PythonServer {
 public:
  PythonServer() = default;
  PythonServer(const PythonServer&) = delete;
  PythonServer& operator=(const PythonServer&) = delete;
  ~PythonServer() { Stop(); }

  // Starts `script` with `args`; the port it printed, or 0 when it did not start.
  int Start(const std::string& script, std::vector<std::string> args = {}) {
    int out[2];
    if (::pipe(out) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string python = "/usr/bin/python3", dashC = "-c", code = script;
    std::vector<char*> argv = {python.data(), dashC.data(), code.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      ::close(out[0]);
      pid_ = 0;
      return 0;
    }
    char line[32] = {};
    FILE* reader = ::fdopen(out[0], "r");
    const bool read = std::fgets(line, sizeof line, reader) != nullptr;
    std::fclose(reader);
    port_ = read ? std::atoi(line) : 0;
    return port_;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  int Port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace testing_support
