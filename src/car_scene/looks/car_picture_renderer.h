#pragma once

// Renders a scene camera into a picture under picture conditions (post effects off, the
// "CAR_PICTURE_RENDER" keyword on, transparent materials blended for a transparent
// background) and keeps it in the cache folders: car thumbnails for the dealer and the car
// lists, and the square garage button background of the current car.
//
//   Inject<CarPictureRenderer> pictures{this};
//   pictures->RenderAndSaveThumbnail(std::to_string(playerCar->Id()), length, height, *camera);
//
// Without a GL driver nothing is drawn and no file is written. Main thread only.

#include <map>
#include <string>
#include <string_view>

#include "core/injector.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"

class Camera;
class CarGarage;
class PlayerCar;
class CarAssetManager;
class Settings;

class CarPictureRenderer : public Object {
  REFLECTED;

 public:
  static constexpr int RENDER_WIDTH = 1024;
  static constexpr int RENDER_HEIGHT = 512;

  // Global shader keywords switched off for one picture and restored afterwards.
  class ShaderKeywordStack {
   public:
    // Records the keyword's state and disables it; a keyword is pushed at most once before it
    // is popped (a second push throws std::logic_error).
    static void PushAndDisableShaderKeyword(const std::string& keyword);
    // Restores a pushed keyword; does nothing for one that is not recorded.
    static void PopShaderKeyword(const std::string& keyword);

   private:
    static std::map<std::string, bool, std::less<>>& Recorded();
  };

  CarPictureRenderer();
  ~CarPictureRenderer() override;

  // Fired after each catalogue thumbnail.
  Event<> OnCarRendered;

  // A thumbnail into the thumbnail cache as raw bytes, then OnCarRendered. Length and height
  // are the car's in millimetres. False when nothing could be drawn or written.
  bool RenderAndSaveThumbnail(const std::string& fileName, float carLength, float carHeight,
                              Camera& camera);
  // The same into any folder, raw or PNG, without the event.
  bool RenderAndSaveThumbnail(const std::string& folder, const std::string& fileName,
                              float carLength, float carHeight, Camera& camera, bool png);
  // The garage button picture of the active profile's current car, once per profile and car.
  bool RenderAndSaveGarageButtonBackground(Camera& camera);
  bool RenderAndSavePNG(const std::string& folder, const std::string& fileName, Camera& camera,
                        int width, int height, bool postEffectsOff, int depthBits);
  // A catalogue car's picture drawn from its model, for cars that have no built-in picture:
  // the car as the garage builds it, dressed in its default look, on a stage of its own (its
  // own layer, light and camera, three-quarters from the front), removed at once. The picture
  // goes into the thumbnail cache under `fileName` when that is not empty. Null without a
  // model or without GL.
  Ptr<Texture2D> RenderModelThumbnail(const Ptr<Cars::Car>& car, const std::string& fileName);
  // The same for a player's car, in its own paint, decals and parts.
  Ptr<Texture2D> RenderPlayerCarThumbnail(const Ptr<PlayerCar>& car, const std::string& fileName);

  // A readable picture of what the camera sees; null without GL.
  static Ptr<Texture2D> Render(int width, int height, Camera& camera, bool postEffectsOff,
                               int depthBits);
  // A pooled render texture the caller releases with RenderTexture::ReleaseTemporary.
  static Ptr<RenderTexture> RenderToTemporary(int width, int height, Camera& camera, int depthBits,
                                              bool postEffectsOff);
  static Ptr<Texture2D> ToTexture2D(RenderTexture& renderTexture);
  static std::string ThumbnailFilePath(const std::string& folder, const std::string& fileName,
                                       bool png);
  static bool PreparePathIfNotExists(const std::string& folder);
  // Sets "_SrcAlphaBlend" and "_DstAlphaBlend" of every transparent or ground-shadow material.
  static void UpdateTransparentMaterialsBlending(int source, int destination);

  // How much wider or taller the rig must look for a car whose picture would be cut.
  struct Widening {
    float length = 1, height = 1;
  };
  static Widening WideningFor(std::string_view fileName);
  // The thumbnail camera is laid out for a car 4200 mm long and 1200 mm high.
  static glm::vec3 ThumbnailCameraPosition(const glm::vec3& rigPosition, float carLength,
                                           float carHeight);

 private:
  Ptr<Texture2D> RenderOnStage(const Ptr<CarGarage>& built, const Ptr<Cars::Car>& stockCar,
                               const std::string& fileName);
  // Writes the picture, scaled to width x height, as raw bytes or PNG.
  static bool Write(Texture2D& picture, int width, int height, const std::string& path, bool png);
};
