#pragma once
// The GL state of the process's one rendering context, cached so that no state call is issued
// twice with the same value.
//
// Every GL call of the renderer goes through a live `Gpu` or is skipped when the device is not
// live: with no GL at all (fast headless runs) each call is a cheap no-op and object names are
// counted out locally, so that the code above behaves the same. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class BlendMode : std::uint8_t { Off, Alpha, Premultiplied, Additive, Multiply };
enum class CompareFunc : std::uint8_t {
  Never,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always
};
enum class CullMode : std::uint8_t { Off, Back, Front };

// The fixed-function state a shader pass asks for.
struct RenderState {
  BlendMode blend = BlendMode::Off;
  CompareFunc depthTest = CompareFunc::LessEqual;
  bool depthWrite = true;
  CullMode cull = CullMode::Back;
  bool colorWrite = true;
  bool operator==(const RenderState&) const = default;
};

struct IntRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const IntRect&) const = default;
};

enum class TextureTarget : std::uint8_t { Texture2D, CubeMap };

// Counts since the last `ResetStats`, for tests and the frame-rate overlay.
struct GpuStats {
  std::uint32_t drawCalls = 0;
  std::uint32_t triangles = 0;
  std::uint32_t stateChanges = 0;    // state calls that reached GL
  std::uint32_t skippedChanges = 0;  // calls the cache found redundant
  std::uint32_t uniformUploads = 0;
  std::uint32_t resolves = 0;  // multisampled pictures resolved into their textures
};

class Gpu {
 public:
  static constexpr int kTextureUnits = 16;

  // The process's device. Not live until `Start(true)`; a device that was never started draws
  // nothing.
  static Gpu& Device();

  // Starts the device on the context that is current now (live) or with no GL at all, and
  // forgets the cached state. Sets the state GL starts with.
  void Start(bool live);
  bool Live() const { return live_; }
  // Counts the starts: a GL name made under another generation belongs to a context that is
  // gone, so its holder forgets it instead of using or deleting it.
  std::uint32_t Generation() const { return generation_; }
  // The driver's names of the renderer and its vendor; empty when not live.
  std::string RendererName() const;
  std::string VendorName() const;

  // Forgets the cache, for when code outside the renderer touched GL.
  void InvalidateState();
  // True when every cached value matches what GL reports; tests use this.
  bool CacheMatchesGl() const;

  // Names of GL objects. Without GL they are counted out from 1 so that 0 stays "none".
  std::uint32_t CreateBuffer();
  std::uint32_t CreateVertexArray();
  std::uint32_t CreateTexture();
  std::uint32_t CreateFramebuffer();
  std::uint32_t CreateRenderbuffer();
  void DeleteBuffer(std::uint32_t name);
  void DeleteVertexArray(std::uint32_t name);
  void DeleteTexture(std::uint32_t name);
  void DeleteFramebuffer(std::uint32_t name);
  void DeleteRenderbuffer(std::uint32_t name);
  void DeleteProgram(std::uint32_t name);

  void UseProgram(std::uint32_t program);
  void BindVertexArray(std::uint32_t vao);
  void BindArrayBuffer(std::uint32_t buffer);
  void BindTexture(int unit, TextureTarget target, std::uint32_t texture);
  // Binds for an upload on the last unit, which draws never use for sampling.
  void BindTextureForUpload(TextureTarget target, std::uint32_t texture);
  void BindFramebuffer(std::uint32_t framebuffer);
  void BindReadFramebuffer(std::uint32_t framebuffer);
  void BindDrawFramebuffer(std::uint32_t framebuffer);
  void BindRenderbuffer(std::uint32_t renderbuffer);
  void Viewport(const IntRect& rect);
  // An empty rectangle switches the scissor test off.
  void Scissor(const IntRect& rect);
  void SetRenderState(const RenderState& state);
  void ClearColorValue(float r, float g, float b, float a);

  // Clears the bound target's colour and/or depth. Depth writes and the colour mask are opened
  // for the clear, so the cached state is respected.
  void Clear(bool color, bool depth);
  // Draws `count` indices of the bound vertex array (16-bit or 32-bit) as triangles.
  void DrawTriangles(int count, bool wideIndices, std::uint32_t firstIndex);

  // A number that grows with every clear and draw, and the value it had at the last clear or
  // draw into `framebuffer` (0 if none since the device started). A picture whose target was
  // bound again without anything drawn into it is still what it was.
  std::uint64_t WriteSerial() const { return writeSerial_; }
  std::uint64_t LastWriteTo(std::uint32_t framebuffer) const;

  void CountUniformUpload() { ++stats_.uniformUploads; }
  void CountResolve() { ++stats_.resolves; }
  const GpuStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 private:
  bool Changed(bool differs);
  void Toggle(int& cached, bool on, unsigned cap);
  std::uint32_t NextName() { return ++nextName_; }
  void ForgetName(std::uint32_t name, std::uint32_t& slot) {
    if (slot == name) slot = kUnknown;
  }

  static constexpr std::uint32_t kUnknown = 0xffffffffu;

  // Notes a clear or draw into the bound draw framebuffer.
  void NoteWrite();
  // Keeps the bound draw framebuffer's last write before another is bound.
  void KeepLastWrite();

  bool live_ = false;
  std::uint32_t generation_ = 0;
  std::uint32_t nextName_ = 0;
  GpuStats stats_;
  std::uint64_t writeSerial_ = 0;
  std::uint64_t boundLastWrite_ = 0;    // the bound draw framebuffer's
  std::uint64_t unknownLastWrite_ = 0;  // a write while the bound one was not known
  std::vector<std::pair<std::uint32_t, std::uint64_t>> lastWrites_;  // the others'

  std::uint32_t program_ = kUnknown;
  std::uint32_t vao_ = kUnknown;
  std::uint32_t arrayBuffer_ = kUnknown;
  std::uint32_t readFramebuffer_ = kUnknown;
  std::uint32_t drawFramebuffer_ = kUnknown;
  std::uint32_t renderbuffer_ = kUnknown;
  int activeUnit_ = -1;
  struct UnitBinding {
    std::uint32_t texture2D = kUnknown;
    std::uint32_t cubeMap = kUnknown;
  };
  std::array<UnitBinding, kTextureUnits> units_{};
  IntRect viewport_{-1, -1, -1, -1};
  IntRect scissor_{-1, -1, -1, -1};
  int scissorOn_ = -1;
  // Each fixed-function value as GL holds it; -1 while unknown.
  int blendOn_ = -1;
  int blendMode_ = -1;
  int depthOn_ = -1;
  int depthFunc_ = -1;
  int depthWrite_ = -1;
  int cullOn_ = -1;
  int cullFace_ = -1;
  int colorWrite_ = -1;
  std::array<float, 4> clearColor_{-1, -1, -1, -1};
};
