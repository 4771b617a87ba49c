/*
 * Runs the Python game server as a child process whose life is tied to one object. The constructor
 * makes a temporary folder, forks and execs the interpreter, then blocks on the child's standard
 * output until a READY line gives the game port and the control port. After that, Control opens a
 * new connection for each command, and PublicKey reads the deployment file at the path passed to
 * the server. Stop ends and reaps the child, and the destructor removes the folder only after
 * that.
 */
#include "net/test_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/deployment.h"
#include "platform/socket.h"

namespace fs = std::filesystem;

fs::path TestServer::Folder() {
  return fs::path(STREVO_SOURCE_DIR) / "tests" / "server";
}

TestServer::TestServer(Options options) {
  char pattern[] = "/tmp/strevo-server-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  dir_ = pattern;
  deployment_ = dir_ / "deployment.yaml";

  std::vector<std::string> args = {"/usr/bin/python3", (Folder() / "game_server.py").string(),
                                   "--deployment",     deployment_.string(),
                                   "--port",           std::to_string(options.port)};
  if (options.records) {
    args.push_back("--idl");
    args.push_back((fs::path(STREVO_SOURCE_DIR) / "src" / "wire" / "idl").string());
  }
  if (!options.state.empty()) {
    args.push_back("--state");
    args.push_back(options.state.string());
  }
  if (!options.key.empty()) {
    args.push_back("--key");
    args.push_back(options.key.string());
  }
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit ends the child without running the exit handlers it
    // inherited from the test process.
    _exit(127);
  }
  // The parent gives up its copy of the write end, or fgets would never see the end of file when
  // the server dies before READY.
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[256] = {0};
  bool ready = false;
  while (!ready && fgets(line, sizeof line, f))
    ready = sscanf(line, "READY %d %d", &port_, &control_) == 2;
  fclose(f);
  if (!ready) {
    // The destructor does not run for a constructor that throws, so the child is ended and reaped
    // here.
    Stop();
    throw std::runtime_error("the test server did not start");
  }
}

TestServer::~TestServer() {
  Stop();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void TestServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // A server busy with a request may swallow the first signal; after five seconds it is
  // killed, so that a test can never wait on it for ever.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    usleep(10'000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string TestServer::PublicKey() const {
  return platform::Deployment::Load(deployment_).serverPublicKey;
}

nlohmann::json TestServer::Control(const std::string& command) const {
  auto socket = platform::TcpSocket::Connect("127.0.0.1", static_cast<uint16_t>(control_),
                                             platform::Timeout(5000));
  socket.SendAll(command + "\n", platform::Timeout(5000));
  std::string reply;
  while (reply.empty() || reply.back() != '\n') {
    std::string part = socket.ReceiveSome(1 << 16, platform::Timeout(10000));
    if (part.empty()) break;
    reply += part;
  }
  return nlohmann::json::parse(reply);
}
