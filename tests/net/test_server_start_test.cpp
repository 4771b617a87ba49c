// The test game server starts even where the interface compiler it runs at start-up dies once
// by a signal, as it has been seen to on a loaded machine; a file it refuses still stops the
// start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "test_server.h"

namespace fs = std::filesystem;

namespace {

// A compiler of the test's making first on the path, for the life of the object: it dies by
// SIGABRT on the first run for each interface file (or, `refusing`, fails every run), and
// otherwise hands over to the real one.
class StandInCompiler {
 public:
  explicit StandInCompiler(bool refusing) {
    char pattern[] = "/tmp/strevo-compiler-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    dir_ = pattern;
    const fs::path script = dir_ / "thrift";
    std::ofstream(script) << "#!/bin/sh\n"
                          << (refusing ? "echo 'refused' >&2; exit 1\n" : "")
                          << "for last; do :; done\n"
                          << "mark=\"" << dir_.string() << "/died-$(basename \"$last\")\"\n"
                          << "if [ ! -e \"$mark\" ]; then touch \"$mark\"; kill -ABRT $$; fi\n"
                          << "exec /usr/bin/thrift \"$@\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = getenv("PATH");
    previous_ = path ? path : "";
    setenv("PATH", (dir_.string() + ":" + previous_).c_str(), 1);
  }
  ~StandInCompiler() {
    setenv("PATH", previous_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // How many interface files it let die.
  int Deaths() const {
    int deaths = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
      deaths += entry.path().filename().string().rfind("died-", 0) == 0 ? 1 : 0;
    return deaths;
  }

 private:
  fs::path dir_;
  std::string previous_;
};

TEST(TestServerStartTest, ACompilerThatDiesOnceForEachFileStillGivesAServerWithItsRecords) {
  StandInCompiler compiler(false);
  TestServer::Options options;
  options.records = true;
  TestServer server(options);
  EXPECT_GT(compiler.Deaths(), 0);
  EXPECT_TRUE(server.Control("stats").contains("requests"));
}

TEST(TestServerStartTest, AFileTheCompilerRefusesStopsTheStart) {
  StandInCompiler compiler(true);
  TestServer::Options options;
  options.records = true;
  EXPECT_THROW(TestServer server(options), std::runtime_error);
}

}  // namespace
