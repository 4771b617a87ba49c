#pragma once
// Makes and releases the off-screen pictures of the rendering layer (the post-processing chain,
// the planar reflection) with one size convention: the screen's sides at the quality level's
// render scale (`RenderScaleOf`; the whole screen at Low, whose camera scales itself), rounded
// up to a multiple of 4, taken when first asked and kept. Pictures are RGBA with 8 bits a
// channel, bilinear and clamped; multisampling follows the quality level.

#include <string>

#include <glm/vec2.hpp>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class RenderTexture;

class RenderTexturesManager : public Object {
  REFLECTED;

 public:
  // The scene's pictures' sides: the screen's at the level's scale, rounded up to a multiple
  // of 4 (0 while there is no screen yet).
  int ScreenWidth();
  int ScreenHeight();
  // The same for a screen of this size at the stored level, not kept.
  static glm::ivec2 SceneSize(int screenWidth, int screenHeight);
  // Takes the screen size again at the next use (after the window changed size).
  void ForgetScreenSize();

  static bool MsaaEnabled();
  static int CameraMsaaLevel();
  static int GetReflectionMssaLevel(bool inGarage);

  // "CameraRT": the screen-sized picture the main camera draws into, with 24-bit depth.
  Ptr<RenderTexture> CreateCameraRT();
  // "PlanarReflectionRT": a fraction of the screen, with 24-bit depth.
  Ptr<RenderTexture> GetPlanarReflectionRT(float resolutionFactor, bool inGarage);
  // A fraction of the screen size, without depth.
  Ptr<RenderTexture> CreateOffscreenRenderTexture(const std::string& name, float factorX,
                                                  float factorY);
  Ptr<RenderTexture> CreateOffscreenRenderTextureFixedSize(const std::string& name, int width,
                                                           int height);
  static Ptr<RenderTexture> CreateRT(const std::string& name, int width, int height, int depthBits,
                                     int samples = 1);
  // Discards and frees the picture's buffers at once; null does nothing.
  static void ReleaseRenderTexture(RenderTexture* texture);
  static int AdjustOffscreenDimension(int d) { return (d + 3) / 4 * 4; }

 private:
  void TakeScreenSize();
  int screenWidth_ = -1;
  int screenHeight_ = -1;
};
