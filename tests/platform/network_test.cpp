/*
 * Tests the UDP, TCP, name lookup and HTTP code with real sockets on the loopback interface. The
 * UDP tests bind their own peers, while the HTTP tests share one Python child process that reports
 * its port through a pipe before any of them runs. That port goes into base_, from which the tests
 * build their URLs, and the last test speaks raw TCP to the same server.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/http_client.h"
#include "platform/socket.h"

// Handed to posix_spawn so that the server inherits the environment of the test.
extern char** environ;

using platform::SocketError;
using platform::Timeout;

namespace {

// Port 0 lets the system choose a free port at bind time, so callers must ask the bound socket for
// its real address.
platform::SocketAddress Loopback(int family) {
  return platform::Resolve(family == AF_INET ? "127.0.0.1" : "::1", 0, SOCK_DGRAM).front();
}

}  // namespace

TEST(UdpSocket, ExchangesDatagramsOnLoopbackInBothFamilies) {
  for (int family : {AF_INET, AF_INET6}) {
    auto server = platform::UdpSocket::Bind(Loopback(family));
    platform::UdpSocket client(family);
    // The client has to speak first: the server learns where to answer from the sender address of
    // this datagram.
    client.SendTo(server.LocalAddress(), "ping");
    auto request = server.Receive(48, Timeout(2000));
    EXPECT_EQ(request.bytes, "ping");
    // 60 bytes meet a limit of 48 in the receive below: the first 48 are kept, the other 12 are
    // dropped and truncated is set.
    server.SendTo(request.from, std::string(60, 'x'));
    auto reply = client.Receive(48, Timeout(2000));
    EXPECT_EQ(reply.bytes.size(), 48u);
    EXPECT_TRUE(reply.truncated);
    EXPECT_TRUE(reply.from == server.LocalAddress());
  }
}

TEST(UdpSocket, SilentPeerTimesOut) {
  platform::UdpSocket client(AF_INET);
  // The temporary server lives until the end of this statement, so the datagram goes to a bound
  // port whose owner never answers.
  client.SendTo(platform::UdpSocket::Bind(Loopback(AF_INET)).LocalAddress(), "x");
  try {
    client.Receive(48, Timeout(50));
    FAIL() << "a reply arrived";
  } catch (const SocketError& e) {
    EXPECT_EQ(e.kind(), SocketError::Kind::TimedOut);
  }
}

TEST(Resolve, UnknownNameFails) {
  // The .invalid ending is reserved and never names a real host.
  EXPECT_THROW(platform::Resolve("no-such-host.invalid", 80, SOCK_STREAM), SocketError);
}

// A loopback HTTP server in Python, started for the HTTP tests and stopped after them.
class HttpServer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The server binds port 0 and prints the port it was given. The flush matters because output
    // to a pipe is buffered and serve_forever does not return. It is already listening when it
    // prints, so a request sent right after is not refused.
    const char* script = R"PY(
import http.server, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers: self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        if self.path == "/hello": self.reply(200, b"hello", [("X-Kind", "greeting")])
        elif self.path == "/big": self.reply(200, b"x" * 100000)
        elif self.path == "/to-file": self.reply(302, b"", [("Location", "file:///etc/passwd")])
        elif self.path == "/to-hello": self.reply(302, b"", [("Location", "/hello")])
        else: self.reply(404, b"missing")
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        self.reply(201, self.headers.get("Authorization", "").encode() + b"|" + body)
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and it drops the read end,
    // which only the parent uses.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Debian's own interpreter: another python3 earlier on the PATH may lack its modules.
    char python[] = "/usr/bin/python3";
    char dashC[] = "-c";
    // argv wants writable characters, so the script is copied into a string that lives past the
    // spawn.
    std::string code = script;
    char* argv[] = {python, dashC, code.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, python, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char line[32] = {};
    // The parent has closed its own write end by now, so a server that dies before printing gives
    // end of file here and not an endless wait.
    FILE* reader = ::fdopen(out[0], "r");
    ASSERT_TRUE(std::fgets(line, sizeof line, reader));
    std::fclose(reader);
    base_ = "http://127.0.0.1:" + std::to_string(std::atoi(line));
  }
  // The wait after the signal reaps the child, so no zombie process stays behind.
  static void TearDownTestSuite() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  static platform::HttpResponse Get(const std::string& path) {
    return platform::SendHttp({.url = base_ + path});
  }

  static inline pid_t pid_ = 0;
  static inline std::string base_;
};

TEST_F(HttpServer, GetsBodyStatusAndHeaders) {
  auto response = Get("/hello");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_EQ(response.headers["x-kind"], "greeting");
  // An error status is an ordinary response and does not throw; HttpError is for requests that
  // bring no acceptable answer.
  EXPECT_EQ(Get("/nothing").status, 404);
  EXPECT_EQ(Get("/to-hello").body, "hello");
}

TEST_F(HttpServer, PostsBodyWithBasicAuthorization) {
  auto response = platform::SendHttp(
      {.method = "POST",
       .url = base_ + "/echo",
       .headers = {{"Authorization", platform::BasicAuthorization("proxy", "s3cret")},
                   {"Content-Type", "application/json"}},
       .body = R"({"event":"race"})"});
  EXPECT_EQ(response.status, 201);
  // The server echoes the Authorization header, a bar and the body, so one comparison covers both.
  EXPECT_EQ(response.body, R"(Basic cHJveHk6czNjcmV0|{"event":"race"})");
}

TEST_F(HttpServer, RefusesOtherSchemesOversizedAnswersAndDeadPorts) {
  // The first request itself is plain HTTP; the refusal comes when the redirect points to another
  // scheme.
  EXPECT_THROW(Get("/to-file"), platform::HttpError);
  EXPECT_THROW(platform::SendHttp({.url = "file:///etc/passwd"}), platform::HttpError);
  EXPECT_THROW(platform::SendHttp({.url = base_ + "/big", .maxResponseBytes = 1000}),
               platform::HttpError);
  // A free port found by binding and closing a socket: nothing listens there.
  auto probe = platform::UdpSocket::Bind(Loopback(AF_INET));
  auto port = probe.LocalAddress().Port();
  EXPECT_THROW(platform::SendHttp({.url = "http://127.0.0.1:" + std::to_string(port) + "/"}),
               platform::HttpError);
}

TEST_F(HttpServer, TcpSocketSpeaksToTheServer) {
  auto port = static_cast<uint16_t>(std::stoi(base_.substr(base_.rfind(':') + 1)));
  auto socket = platform::TcpSocket::Connect("127.0.0.1", port, Timeout(2000));
  socket.SendAll("GET /hello HTTP/1.0\r\n\r\n", Timeout(2000));
  std::string answer;
  // An empty part means the server has closed the connection, as it does after an HTTP/1.0 answer.
  // Asking for one more byte must then throw.
  for (std::string part; !(part = socket.ReceiveSome(4096, Timeout(2000))).empty();) answer += part;
  EXPECT_TRUE(answer.starts_with("HTTP/1.0 200")) << answer;
  EXPECT_TRUE(answer.ends_with("hello"));
  EXPECT_THROW(socket.ReceiveExactly(1, Timeout(2000)), SocketError);
}
