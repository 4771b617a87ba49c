// Avatars against a real HTTP server on loopback: the three services, the file cache and its
// age, placeholder pictures, and what a hostile answer or id may try.
#include "social/avatar_loader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_resources.h"
#include "net/opponent_game_wrapper.h"
#include "platform/crypto.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/http_client.h"
#include "player/config.h"
#include "player/settings.h"
#include "wire/Config.h"
#include "wire/Opponent.h"
#include "wire/OpponentGame.h"
#include "wire/SpecialAppearance.h"

// posix_spawn takes the environment as an argument, and POSIX leaves this declaration to the
// program. The Python server started below thus inherits the test's own environment.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// Both colour and alpha bytes are 200, so the tests tell pictures apart by their size. The cast
// comes before the multiplication so that the byte count is computed in size_t and not in int.
std::string Png(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
  auto png = EncodePng(pixels.data(), width, height, 4);
  return {png.begin(), png.end()};
}

// A PNG header that claims a huge picture; the rest is missing.
std::string HugePngHeader() {
  // 33 bytes are the 8 of the PNG signature and the 25 of the IHDR chunk (length 4, type 4, data
  // 13, checksum 4), so the cut falls just before the pixel data. Width and height are big-endian
  // at offsets 16 and 20: 20000 is 0x4E20 and becomes the bytes 00 00 4E 20.
  std::string png = Png(1, 1).substr(0, 33);
  const uint32_t side = 20000;
  for (int at : {16, 20}) {
    png[at] = static_cast<char>(side >> 24);
    png[at + 1] = static_cast<char>(side >> 16);
    png[at + 2] = static_cast<char>(side >> 8);
    png[at + 3] = static_cast<char>(side);
  }
  return png;
}

// One server process and one temporary folder serve the whole suite, while settings, injector and
// picture cache are new for each test. The server's request log is never emptied, so a test that
// asks whether a load went out compares the count before and after it.
class AvatarLoaderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X's, which is why this is a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/strevo-avatars-XXXXXX";
    folder_ = mkdtemp(pattern);
    fs::create_directories(folder_ / "www");
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the server starts.
    auto put = [](const std::string& name, const std::string& bytes) {
      std::ofstream(folder_ / "www" / name, std::ios::binary) << bytes;
    };
    put("good.png", Png(200, 150));
    put("other.png", Png(64, 64));
    put("placeholder.png", Png(3, 3));
    put("huge.png", HugePngHeader());
    put("wide.png", Png(1500, 4));
    // A valid 2 x 2 picture with 3 MiB of zeros behind it: its dimensions are harmless, so it
    // tests the limit on bytes and not the one on pixels.
    put("heavy.png", Png(2, 2) + std::string(3u << 20, '\0'));
    // The id in the address selects the answer: "/social/v2.6/good/picture" splits into "",
    // "social", "v2.6", "good", and part 3 leads to /img/good.png. An id without a file there ends
    // in a 404. /img/ looks at the last path segment alone, so s64-c/good.png and s200-c/good.png
    // give the same bytes and differ just in the log. /seen returns before the append and so never
    // counts itself.
    const std::string script = R"PY(
