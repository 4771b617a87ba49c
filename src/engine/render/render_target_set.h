#pragma once
// Two render textures drawn into at once: one draw writes the fragment shader's output 0 into
// the first and output 1 into the second.
//
// The set holds its two textures (shared with their other owners) and one framebuffer that has
// both as colour attachments; its size is the first texture's. Both must be single-sampled and
// of one size. `Create` makes the framebuffer (on first use, too) and reports false, with a
// warning naming the pair, when the pair breaks that rule, when the driver offers fewer than two
// draw buffers or when it finds the framebuffer incomplete; a caller then draws each texture in
// a pass of its own. A texture whose GPU buffers were made again is attached again at the next
// use. Main thread only.

#include <cstdint>

#include "engine/render/render_texture.h"
#include "engine/runtime/object.h"

class RenderTargetSet : public Object {
 public:
  RenderTargetSet(Ptr<RenderTexture> first, Ptr<RenderTexture> second);
  ~RenderTargetSet() override;
  RenderTargetSet(const RenderTargetSet&) = delete;
  RenderTargetSet& operator=(const RenderTargetSet&) = delete;

  RenderTexture& First() const { return *first_; }
  RenderTexture& Second() const { return *second_; }

  // Makes the framebuffer; false when it cannot be drawn into (see above). A refused pair is
  // not tried again.
  bool Create();
  bool Refused() const { return refused_; }

  // Makes the set the target of draws and clears, with the viewport of its size. Any later
  // `RenderTexture::SetActive` ends it. Does nothing and returns false for a refused set.
  static bool SetActive(RenderTargetSet& set);

 private:
  bool Attached() const;
  void ReleaseFramebuffer();

  Ptr<RenderTexture> first_, second_;
  std::uint32_t framebuffer_ = 0;
  std::uint32_t generation_ = 0;
  // The makings of the two textures' buffers that are attached now.
  std::uint32_t firstMade_ = 0, secondMade_ = 0;
  bool refused_ = false;
};
