/*
 * Draws through Graphics with materials and shaders into offscreen targets and checks the pixels
 * read back, together with the device's counts of draws, resolves, uploads and state changes. Most
 * tests follow one path: make a target active, clear it, draw a quad and read the picture. The
 * others cover the texture pool, PNG encoding and materials loaded from data files. Globals,
 * keywords, pass switches and the resource root outlive a test, so the tests that change them put
 * them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "engine/render/pass_switch.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "render_fixture.h"

namespace {

using render_testing::Near;
using DrawTest = render_testing::RenderTest;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Collects log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The observer holds a pointer to this object, so the id is kept to unregister it on
    // destruction; otherwise the sink would call into a dead object.
    id_ =
        LogSink::AddObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { LogSink::RemoveObserver(id_); }
  // Searches within single lines, so text split over two log lines is not found.
  bool Contains(std::string_view text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Only lines logged during this object's life land here, so it must be created before the action
  // whose message is expected.
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

TEST_F(DrawTest, OpaqueQuadOverTheClearColour) {
  auto target = Target();
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, true, {0, 0, 1, 1});
  auto material = New<Material>(Shader::Find("Strevo/Unlit"));
  material->SetColor("_Color", {1, 0, 0, 1});
  Graphics::DrawMeshNow(*Quad(-0.5f, -0.5f, 0.5f, 0.5f), glm::mat4(1.0f), *material);
  auto picture = ReadBack(*target);
  EXPECT_TRUE(Near(picture->GetPixel(16, 16), kRed));
  // Points outside the quad's half-size square still show the clear colour, so the quad is neither
  // too large nor misplaced.
  EXPECT_TRUE(Near(picture->GetPixel(1, 1), kBlue));
  EXPECT_TRUE(Near(picture->GetPixel(30, 30), kBlue));
  EXPECT_FALSE(Shader::Find("Strevo/Unlit")->IsStandIn());
}

TEST_F(DrawTest, DepthHidesTheFartherQuadWhateverTheOrder) {
  auto target = Target();
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, true, {0, 0, 0, 1});
  auto near = New<Material>(Shader::Find("Strevo/Unlit"));
  near->SetColor("_Color", {1, 0, 0, 1});
  auto far = New<Material>(Shader::Find("Strevo/Unlit"));
  far->SetColor("_Color", {0, 0, 1, 1});
  // The nearer quad goes first, so without a depth test the farther one would paint over the
  // overlap and pixel (16, 16) would be blue.
  Graphics::DrawMeshNow(*Quad(-1, -1, 0.5f, 0.5f, -0.5f), glm::mat4(1.0f), *near);
  Graphics::DrawMeshNow(*Quad(-0.5f, -0.5f, 1, 1, 0.5f), glm::mat4(1.0f), *far);
  auto picture = ReadBack(*target);
  EXPECT_TRUE(Near(picture->GetPixel(16, 16), kRed)) << "overlap keeps the nearer quad";
  // This corner lies beyond the nearer quad, which shows that the farther one was drawn and lost
  // only where the two overlap.
  EXPECT_TRUE(Near(picture->GetPixel(28, 28), kBlue));
}

TEST_F(DrawTest, TransparentPassBlendsOverWhatIsBehind) {
  auto target = Target();
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, true, {0, 0, 1, 1});
  auto material = New<Material>(Shader::Find("Strevo/UnlitTransparent"));
  EXPECT_EQ(material->RenderQueue(), kQueueTransparent);
  // Half red over the blue clear gives 0.5 * 255, about 128, in both channels.
  material->SetColor("_Color", {1, 0, 0, 0.5f});
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
  auto picture = ReadBack(*target);
  // Colour blends by source alpha; alpha adds up towards opaque.
  EXPECT_TRUE(Near(picture->GetPixel(8, 8), {128, 0, 128, 255}, 4));
}

TEST_F(DrawTest, KeywordsFromMaterialOrGlobalsPickTheVariant) {
  auto target = Target(8, 1, 0);
  auto checker = New<Texture2D>(2, 2);
  // Point filtering keeps the four texels pure; blending between them would blur the colours
  // checked below.
  checker->SetFilter(FilterMode::Point);
  // Rows run from the bottom: green then red below, red then green above. So the lower left pixel
  // must be green and the lower right one red.
  const Color32 pixels[] = {{0, 255, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}};
  checker->SetPixels32(pixels);
  checker->Apply();
  auto material = New<Material>(Shader::Find("Strevo/Unlit"));
  material->SetTexture("_MainTex", checker);
  auto mesh = Quad(-1, -1, 1, 1);

  struct Case {
    bool materialKeyword, globalKeyword;
    Color32 lowerLeft;
  };
  // With no keyword the plain variant ignores the texture and draws white; the keyword set on
  // either side alone must bring in the texture.
  const Case cases[] = {{false, false, {255, 255, 255, 255}},
                        {true, false, {0, 255, 0, 255}},
                        {false, true, {0, 255, 0, 255}}};
  for (const auto& c : cases) {
    if (c.materialKeyword) material->EnableKeyword("TEXTURED");
    if (c.globalKeyword) Shader::EnableKeyword("TEXTURED");
    RenderTexture::SetActive(target.get());
    Graphics::Clear(true, false);
    Graphics::DrawMeshNow(*mesh, glm::mat4(1.0f), *material);
    auto picture = ReadBack(*target);
    EXPECT_TRUE(Near(picture->GetPixel(1, 1), c.lowerLeft));
    if (c.materialKeyword || c.globalKeyword) EXPECT_TRUE(Near(picture->GetPixel(6, 1), kRed));
    // Both are cleared after each case, so the next one starts from the plain variant and the
    // global keyword doesn't leak into other tests.
    material->DisableKeyword("TEXTURED");
    Shader::DisableKeyword("TEXTURED");
  }
}

TEST_F(DrawTest, GlobalValuesApplyWhereTheMaterialSetsNone) {
  auto target = Target(8, 1, 0);
  auto material = New<Material>(Shader::Find("Strevo/Unlit"));
  // This material has no colour of its own yet, so the global green shows; once it sets red below,
  // its own value wins.
  Shader::SetGlobalVector("_Color", {0, 1, 0, 1});
  RenderTexture::SetActive(target.get());
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(4, 4), {0, 255, 0, 255}));
  material->SetColor("_Color", {1, 0, 0, 1});
  RenderTexture::SetActive(target.get());
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(4, 4), kRed));
  // The globals are shared by every material, so a colour left here would tint later tests.
  Shader::Globals().Clear();
}

TEST_F(DrawTest, APassTurnedOffByItsNameDrawsNothing) {
  // Both passes cover the same pixels, so the colour tells which ran last: red from Over, or green
  // from Base when Over is skipped.
  constexpr const char* kText = R"(#pass Base
#vertex
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 color;
void main() { color = vec4(0.0, 1.0, 0.0, 1.0); }
#pass Over
#vertex
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 color;
void main() { color = vec4(1.0, 0.0, 0.0, 1.0); }
)";
  std::string error;
  auto shader = Shader::FromSource("Test/SwitchedPass", kText, &error);
  ASSERT_TRUE(shader) << error;
  auto material = New<Material>(shader);
  auto target = Target(8, 1, 0);
  auto mesh = Quad(-1, -1, 1, 1);
  struct Case {
    const char* off;  // the pass turned off, or null
    Color32 colour;
    // Draws expected from passes 0 and 1; the call with -1 adds one more, which the check below
    // accounts for.
    std::uint32_t draws;
  };
  // Turned off, Over loses its single draw, leaving 1 + 1 = 2 and a green picture. A name that no
  // pass carries changes nothing: 2 + 1 = 3 draws, ending in red.
  const Case cases[] = {{nullptr, kRed, 2}, {"Over", {0, 255, 0, 255}, 1}, {"Other", kRed, 2}};
  for (const auto& c : cases) {
    if (c.off) PassSwitch::SetOff(c.off, true);
    RenderTexture::SetActive(target.get());
    Graphics::Clear(true, false);
    // The device's counters run on, so the growth is measured rather than the total.
    const std::uint32_t before = Gpu::Device().Stats().drawCalls;
    // Out of range, a pass number means the first pass, which no name turns off here.
    for (int pass : {-1, 0, 1}) Graphics::DrawMeshNow(*mesh, glm::mat4(1.0f), *material, pass);
    EXPECT_EQ(Gpu::Device().Stats().drawCalls - before, c.draws + 1) << (c.off ? c.off : "none");
    EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(4, 4), c.colour)) << (c.off ? c.off : "none");
    // Switched on again before the next case, and the check after it confirms that pass 1 is no
    // longer skipped.
    if (c.off) PassSwitch::SetOff(c.off, false);
    EXPECT_FALSE(PassSwitch::Skips(*shader, 1));
  }
}

TEST_F(DrawTest, MultisampledTargetResolvesSmoothEdges) {
  auto target = Target(16, 4);
  ASSERT_TRUE(target->Create());
  EXPECT_EQ(target->Samples(), 4);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, true, {0, 0, 0, 1});
  auto material = New<Material>(Shader::Find("Strevo/Unlit"));
  auto triangle = New<Mesh>();
  // The triangle fills the lower left half of the target, with its long edge running from the top
  // left corner to the bottom right.
  const glm::vec3 p[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}};
  const std::uint32_t idx[] = {0, 2, 1};
  triangle->SetVertices(p);
  triangle->SetTriangles(std::span<const std::uint32_t>(idx));
  Graphics::DrawMeshNow(*triangle, glm::mat4(1.0f), *material);
  auto picture = ReadBack(*target);
  int partial = 0;
  for (int i = 0; i < 16; ++i) {
    // The edge cuts through each of these pixels, so with four samples some fall inside and some
    // outside, and the resolved value lies between black and white. With one sample it would be
    // either 0 or 255.
    std::uint8_t v = picture->GetPixel(i, 15 - i).r;  // along the diagonal edge
    partial += v > 20 && v < 235;
  }
  EXPECT_GT(partial, 8);
  // Well inside the triangle the samples agree, so the resolve must leave plain white.
  EXPECT_TRUE(Near(picture->GetPixel(2, 2), {255, 255, 255, 255}));
}

TEST_F(DrawTest, AMultisampledPictureIsResolvedOnceForEachTimeItIsDrawnInto) {
  // The post-processing chain reads the camera's picture in several passes, making it the
  // target again after each: only a draw or clear into it calls for another resolve.
  auto scene = Target(16, 4);
  ASSERT_TRUE(scene->Create());
  auto copy = Target(16);
  auto material = New<Material>(Shader::Find("Strevo/Unlit"));
  material->SetColor("_Color", {1, 0, 0, 1});
  RenderTexture::SetActive(scene.get());
  Graphics::Clear(true, true, {0, 0, 1, 1});
  // Resolves are counted from here on, so earlier work on the device does not matter.
  const std::uint32_t before = Gpu::Device().Stats().resolves;
  for (int pass = 0; pass < 3; ++pass) Graphics::Blit(scene.get(), copy.get());
  // The first blit resolves the clear; the next two find the picture unchanged and reuse the
  // result.
  EXPECT_EQ(Gpu::Device().Stats().resolves - before, 1u);
  // Blit puts back the target that was active before it. That rebinding alone must not count as
  // drawing into the picture.
  EXPECT_EQ(RenderTexture::Active(), scene.get());
  EXPECT_TRUE(Near(ReadBack(*copy)->GetPixel(8, 8), kBlue));

  // A draw into it, with the target bound again as each blit leaves it, shows in the next read.
  RenderTexture::SetActive(scene.get());
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
  Graphics::Blit(scene.get(), copy.get());
  Graphics::Blit(scene.get(), copy.get());
  // The draw makes the resolved copy stale, so the first of the two blits resolves again and the
  // second doesn't: 1 + 1 = 2.
  EXPECT_EQ(Gpu::Device().Stats().resolves - before, 2u);
  EXPECT_TRUE(Near(ReadBack(*copy)->GetPixel(8, 8), kRed));

  // Drawing elsewhere leaves it as it was; a discarded picture needs no resolve either.
  RenderTexture::SetActive(copy.get());
  Graphics::Clear(true, true, {0, 0, 0, 1});
  Graphics::Blit(scene.get(), copy.get());
  EXPECT_EQ(Gpu::Device().Stats().resolves - before, 2u);
  RenderTexture::SetActive(scene.get());
  Graphics::Clear(true, true, {0, 1, 0, 1});
  // The clear just before would have called for a resolve; discarding cancels it, so the count
  // stays at 2. The pixels are not checked, as discarded contents promise nothing.
  scene->DiscardContents();
  Graphics::Blit(scene.get(), copy.get());
  EXPECT_EQ(Gpu::Device().Stats().resolves - before, 2u);
}

TEST_F(DrawTest, BlitCopiesAndBlitThroughAMaterialPass) {
  auto source = Target(8, 1, 0);
  RenderTexture::SetActive(source.get());
  Graphics::Clear(true, false, {1, 0, 0, 1});
  auto destination = Target(8, 1, 0);
  Graphics::Blit(source.get(), destination.get());
  EXPECT_TRUE(Near(ReadBack(*destination)->GetPixel(3, 3), kRed));

  auto tint = New<Material>(Shader::Find("Strevo/Unlit"));
  // Without this keyword the shader would ignore the source and paint the bare tint, (128, 255,
  // 255).
  tint->EnableKeyword("TEXTURED");
  tint->SetColor("_Color", {0.5f, 1, 1, 1});
  Graphics::Blit(source.get(), destination.get(), tint.get(), 0);
  // The red source times the tint: 255 * 0.5 is about 128, while green and blue stay 0 whatever
  // their factor.
  EXPECT_TRUE(Near(ReadBack(*destination)->GetPixel(3, 3), {128, 0, 0, 255}));
  EXPECT_EQ(RenderTexture::Active(), destination.get()) << "ReadBack left it active";
}

// Draws the same frame twice and looks only at the second, when the values and states it needs are
// already set on the device.
TEST_F(DrawTest, ASteadyRedrawUploadsNoUniformAndChangesNoState) {
  auto target = Target(8);
  auto a = New<Material>(Shader::Find("Strevo/Unlit"));
  a->SetColor("_Color", {1, 0, 0, 1});
  auto mesh = Quad(-1, -1, 1, 1);
  auto frame = [&] {
    RenderTexture::SetActive(target.get());
    Graphics::Clear(true, true);
    Graphics::DrawMeshNow(*mesh, glm::mat4(1.0f), *a);
  };
  frame();
  // The first frame pays for the uploads and state changes, so the counts start after it.
  Gpu::Device().ResetStats();
  frame();
  EXPECT_EQ(Gpu::Device().Stats().uniformUploads, 0u);
  EXPECT_EQ(Gpu::Device().Stats().stateChanges, 0u);
  // The draw itself is still issued, so the zeros above don't come from a skipped frame; the clear
  // is not counted as a draw.
  EXPECT_EQ(Gpu::Device().Stats().drawCalls, 1u);
  // Skipping state changes is only right while the device's record agrees with what GL really
  // holds.
  EXPECT_TRUE(Gpu::Device().CacheMatchesGl());
}

TEST_F(DrawTest, MissingOrBrokenShaderDrawsTheStandInAndNamesIt) {
  // A missing shader is named once, when first looked up: forget the stand-ins an earlier test
  // (or an earlier run of this one) left under these names.
  Shader::ForgetAll();
  LogCapture log;
  auto target = Target(8, 1, 0);
  struct Case {
    const char* name;
    const char* source;  // null: look the name up among the shader files
  };
  const Case cases[] = {{"Strevo/NoSuchShader", nullptr},
                        {"../../etc/passwd", nullptr},
                        {"Broken",
                         "#pass A\n#vertex\nvoid main() { nonsense; }\n#fragment\n"
                         "out vec4 c; void main() { c = vec4(1.0); }\n"}};
  for (const auto& c : cases) {
    Ptr<Shader> shader;
    std::string error;
    shader = c.source ? Shader::FromSource(c.name, c.source, &error) : Shader::Find(c.name);
    // Even a failed lookup or compile yields a shader object, so drawing code needs no null check.
    ASSERT_TRUE(shader) << error;
    auto material = New<Material>(shader);
    RenderTexture::SetActive(target.get());
    Graphics::Clear(true, false, {0, 0, 1, 1});
    Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
    EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(4, 4), {128, 128, 128, 255})) << c.name;
    EXPECT_TRUE(log.Contains(std::string("\"") + c.name + "\"")) << c.name;
  }
}

TEST_F(DrawTest, RenderTexturePoolReusesAndFreesIdleTextures) {
  // The pool is shared by the whole program; emptied first, its size can be checked exactly.
  RenderTexture::ClearPool();
  RenderTextureDescriptor d{64, 32};
  auto a = RenderTexture::GetTemporary(d);
  auto b = RenderTexture::GetTemporary(d);
  EXPECT_NE(a, b) << "one in use is never handed out twice";
  RenderTexture::ReleaseTemporary(a);
  // With b still in use, the released texture is the one to hand out again. This takes it out once
  // more, so it has to be released a second time.
  EXPECT_EQ(RenderTexture::GetTemporary(d), a);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(b);
  EXPECT_EQ(RenderTexture::PoolSize(), 2u);
  // Runs kPoolFrames + 1 times, one frame past the limit, after which both idle textures must be
  // gone.
  for (int i = 0; i <= RenderTexture::kPoolFrames; ++i) RenderTexture::EndFrame();
  EXPECT_EQ(RenderTexture::PoolSize(), 0u);
}

TEST_F(DrawTest, PngRoundTripAndPictureStandIns) {
  auto target = Target(8, 1, 0);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, false, {1, 0, 0, 1});
  auto picture = ReadBack(*target);
  // Texture rows count from the bottom, so y = 7 is the top row of eight. One odd pixel in a
  // corner reveals a flipped picture.
  picture->SetPixel(0, 7, {0, 255, 0, 255});  // top left
  std::vector<std::uint8_t> png = picture->EncodeToPNG();
  ASSERT_FALSE(png.empty());
  Image decoded;
  std::string error;
  ASSERT_TRUE(DecodeImage(png, {}, &decoded, &error)) << error;
  EXPECT_EQ(decoded.width, 8);
  // Byte 1 is the green channel of the first decoded pixel. It would be 0 if the rows had been
  // written from the bottom, as the first pixel would then be red.
  EXPECT_EQ(decoded.rgba[1], 255) << "PNG rows run from the top";

  auto loaded = New<Texture2D>();
  ASSERT_TRUE(loaded->LoadImage(png));
  // Loading turns the rows back, so the green pixel returns to where it was set.
  EXPECT_TRUE(Near(loaded->GetPixel(0, 7), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(loaded->GetPixel(5, 5), kRed));

  LogCapture log;
  loaded->name = "avatar of player 7";
  // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 40 keeps the size information
  // but cuts off the pixels: the failure comes after a believable start.
  std::vector<std::uint8_t> broken(png.begin(), png.begin() + 40);
  EXPECT_FALSE(loaded->LoadImage(broken));
  EXPECT_TRUE(log.Contains("\"avatar of player 7\""));
  // The failed load drops the earlier 8 by 8 picture and leaves one grey pixel, so the texture can
  // still be drawn.
  EXPECT_EQ(loaded->Width(), 1);
  EXPECT_TRUE(Near(loaded->GetPixel(0, 0), {128, 128, 128, 255}));
}

}  // namespace

namespace {

TEST_F(DrawTest, MaterialsAndPicturesFromDataFiles) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running side by side out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("render_assets_" + std::to_string(getpid()));
  fs::create_directories(root / "materials");
  fs::create_directories(root / "pictures");
  const std::uint8_t green[] = {0, 255, 0, 255};
  std::vector<std::uint8_t> png = EncodePng(green, 1, 1, 4);
  std::ofstream(root / "pictures/green.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Gives the colour three components, to show that alpha is filled in, and names the picture
  // relative to the root.
  std::ofstream(root / "materials/tinted.yaml") << "type: Material\n"
                                                   "shader: Strevo/Unlit\n"
                                                   "values: {_Color: [1, 0.5, 1], _Gloss: 0.25,"
                                                   " _MainTex: pictures/green.png}\n"
                                                   "keywords: [TEXTURED]\n";
  Shader::Find("Strevo/Unlit");  // known before the root moves
  fs::path previous = Resources::Root();
  Resources::SetRoot(root);
  Ptr<Material> material = Resources::Load<Material>("materials/tinted");
  ASSERT_TRUE(material);
  // Asking for the shader makes the material take in its data, so this has to run before the root
  // moves back and the files are deleted.
  EXPECT_EQ(material->GetShader()->Name(), "Strevo/Unlit");  // takes the data over now
  Resources::SetRoot(previous);
  // Drops what was loaded from the temporary root, so that later loads don't find it; the test's
  // own pointer keeps the material alive.
  Resources::ClearCache();
  fs::remove_all(root);

  EXPECT_TRUE(material->IsKeywordEnabled("TEXTURED"));
  EXPECT_FLOAT_EQ(material->GetFloat("_Gloss"), 0.25f);
  EXPECT_EQ(material->GetVector("_Color"), glm::vec4(1, 0.5f, 1, 1)) << "alpha defaults to 1";
  auto target = Target(8, 1, 0);
  RenderTexture::SetActive(target.get());
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
  // The green texel times the colour (1, 0.5, 1) leaves 255 * 0.5, about 128, in green alone, so
  // picture, keyword and value all came through.
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(4, 4), {0, 128, 0, 255}));

  LogCapture log;
  EXPECT_EQ(Texture2D::Load("pictures/none.png")->GetPixel(0, 0), (Color32{128, 128, 128, 255}));
  EXPECT_TRUE(log.Contains("\"pictures/none.png\""));
}

}  // namespace