import http.server, json, os, sys
root = sys.argv[1]
seen = []
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def reply(self, status, body=b"", kind="text/plain", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        for name, value in headers: self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def base(self): return "http://127.0.0.1:%d" % self.server.server_address[1]
    def do_GET(self):
        p = self.path
        if p == "/seen":
            return self.reply(200, "\n".join(seen).encode())
        seen.append(p)
        if p.startswith("/social/v2.6/"):
            who = p.split("/")[3]
            data = {"url": self.base() + "/img/" + who + ".png", "is_silhouette": False}
            if who == "ghost": data = {"is_silhouette": True}
            if who == "file": data = {"url": "file:///etc/passwd"}
            if who == "bounce": data = {"url": self.base() + "/bounce"}
            kind = "text/html" if who == "html" else "application/json; charset=UTF-8"
            return self.reply(200, json.dumps({"data": data}).encode(), kind)
        if p.startswith("/photos/data/entry/api/user/"):
            url = self.base() + "/img/s64-c/good.png"
            return self.reply(200, json.dumps({"entry": {"gphoto$thumbnail": {"$t": url}}}).encode(),
                              "text/javascript")
        if p.startswith("/email/avatar/"):
            return self.reply(200, open(os.path.join(root, "other.png"), "rb").read(), "image/png")
        if p == "/bounce":
            return self.reply(302, b"", headers=[("Location", "file:///etc/passwd")])
        if p.startswith("/img/"):
            name = p.split("/")[-1]
            path = os.path.join(root, name)
            if os.path.exists(path):
                return self.reply(200, open(path, "rb").read(), "image/png")
        self.reply(404, b"missing")
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";
    // The server binds port 0, which lets the system pick a free port, and prints the number it
    // got. This pipe, set up as the child's standard output, carries that number back.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char python[] = "/usr/bin/python3";
    char dashC[] = "-c";
    // argv wants writable char pointers, hence the named copies. With -c, Python puts "-c" in
    // sys.argv[0] and the www folder in sys.argv[1], where the script reads it.
    std::string code = script;
    std::string www = (folder_ / "www").string();
    char* argv[] = {python, dashC, code.data(), www.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, python, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char line[32] = {};
    FILE* reader = ::fdopen(out[0], "r");
    // Waiting for this line also waits for the server: the port is printed after the socket is
    // bound and listening. The parent has closed its own write end by now, so a child that dies
    // early gives end of file here and not an endless wait.
    ASSERT_TRUE(std::fgets(line, sizeof line, reader));
    std::fclose(reader);
    base_ = "http://127.0.0.1:" + std::to_string(std::atoi(line));
  }
  // The server is stopped and reaped before its folder goes, so it never serves from a
  // half-removed tree.
  static void TearDownTestSuite() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Folders, deployment and settings are in place before the loader is resolved, so it cannot pick
  // up those of the test before. The injector is cleared first for the same reason.
  void SetUp() override {
    DependencyInjector::ClearCache();
    previousRoot_ = Resources::Root();
    Resources::SetRoot(fs::path(STREVO_SOURCE_DIR) / "assets");
    // Without this a picture stored by an earlier test would answer from the cache, and the
    // request counts below would be wrong.
    fs::remove_all(folder_ / "cache");
    platform::SetCurrentFolders({folder_ / "data", folder_ / "cache"});
    platform::Deployment deployment;
    deployment.avatarServices = {
        {"social", base_ + "/social"}, {"photos", base_ + "/photos"}, {"email", base_ + "/email"}};
    platform::SetCurrentDeployment(deployment);
    settings = New<Settings>();
    DependencyInjector::ReplaceComponent<Settings>(settings);
    DependencyInjector::Resolve<ApplicationEventDispatcher>();
    loader = DependencyInjector::Resolve<AvatarLoader>();
  }
  void TearDown() override {
    platform::SetCurrentDeployment(std::nullopt);
    Resources::SetRoot(previousRoot_);
    DependencyInjector::ClearCache();
  }

  // Starts a load and runs frames until it calls back (or gives up).
  std::optional<Ptr<Texture2D>> Load(const std::string& fb, const std::string& g = "",
                                     const std::string& gr = "") {
    // Two levels of "nothing": an empty optional means no callback came, a null pointer inside it
    // means the callback came without a picture. Tests therefore check both got and *got.
    std::optional<Ptr<Texture2D>> got;
    EXPECT_TRUE(loader->LoadAsync(fb, g, gr, {{loader.get(), [&](Ptr<Texture2D> t) { got = t; }}}));
    runtime.RunUntil(
        [&] {
          // The server is another process and needs real time, which frames alone do not give it.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return got.has_value();
        },
        20000);
    return got;
  }

  // Splits the log at newlines: "a\nb" gives "a" from 0 to 1, then "b" from 2 to the end at 3, and
  // the next start, 4, ends the loop. An empty log gives an empty list.
  static std::vector<std::string> Seen() {
    auto text = platform::SendHttp({.url = base_ + "/seen"}).body;
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }
  static size_t SeenCount() { return Seen().size(); }

  static bool IsDefault(const Ptr<Texture2D>& t) {
    return t && t->name.find("icon-avatar.svg") != std::string::npos;
  }

  // Declared first and so destroyed last, after the loader and settings that were used with it.
  Runtime runtime;
  Ptr<Settings> settings;
  Ptr<AvatarLoader> loader;
  fs::path previousRoot_;
  static inline pid_t pid_ = 0;
  static inline std::string base_;
  static inline fs::path folder_;
};

