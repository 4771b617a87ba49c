/*
 * Decides how large the scene is drawn and creates the render textures that depend on that size.
 * The size comes from the screen and the quality level, is worked out once and then kept until
 * ForgetScreenSize. Textures are handed to the caller and not tracked here, so those made earlier
 * keep their size and sample count when the quality changes.
 */
#include "render/render_textures_manager.h"

#include <algorithm>
#include <cmath>

#include "core/injector.h"
#include "core/log.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/format.h"
#include "render/quality_settings.h"

REFLECT(RenderTexturesManager, Object);
SERVICE(RenderTexturesManager)

glm::ivec2 RenderTexturesManager::SceneSize(int width, int height) {
  // TakeScreenSize reads {0, 0} as "not known yet" and stores nothing.
  if (width <= 0 || height <= 0) return {0, 0};
  // Low has no chain; its camera scales itself.
  QualityLevel level = CurrentQualityLevel();
  RenderScale scale = level == QualityLevel::Low ? RenderScale{} : RenderScaleOf(level);
  float f = std::clamp(scale.fraction, 0.1f, 1.0f);
  // The line limit lowers the factor for both sides, which keeps the picture's shape. For a 2400 x
  // 1080 screen with fraction 0.9 and a limit of 720, 972 lines are too many, so f becomes 0.667
  // and the size 1600 x 720 before AdjustOffscreenDimension.
  if (scale.maxLines > 0 && static_cast<float>(height) * f > static_cast<float>(scale.maxLines))
    f = static_cast<float>(scale.maxLines) / static_cast<float>(height);
  // At least one pixel goes in, even where a small side would round to zero.
  auto side = [f](int d) {
    return AdjustOffscreenDimension(std::max(1, static_cast<int>(std::lround(d * f))));
  };
  return {side(width), side(height)};
}

void RenderTexturesManager::TakeScreenSize() {
  if (screenWidth_ > 0 && screenHeight_ > 0) return;
  glm::ivec2 size = SceneSize(RenderTexture::ScreenWidth(), RenderTexture::ScreenHeight());
  if (size.x <= 0 || size.y <= 0) return;  // no screen yet: asked again next time
  screenWidth_ = size.x;
  screenHeight_ = size.y;
}

// Gives 0 while the screen is unknown; CreateRT raises that to 1, so a texture made too early is a
// single pixel and has to be made again.
int RenderTexturesManager::ScreenWidth() {
  TakeScreenSize();
  return std::max(screenWidth_, 0);
}

int RenderTexturesManager::ScreenHeight() {
  TakeScreenSize();
  return std::max(screenHeight_, 0);
}

void RenderTexturesManager::ForgetScreenSize() {
  screenWidth_ = screenHeight_ = -1;
}

bool RenderTexturesManager::MsaaEnabled() {
  return static_cast<int>(CurrentQualityLevel()) > static_cast<int>(QualityLevel::Medium);
}

int RenderTexturesManager::CameraMsaaLevel() {
  int level = static_cast<int>(CurrentQualityLevel());
  int high = static_cast<int>(QualityLevel::High);
  return level < high ? 1 : level == high ? 2 : 4;
}

// In the garage this matches the camera's sample count; elsewhere it is half: 1 instead of 2 at
// High, 2 instead of 4 above it.
int RenderTexturesManager::GetReflectionMssaLevel(bool inGarage) {
  int level = static_cast<int>(CurrentQualityLevel());
  int high = static_cast<int>(QualityLevel::High);
  if (level < high) return 1;
  if (level == high) return inGarage ? 2 : 1;
  return inGarage ? 4 : 2;
}

Ptr<RenderTexture> RenderTexturesManager::CreateRT(const std::string& name, int width, int height,
                                                   int depthBits, int samples) {
  RenderTextureDescriptor d;
  d.width = std::max(width, 1);
  d.height = std::max(height, 1);
  d.format = TextureFormat::RGBA8;
  d.depthBits = depthBits;
  d.samples = samples;
  auto texture = New<RenderTexture>(d);
  texture->name = name;
  texture->SetFilter(FilterMode::Bilinear);
  texture->SetWrap(WrapMode::Clamp);
  return texture;
}

Ptr<RenderTexture> RenderTexturesManager::CreateCameraRT() {
  int samples = MsaaEnabled() ? CameraMsaaLevel() : 1;
  auto texture = CreateRT("CameraRT", ScreenWidth(), ScreenHeight(), 24, samples);
  Log::Info(Format("Msaa enabled {0} level {1}", MsaaEnabled() ? "True" : "False",
                   texture->Descriptor().samples));
  return texture;
}

// The factor applies to each side, so 0.5 on a 1600 x 720 scene gives 800 x 360, a quarter of the
// pixels. Fractions of a pixel are cut off.
Ptr<RenderTexture> RenderTexturesManager::GetPlanarReflectionRT(float factor, bool inGarage) {
  int samples = MsaaEnabled() ? GetReflectionMssaLevel(inGarage) : 1;
  auto texture = CreateRT("PlanarReflectionRT", static_cast<int>(ScreenWidth() * factor),
                          static_cast<int>(ScreenHeight() * factor), 24, samples);
  Log::Info(Format("Msaa enabled {0} level {1}", MsaaEnabled() ? "True" : "False",
                   texture->Descriptor().samples));
  return texture;
}

// Made without a depth buffer, so it suits full-screen passes rather than geometry that needs
// depth testing.
Ptr<RenderTexture> RenderTexturesManager::CreateOffscreenRenderTexture(const std::string& name,
                                                                       float factorX,
                                                                       float factorY) {
  return CreateRT(name, static_cast<int>(ScreenWidth() * factorX),
                  static_cast<int>(ScreenHeight() * factorY), 0);
}

Ptr<RenderTexture> RenderTexturesManager::CreateOffscreenRenderTextureFixedSize(
    const std::string& name, int width, int height) {
  return CreateRT(name, width, height, 0);
}

// Frees the buffers but not the object, which lives on as long as its owner holds it. Null is
// ignored.
void RenderTexturesManager::ReleaseRenderTexture(RenderTexture* texture) {
  if (!texture) return;
  texture->DiscardContents(true, true);
  texture->ReleaseBuffers();
}
