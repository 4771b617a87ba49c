#include "render/render_textures_manager.h"

#include "core/injector.h"
#include "core/log.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/format.h"
#include "render/quality_settings.h"

REFLECT(RenderTexturesManager, Object);
SERVICE(RenderTexturesManager)

void RenderTexturesManager::TakeScreenSize() {
  if (screenWidth_ > 0 && screenHeight_ > 0) return;
  int w = RenderTexture::ScreenWidth(), h = RenderTexture::ScreenHeight();
  if (w <= 0 || h <= 0) return;  // no screen yet: asked again next time
  screenWidth_ = AdjustOffscreenDimension(w);
  screenHeight_ = AdjustOffscreenDimension(h);
}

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

Ptr<RenderTexture> RenderTexturesManager::GetPlanarReflectionRT(float factor, bool inGarage) {
  int samples = MsaaEnabled() ? GetReflectionMssaLevel(inGarage) : 1;
  auto texture = CreateRT("PlanarReflectionRT", static_cast<int>(ScreenWidth() * factor),
                          static_cast<int>(ScreenHeight() * factor), 24, samples);
  Log::Info(Format("Msaa enabled {0} level {1}", MsaaEnabled() ? "True" : "False",
                   texture->Descriptor().samples));
  return texture;
}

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

void RenderTexturesManager::ReleaseRenderTexture(RenderTexture* texture) {
  if (!texture) return;
  texture->DiscardContents(true, true);
  texture->ReleaseBuffers();
}