TEST_F(AvatarLoaderTest, SocialNetworkPictureIsDownloadedCachedAndReusedWithoutARequest) {
  auto got = Load("good");
  ASSERT_TRUE(got && *got);
  EXPECT_EQ((*got)->Width(), 200);
  EXPECT_EQ((*got)->Height(), 150);
  const fs::path file = loader->CacheFile("fb", "good");
  // The id "good" has four characters, so a name of 40 shows that the id is not used as the file
  // name itself.
  EXPECT_EQ(file.filename().string().size(), 40u);
  EXPECT_EQ(fs::file_size(file), fs::file_size(folder_ / "www" / "good.png"));

  const size_t before = SeenCount();
  auto again = Load("good");
  ASSERT_TRUE(again && *again);
  EXPECT_EQ((*again)->Width(), 200);
  EXPECT_EQ(SeenCount(), before);
}

TEST_F(AvatarLoaderTest, TheCacheCountsFor48Hours) {
  ASSERT_TRUE(Load("good"));
  const fs::path file = loader->CacheFile("fb", "good");
  // One hour to either side of the limit, set through the file's modification time. The 47-hour
  // case runs first and makes no request, so the same file is still there to be aged to 49.
  for (auto [hours, requested] : {std::pair{47, false}, std::pair{49, true}}) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    const size_t before = SeenCount();
    ASSERT_TRUE(Load("good"));
    EXPECT_EQ(SeenCount() > before, requested) << hours;
  }
}

TEST_F(AvatarLoaderTest, AFailedSourceLeavesAnEmptyCacheFileAndTheNextSourceIsTried) {
  // The social answer for "ghost" carries no address, and the photo id is empty, so the e-mail
  // service is the source left to supply the 64 x 64 picture.
  auto got = Load("ghost", "", "someone");
  ASSERT_TRUE(got && *got);
  EXPECT_EQ((*got)->Width(), 64);  // the e-mail avatar service's picture
  EXPECT_EQ(fs::file_size(loader->CacheFile("fb", "ghost")), 0u);
  // The empty file is no picture: the source is asked again next time.
  const size_t before = SeenCount();
  ASSERT_TRUE(Load("ghost"));
  EXPECT_GT(SeenCount(), before);
}

TEST_F(AvatarLoaderTest, UnusableAnswersEndWithTheDefaultPicture) {
  auto config = New<wire::Config>();
  auto list = New<List<wire::Bytes>>();
  // Hashes the same bytes that were written to placeholder.png, since Png(3, 3) is encoded alike
  // both times.
  const std::string placeholder = platform::crypto::Md5(Png(3, 3));
  list->Add(wire::Bytes(placeholder.begin(), placeholder.end()));
  config->SetAvatarNonValidMD5Hashes(list);
  settings->Config()->Update(config);
  // Silhouette, wrong content type, a file address, a redirect to a file, a picture that
  // claims 20000 x 20000 pixels, a whole one wider than the cap, one over the byte limit, a
  // known placeholder, a missing one.
  for (const char* id :
       {"ghost", "html", "file", "bounce", "huge", "wide", "heavy", "placeholder", "nope"}) {
    auto got = Load(id);
    ASSERT_TRUE(got) << id;
    EXPECT_TRUE(IsDefault(*got)) << id;
    EXPECT_EQ(fs::file_size(loader->CacheFile("fb", id)), 0u) << id;
  }
}

TEST_F(AvatarLoaderTest, PhotoServicePicturesAreFetchedAtTheLargerSize) {
  auto got = Load("", "someone");
  ASSERT_TRUE(got && *got);
  EXPECT_EQ((*got)->Width(), 200);
  // The service's answer names s64-c, so finding s200-c in the log proves that the loader rewrote
  // the address. The absence check covers the whole suite's log: it holds as long as no other test
  // fetches the s64-c address.
  const auto seen = Seen();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "/img/s200-c/good.png"), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "/img/s64-c/good.png"), seen.end());
}

TEST_F(AvatarLoaderTest, IdsArePercentEncodedIntoTheAddresses) {
  // Unencoded, the slashes would add path segments, the question mark would start a query and the
  // hash would cut the rest off. The server logs the path undecoded, so the escapes are compared
  // just as they were sent.
  Load("../../seen?x=1#y", "", "a/b c");
  const auto seen = Seen();
  EXPECT_NE(std::find(seen.begin(), seen.end(),
                      "/social/v2.6/..%2F..%2Fseen%3Fx%3D1%23y/picture?redirect=false&type=large"),
            seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "/email/avatar/a%2Fb%20c?s=200&d=404&r=pg"),
            seen.end());
}

