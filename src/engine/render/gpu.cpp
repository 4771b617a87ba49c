/*
 * Stands between the renderer and GL and drops calls that would change nothing. Each setter
 * compares its value with the cached one, calls GL only on a difference and then updates the
 * cache, so GL state changed elsewhere must be followed by `InvalidateState`. Without a live
 * context the same paths run, counting and caching, but GL is not called. Clears and draws also
 * take a rising serial number, kept per framebuffer, which tells when a framebuffer was last
 * written.
 */
#include "engine/render/gpu.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/render/shader_source.h"

namespace {

// Indexed by the enum's value, so the order here must follow `CompareFunc`.
GLenum CompareToGl(CompareFunc f) {
  static constexpr GLenum table[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return table[static_cast<int>(f)];
}

GLenum TargetToGl(TextureTarget t) {
  return t == TextureTarget::CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

struct BlendFactors {
  GLenum src, dst, srcAlpha, dstAlpha;
};

BlendFactors BlendToGl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Alpha:
      return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Premultiplied:
      return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // Additive and multiply leave the target's alpha as it was.
    case BlendMode::Additive:
      return {GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE};
    case BlendMode::Multiply:
      return {GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE};
    case BlendMode::Off:
      break;
  }
  return {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
}

}  // namespace

Gpu& Gpu::Device() {
  static Gpu device;
  return device;
}

std::string Gpu::RendererName() const {
  if (!live_) return {};
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

std::string Gpu::VendorName() const {
  if (!live_) return {};
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  return s ? s : "";
}

void Gpu::Start(bool live) {
  live_ = live;
  ++generation_;
  // Must come before the list is cleared, because it files the bound framebuffer's last write
  // there.
  InvalidateState();
  // The framebuffers of the earlier context are gone, and their names may be made again.
  lastWrites_.clear();
  boundLastWrite_ = 0;
  if (!live_) return;
  // Settings that never change afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are tightly packed. With GL's default of 4, a row of three one-byte texels would be taken
  // as four bytes long.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The world is left-handed (x right, y up, z forward): front faces wind clockwise as seen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // What a vertex array without that array reads: white, facing up, no texture coordinates.
  glVertexAttrib4f(kSlotNormal, 0.0f, 1.0f, 0.0f, 0.0f);
  glVertexAttrib4f(kSlotTangent, 1.0f, 0.0f, 0.0f, 1.0f);
  glVertexAttrib4f(kSlotColor, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib4f(kSlotUV0, 0.0f, 0.0f, 0.0f, 0.0f);
  glVertexAttrib4f(kSlotUV1, 0.0f, 0.0f, 0.0f, 0.0f);
  for (std::uint32_t slot = kSlotData0; slot <= kSlotData3; ++slot)
    glVertexAttrib4f(slot, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Sets every cached value to one that real state does not take, so the next setter of each reaches
// GL.
void Gpu::InvalidateState() {
  // Needs the bound framebuffer's name, which the next line forgets.
  KeepLastWrite();
  program_ = vao_ = arrayBuffer_ = readFramebuffer_ = drawFramebuffer_ = renderbuffer_ = kUnknown;
  activeUnit_ = -1;
  units_.fill({});
  viewport_ = scissor_ = {-1, -1, -1, -1};
  scissorOn_ = -1;
  blendOn_ = blendMode_ = depthOn_ = depthFunc_ = depthWrite_ = -1;
  cullOn_ = cullFace_ = colorWrite_ = -1;
  clearColor_ = {-1, -1, -1, -1};
}

// Counts the call either way, but returns true only if GL must be called. Callers update their
// cached value whatever the result, so the counts also work without a live context.
bool Gpu::Changed(bool differs) {
  if (differs) {
    ++stats_.stateChanges;
  } else {
    ++stats_.skippedChanges;
  }
  return differs && live_;
}

// Without a live context the create methods hand out names of their own, so callers can hold, bind
// and delete objects as usual.
std::uint32_t Gpu::CreateBuffer() {
  if (!live_) return NextName();
  GLuint name = 0;
  glGenBuffers(1, &name);
  return name;
}
std::uint32_t Gpu::CreateVertexArray() {
  if (!live_) return NextName();
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return name;
}
std::uint32_t Gpu::CreateTexture() {
  if (!live_) return NextName();
  GLuint name = 0;
  glGenTextures(1, &name);
  return name;
}
std::uint32_t Gpu::CreateFramebuffer() {
  if (!live_) return NextName();
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  return name;
}
std::uint32_t Gpu::CreateRenderbuffer() {
  if (!live_) return NextName();
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  return name;
}

// GL unbinds a deleted object from the current bindings; the cache must follow.
void Gpu::DeleteBuffer(std::uint32_t name) {
  if (name == 0) return;
  ForgetName(name, arrayBuffer_);
  if (live_) glDeleteBuffers(1, &name);
}
void Gpu::DeleteVertexArray(std::uint32_t name) {
  if (name == 0) return;
  ForgetName(name, vao_);
  if (live_) glDeleteVertexArrays(1, &name);
}
void Gpu::DeleteTexture(std::uint32_t name) {
  if (name == 0) return;
  // One texture may be bound on several units, so all of them are searched.
  for (auto& unit : units_) {
    ForgetName(name, unit.texture2D);
    ForgetName(name, unit.cubeMap);
  }
  if (live_) glDeleteTextures(1, &name);
}
void Gpu::DeleteFramebuffer(std::uint32_t name) {
  if (name == 0) return;
  if (drawFramebuffer_ == name) boundLastWrite_ = 0;
  // GL may give the name out again, and a new framebuffer must not inherit the old one's writes.
  std::erase_if(lastWrites_, [name](const auto& entry) { return entry.first == name; });
  ForgetName(name, readFramebuffer_);
  ForgetName(name, drawFramebuffer_);
  if (live_) glDeleteFramebuffers(1, &name);
}
void Gpu::DeleteRenderbuffer(std::uint32_t name) {
  if (name == 0) return;
  ForgetName(name, renderbuffer_);
  if (live_) glDeleteRenderbuffers(1, &name);
}
void Gpu::DeleteProgram(std::uint32_t name) {
  if (name == 0) return;
  ForgetName(name, program_);
  if (live_) glDeleteProgram(name);
}

void Gpu::UseProgram(std::uint32_t program) {
  if (Changed(program_ != program)) glUseProgram(program);
  program_ = program;
}

void Gpu::BindVertexArray(std::uint32_t vao) {
  if (Changed(vao_ != vao)) glBindVertexArray(vao);
  vao_ = vao;
}

void Gpu::BindArrayBuffer(std::uint32_t buffer) {
  if (Changed(arrayBuffer_ != buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
  arrayBuffer_ = buffer;
}

// GL keeps a 2D and a cube map binding per unit, hence two slots. A texture already in its slot
// returns early and leaves the active unit alone. Units out of range are ignored.
void Gpu::BindTexture(int unit, TextureTarget target, std::uint32_t texture) {
  if (unit < 0 || unit >= kTextureUnits) return;
  std::uint32_t& slot =
      target == TextureTarget::CubeMap ? units_[unit].cubeMap : units_[unit].texture2D;
  if (slot == texture) {
    ++stats_.skippedChanges;
    return;
  }
  if (Changed(activeUnit_ != unit)) glActiveTexture(GL_TEXTURE0 + unit);
  activeUnit_ = unit;
  ++stats_.stateChanges;
  if (live_) glBindTexture(TargetToGl(target), texture);
  slot = texture;
}

void Gpu::BindTextureForUpload(TextureTarget target, std::uint32_t texture) {
  // Uploads use the last unit, so textures bound on the lower ones stay bound.
  constexpr int unit = kTextureUnits - 1;
  BindTexture(unit, target, texture);
  // Uploads go to the active unit's texture: when the texture was already bound there, the
  // binding above changed nothing, and another unit may still be the active one.
  if (Changed(activeUnit_ != unit)) glActiveTexture(GL_TEXTURE0 + unit);
  activeUnit_ = unit;
}

void Gpu::BindFramebuffer(std::uint32_t framebuffer) {
  if (drawFramebuffer_ != framebuffer) {
    // The old framebuffer's serial is filed while its name is still cached, then the new one's is
    // fetched. Between binds a draw updates only `boundLastWrite_` and needs no search.
    KeepLastWrite();
    boundLastWrite_ = LastWriteTo(framebuffer);
  }
  bool differs = readFramebuffer_ != framebuffer || drawFramebuffer_ != framebuffer;
  if (Changed(differs)) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  readFramebuffer_ = drawFramebuffer_ = framebuffer;
}
// Leaves the write serials alone, since reading writes nothing.
void Gpu::BindReadFramebuffer(std::uint32_t framebuffer) {
  if (Changed(readFramebuffer_ != framebuffer)) glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  readFramebuffer_ = framebuffer;
}
void Gpu::BindDrawFramebuffer(std::uint32_t framebuffer) {
  if (drawFramebuffer_ != framebuffer) {
    KeepLastWrite();
    boundLastWrite_ = LastWriteTo(framebuffer);
  }
  if (Changed(drawFramebuffer_ != framebuffer)) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  drawFramebuffer_ = framebuffer;
}
void Gpu::BindRenderbuffer(std::uint32_t renderbuffer) {
  if (Changed(renderbuffer_ != renderbuffer)) glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  renderbuffer_ = renderbuffer;
}

void Gpu::Viewport(const IntRect& rect) {
  if (Changed(!(viewport_ == rect))) glViewport(rect.x, rect.y, rect.width, rect.height);
  viewport_ = rect;
}

void Gpu::Scissor(const IntRect& rect) {
  // An empty rectangle means no scissoring, not that everything is cut. The cached rectangle
  // stays, so turning the test on again with the same one sends only the enable.
  int on = rect.width > 0 && rect.height > 0 ? 1 : 0;
  if (Changed(scissorOn_ != on)) {
    if (on) {
      glEnable(GL_SCISSOR_TEST);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  scissorOn_ = on;
  if (!on) return;
  if (Changed(!(scissor_ == rect))) glScissor(rect.x, rect.y, rect.width, rect.height);
  scissor_ = rect;
}

// An unknown state is -1, which differs from both 0 and 1, so the first call always counts as a
// change.
void Gpu::Toggle(int& cached, bool on, unsigned cap) {
  if (Changed(cached != static_cast<int>(on))) {
    if (on) {
      glEnable(cap);
    } else {
      glDisable(cap);
    }
  }
  cached = on;
}

void Gpu::SetRenderState(const RenderState& s) {
  Toggle(blendOn_, s.blend != BlendMode::Off, GL_BLEND);
  // The factors of a feature that is off are neither sent nor cached, so the cache still holds
  // what GL last received. Depth function and cull face work the same way.
  if (s.blend != BlendMode::Off) {
    if (Changed(blendMode_ != static_cast<int>(s.blend))) {
      BlendFactors f = BlendToGl(s.blend);
      glBlendFuncSeparate(f.src, f.dst, f.srcAlpha, f.dstAlpha);
    }
    blendMode_ = static_cast<int>(s.blend);
  }
  // GL writes no depth while the test is off, so "always, no write" is the test switched off.
  bool depthOn = s.depthTest != CompareFunc::Always || s.depthWrite;
  // `Always` with depth write keeps the test on, or the write would be lost.
  Toggle(depthOn_, depthOn, GL_DEPTH_TEST);
  if (depthOn) {
    if (Changed(depthFunc_ != static_cast<int>(s.depthTest))) glDepthFunc(CompareToGl(s.depthTest));
    depthFunc_ = static_cast<int>(s.depthTest);
  }
  if (Changed(depthWrite_ != static_cast<int>(s.depthWrite))) glDepthMask(s.depthWrite);
  depthWrite_ = s.depthWrite;
  Toggle(cullOn_, s.cull != CullMode::Off, GL_CULL_FACE);
  if (s.cull != CullMode::Off) {
    if (Changed(cullFace_ != static_cast<int>(s.cull)))
      glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    cullFace_ = static_cast<int>(s.cull);
  }
  if (Changed(colorWrite_ != static_cast<int>(s.colorWrite)))
    glColorMask(s.colorWrite, s.colorWrite, s.colorWrite, s.colorWrite);
  colorWrite_ = s.colorWrite;
}

void Gpu::ClearColorValue(float r, float g, float b, float a) {
  std::array<float, 4> c{r, g, b, a};
  if (Changed(clearColor_ != c)) glClearColor(r, g, b, a);
  clearColor_ = c;
}

void Gpu::Clear(bool color, bool depth) {
  if (!color && !depth) return;
  // Masks apply to clears too: open them, and leave them open for the cache to know.
  if (color) {
    if (Changed(colorWrite_ != 1)) glColorMask(true, true, true, true);
    colorWrite_ = 1;
  }
  if (depth) {
    if (Changed(depthWrite_ != 1)) glDepthMask(true);
    depthWrite_ = 1;
  }
  // Noted without a live context too, so the serials advance the same way.
  NoteWrite();
  // The scissor test is left as it stands, and GL applies it to clears: with it on, only the
  // rectangle is cleared.
  if (live_) glClear((color ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u));
}

// `count` and `firstIndex` are in indices, not triangles or bytes. Nothing is counted or noted for
// a count of zero or less.
void Gpu::DrawTriangles(int count, bool wideIndices, std::uint32_t firstIndex) {
  if (count <= 0) return;
  ++stats_.drawCalls;
  stats_.triangles += static_cast<std::uint32_t>(count / 3);
  NoteWrite();
  if (!live_) return;
  // GL wants a byte offset into the bound index buffer: first index 6 is byte 12 with 16-bit
  // indices and byte 24 with 32-bit ones.
  std::uintptr_t offset = static_cast<std::uintptr_t>(firstIndex) * (wideIndices ? 4u : 2u);
  glDrawElements(GL_TRIANGLES, count, wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(offset));
}

// While the bound framebuffer is unknown, the write cannot be credited to one, so it is kept apart
// and `LastWriteTo` counts it for all.
void Gpu::NoteWrite() {
  ++writeSerial_;
  if (drawFramebuffer_ == kUnknown)
    unknownLastWrite_ = writeSerial_;
  else
    boundLastWrite_ = writeSerial_;
}

void Gpu::KeepLastWrite() {
  // A serial of 0 means no write is known, so there is nothing to file.
  if (drawFramebuffer_ == kUnknown || boundLastWrite_ == 0) return;
  for (auto& [name, last] : lastWrites_) {
    if (name == drawFramebuffer_) {
      last = boundLastWrite_;
      return;
    }
  }
  lastWrites_.emplace_back(drawFramebuffer_, boundLastWrite_);
}

std::uint64_t Gpu::LastWriteTo(std::uint32_t framebuffer) const {
  std::uint64_t last = 0;
  // The bound framebuffer's entry in the list may be out of date, as its serial is filed only when
  // the binding changes.
  if (framebuffer != kUnknown && framebuffer == drawFramebuffer_) {
    last = boundLastWrite_;
  } else {
    for (const auto& [name, written] : lastWrites_) {
      if (name == framebuffer) last = written;
    }
  }
  // Where a write went while the binding was not known, any framebuffer may hold it.
  return std::max(last, unknownLastWrite_);
}

// Compares the cache with what GL reports. A value the cache does not know counts as a match, so
// this is true right after `InvalidateState`. Blend factors, cull face, scissor rectangle and
// clear colour are not compared.
bool Gpu::CacheMatchesGl() const {
  if (!live_) return true;
  auto get = [](GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return static_cast<std::uint32_t>(v);
  };
  auto known = [](std::uint32_t cached, std::uint32_t actual) {
    return cached == kUnknown || cached == actual;
  };
  bool ok = known(program_, get(GL_CURRENT_PROGRAM)) && known(vao_, get(GL_VERTEX_ARRAY_BINDING)) &&
            known(arrayBuffer_, get(GL_ARRAY_BUFFER_BINDING)) &&
            known(readFramebuffer_, get(GL_READ_FRAMEBUFFER_BINDING)) &&
            known(drawFramebuffer_, get(GL_DRAW_FRAMEBUFFER_BINDING)) &&
            known(renderbuffer_, get(GL_RENDERBUFFER_BINDING));
  // GL reports texture bindings for the active unit only, so the loop has to switch units. The one
  // found here is put back afterwards, and only then compared with the cache.
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  for (int unit = 0; unit < kTextureUnits; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    ok = ok && known(units_[unit].texture2D, get(GL_TEXTURE_BINDING_2D)) &&
         known(units_[unit].cubeMap, get(GL_TEXTURE_BINDING_CUBE_MAP));
  }
  glActiveTexture(static_cast<GLenum>(active));
  ok = ok && (activeUnit_ < 0 || static_cast<GLint>(GL_TEXTURE0 + activeUnit_) == active);
  if (viewport_.width >= 0) {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    ok = ok && IntRect{v[0], v[1], v[2], v[3]} == viewport_;
  }
  if (scissorOn_ >= 0) ok = ok && (glIsEnabled(GL_SCISSOR_TEST) != 0) == (scissorOn_ == 1);
  auto flag = [](int cached, bool actual) { return cached < 0 || (cached == 1) == actual; };
  GLboolean mask = 0;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  GLboolean colors[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, colors);
  // One colour channel is enough, because this class sets all four alike.
  ok = ok && flag(depthWrite_, mask != 0) && flag(colorWrite_, colors[0] != 0) &&
       flag(blendOn_, glIsEnabled(GL_BLEND) != 0) &&
       flag(depthOn_, glIsEnabled(GL_DEPTH_TEST) != 0) &&
       flag(cullOn_, glIsEnabled(GL_CULL_FACE) != 0);
  // An unknown function is -1, which must not reach the table lookup.
  if (depthFunc_ >= 0)
    ok = ok && get(GL_DEPTH_FUNC) == CompareToGl(static_cast<CompareFunc>(depthFunc_));
  return ok;
}