TEST_F(AvatarLoaderTest, HiddenProfilesAndUnsafeSpecialNamesGetNoCallback) {
  bool called = false;
  AvatarLoader::Loaded mark{{loader.get(), [&](Ptr<Texture2D>) { called = true; }}};
  auto hidden = New<wire::Opponent>();
  hidden->SetHiddenProfile(true);
  // This id has a picture on the server, so the refusal comes from the hidden profile and not from
  // a failed download.
  hidden->SetFacebookId("good");
  EXPECT_FALSE(loader->LoadAsync(hidden, mark));

  auto game = New<wire::OpponentGame>();
  game->SetOpponent(New<wire::Opponent>());
  game->SetSpecialAppearance(wire::SpecialAppearance::XMAS);
  auto wrapper = New<OpponentGameWrapper>(game);
  wrapper->OpponentName = "../../../etc/passwd";
  EXPECT_FALSE(loader->LoadAsync(wrapper, mark));
  // One frame gives a callback that was queued for later the chance to show itself.
  runtime.Frame();
  EXPECT_FALSE(called);

  // The appearance's own picture for a bot.
  Ptr<Texture2D> special;
  // The same game without the wrapper's name is accepted. No frame runs before the check, so the
  // callback must come within the call itself.
  EXPECT_TRUE(loader->LoadAsync(game, {{loader.get(), [&](Ptr<Texture2D> t) { special = t; }}}));
  ASSERT_TRUE(special);
  EXPECT_NE(special->name.find("icon-avatar-xmas"), std::string::npos);
}

// A portrait shows on a toolkit widget as a picture made at run time, fitted into the widget's
// box; the widget keeps its one picture when it shows another portrait.
TEST(AvatarOnToolkit, APortraitBecomesThePictureOfItsWidget) {
  Runtime runtime;
  const std::string theme =
      ui::testing::ReadFile(ui::testing::SourceDir() + "/assets/ui/theme.yaml");
  UiResources resources(theme, "ui/theme.yaml", std::vector<std::string>{});
  Ptr<SceneObject> holder = SceneObject::Create("Avatar");
  Ptr<TkTexture> widget = holder->AddComponent<TkTexture>();
  widget->SetTexture("Profile_new");
  auto portrait = [](Color32 colour) {
    auto texture = New<Texture2D>(4, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, colour);
    return texture;
  };
  // The 4 x 2 portrait may grow 30 times by width (120 / 4) and 50 times by height (100 / 2). The
  // smaller factor wins, which gives 120 x 60.
  AvatarLoader::Apply(widget.get(), portrait(Color32{200, 40, 40, 255}), 120, 100);
  EXPECT_EQ(widget->Width(), 120);
  EXPECT_EQ(widget->Height(), 60);
  const std::string name = widget->Texture();
  ASSERT_EQ(name.rfind("@avatar/", 0), 0u);
  const UiPictureEntry& entry = resources.Pictures().Get(name, 60);
  EXPECT_EQ(entry.kind, UiPictureEntry::Kind::Image);
  AvatarLoader::Apply(widget.get(), portrait(Color32{40, 200, 40, 255}), 120, 100);
  EXPECT_EQ(widget->Texture(), name);
  Destroy(holder.get());
}

TEST(AvatarFit, KeepsTheAspectInsideTheBox) {
  // The smaller of 120 / 200 = 0.6 and 100 / 150 = 0.67 gives 120 x 90; in the next case 0.5 beats
  // 1.2 and gives 50 x 100. An empty picture yields width 0 at the full box height, and a box of
  // height 0 leaves the width to decide.
  EXPECT_EQ(AvatarLoader::Fit(200, 150, 120, 100), glm::vec2(120, 90));
  EXPECT_EQ(AvatarLoader::Fit(100, 200, 120, 100), glm::vec2(50, 100));
  EXPECT_EQ(AvatarLoader::Fit(0, 0, 120, 100), glm::vec2(0, 100));
  EXPECT_EQ(AvatarLoader::Fit(10, 10, 5, 0), glm::vec2(5, 5));
}

}  // namespace
