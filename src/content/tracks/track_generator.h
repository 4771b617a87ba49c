#pragma once
// Turns a track description into meshes: the road with its markings, the ground, the near
// scenery in chunks along the straight (so that the cameras cull what is behind them), the
// finish gantry and the start lights (placed by the scene, since the race moves the finish),
// and a sky that carries the far horizon and follows the camera.
//
// The same description and seed always give the same track.

#include <glm/vec3.hpp>

#include <vector>

#include "engine/runtime/object.h"

class Mesh;
class TrackDescription;

struct GeneratedTrackMeshes {
  // Sub-mesh 0 of every mesh is lit, sub-mesh 1 (where there is one) glows on its own.
  struct Chunk {
    float fromX = 0;
    float toX = 0;
    Ptr<Mesh> mesh;
  };
  std::vector<Chunk> scenery;
  Ptr<Mesh> ground;
  Ptr<Mesh> water;                // the canal of a city street, null elsewhere
  Ptr<Mesh> sky;                  // centred on the camera
  Ptr<Mesh> finishGantry;         // round the finish line at the origin
  Ptr<Mesh> startLights;          // round the start line at the origin
  std::vector<glm::vec3> lamps;   // heads of the street lights
  std::vector<glm::vec3> probes;  // where light probes go
  float roadFromX = 0;
  float roadToX = 0;
};

GeneratedTrackMeshes GenerateTrack(const TrackDescription& description, bool keepReadable = false);
// The sky with the far horizon of the description's style, on its own (the drift tracks').
Ptr<Mesh> GenerateSky(const TrackDescription& description, bool keepReadable = false);

// The metres along the straight at which the distance boards stand: 60 ft, 330 ft, an eighth
// of a mile, 1000 ft, a quarter, a half and a whole mile.
const std::vector<float>& DistanceMarks();

// -------------------------------------------------------------------------------------------------
// How it fits together: Drag tracks and the game's rendering (`src/content/tracks/`,
// `src/render/`).
//
// - A drag scene (`assets/scenes/Race<Track>.yaml`) is one root that uses `tracks/drag_race_scene`
//   with its own description (`assets/tracks/*.yaml`, a `TrackDescription`: style, day or night,
//   seed, colours of sky, ground, sun and fog). `GeneratedTrack` builds the road (top at y = 0, a
//   `BoxCollider` on layer "Road"), markings, scenery in 200 m chunks on layer "Scenery", the
//   ground, the canal water, the sky with the far horizon (it follows the main camera), the finish
//   gantry below "Finish" (the race moves that object to the distance), the start-lights tree,
//   light probes along both lanes and the intro and finish timelines. Same seed, same track.
// - The race runs along +x from the start line at x = 0: the player's start point at z = -2.2, the
//   opponent's at +2.2. Cameras, trigger volumes and anchors are named objects in the shared
//   template (`Cameras/StartCamera`, `Triggers/Trackside1/Camera`, `CarAnchors/...`, `Intro`); the
//   cameras that triggers switch on start inactive.
// - Scenery draws with "Track/VertexLit" (all lighting per vertex); lamps and windows with
//   "Strevo/Unlit", the night's light pools blended over the road. Each chunk is one mesh of three
//   sub-meshes (lit, glowing, pools).
// - `GPUQualitySettings` (service) picks and stores the quality level; `CurrentQualityLevel()`
//   reads it. The scene's `RaceGraphicsController` (object "GraphicsController") sets the scene up
//   by it when the race calls `Init`: "HIGH_QUALITY", fog through `FogController`, the quad camera,
//   `scenes/<Scene>/HighQualityObjs` and the main camera's per-layer cull distances.
// - `PostProcessor` (`src/render/post/`, object "GraphicsController/PostProcessor") is set up by
//   the graphics controller from Medium up. The main camera then draws into "CameraRT" (screen size
//   rounded up to a multiple of 4, from `RenderTexturesManager`); after it has drawn, its
//   `postRender` hook runs the bright pass, the 128-line bloom and its blur and the pre-composition
//   with the vignette; the quad camera's `postRender` writes the screen once with colour correction
//   (`PostProcessorVolume`s, cross-faded). Pictures are made on the first drawn frame and again
//   when the screen changes size; a refused picture switches the chain off. The passes are plain
//   objects of the chain (`post_processor_renderers.h`): the `PostProcessorRenderer` (camera
//   picture, pre-composition, final composition), the `SceneDownsampler` of the mode
//   (`SceneDownsamplerBloomOnly`, `SceneDownsamplerBloomAndDepth`, whose `Output` carries its
//   pictures), the `BloomRenderer` (`BloomHeight` 128, a 9-tap `GaussianBlurRenderer`;
//   `GaussianBlurSampleCount` picks the "TAP_COUNT_n" variant) and the `OffscreenFlaresRenderer`. A
//   developer's `PostProcessorDebugger` (`SetDebugger`) draws one of the chain's pictures, its
//   colour or its alpha ("Postprocess/Debug"), instead of the final composition while its
//   `DebugMode` is not None; `ShowControls` puts its red "<", ">" and mode buttons and the
//   picture's name on a UI canvas (`render/pp_debugger_controls`).
// - From High up the chain adds one blur picture a frame, handed to the pre-composition: depth of
//   field while a `DepthOfFieldEffect` is active (`render/post/depth_of_field_renderer.h`), else
//   motion blur while a `MotionBlurEffect` is (`motion_blur_renderer.h`). The drag scenes carry a
//   motion blur, and a depth of field on the intro camera, which is active only while the fly-over
//   plays. The scene's shaders learn the effect's depth range from "_DepthPackAlphaConst" and write
//   how sharp each pixel stays into the picture's alpha (`Track/VertexLit` does, from its distance;
//   other shaders leave alpha at 1, so cars and sky stay sharp). The motion blur streaks the
//   quarter-size picture towards the point far down +x over a mesh of 16 nested rings, which puts
//   the streak's direction and length in the vertices; it is skipped at rest and in a stopped
//   clock.
// - The post-processor owns a `GpuVisibilityChecker` (`render/post/gpu_visibility_checker.h`),
//   activated with it and destroyed at its clean-up. Its `OffscreenFlaresRenderer`
//   (`offscreen_flares_renderer.h`) follows every enabled `LensFlare` the main camera sees: the
//   flare takes a visibility ID (freed when it goes away or the chain is switched off) and is set
//   `drawnOffscreen`, so the cameras skip it. Each frame the main camera's pre-cull projects each
//   light with `FastTransform` (the camera's transform taken again every frame) and asks for a
//   check; the checker queues a faint, depth-tested 8×8 checker marker per request into the
//   camera's own drawing ("Postprocess/VisibilityMarker"). After the scene,
//   `UpdateVisibilityTexture` reads each marker back into a texel of "VisibilityMapA"/"B" (eased
//   from the previous map), `UpdateColorTexture` weights the colours of "ColorMap" by it for flares
//   with `useColorMap`, and the flares are added into the pre-composition (`LensFlare::DrawNow`),
//   their vertex stage reading their own texel ("VISIBILITY_MAP" or "COLOR_MAP" of
//   "Strevo/LensFlare"); then the maps swap. Nothing is read back to the CPU. Without the chain
//   (Low) flares draw in the cameras with their CPU `visibility`.
// - Wet races load `scenes/<Track>/Rain_Scene`, the track being the scene's name without "Race",
//   "Day" and "Night" (all use `tracks/rain/rain_scene`): its
//   `RainController` wets the asphalt, pales sky and picture, hangs a shower over the player's car
//   and is cleared with the race. Its screen drops emit from the full-screen rain quad
//   (`ParticleShape::Mesh` with `shapeMeshRenderer`: random points on the renderer's triangles,
//   along their normals).
// - On a software rasteriser every branch of a program runs on every pixel, so the canvas drawer
//   splits each batch into runs of one kind of quad (shapes and glyphs, pictures, arcs), each with
//   a variant of "UI/Canvas" that holds only that kind; quads join an earlier run of their kind
//   when nothing in between overlaps them.
// - `PlanarReflection` (`src/render/reflection/`; the rain scene carries one from Medium up): from
//   the main camera's pre-cull hook a hidden camera mirrors it in the surface's plane, with an
//   oblique near plane on the surface and clip space's vertical axis turned over (so the mirror
//   keeps the triangles' winding and the picture is stored upside down), and draws the reflected
//   layers within `maxDistance` into a picture of a fraction of the screen
//   ("global_PlanarReflectionTex"). A sheet just above the surface ("Strevo/WetReflection") lays
//   the picture over the road; a shader that sampled it itself would pay a texture read on every
//   scenery pixel. What the reflection draws sees a black picture, never the one it draws into. It
//   mirrors `reflectedCamera` when one is set, else the tagged main camera; its sheet is switched
//   off with it (at Low, or without its picture). `GaragePodium` gives every garage-type scene one
//   on the podium's top ("Strevo/FloorReflection" on rings that fade out over the floor, from
//   `PlanarReflectionSurface::Rings`), mirroring the environment's camera; the podium's top and the
//   floor are on "GarageEnvironmentWater", so they are not drawn into it.
// - The wet road's reflection draws the race cars' cheaper models from High up: `CarFactory` gives
//   each race car built on a wet road a `CarReflectionModel` (`src/car_scene/`), its "_lod" model
//   under the car's root on layer "ReflectionCar", without geometry of its own; it takes over the
//   full model's materials by name every frame, so the paint shows in the reflection. A reflection
//   that names "ReflectionCar" drops "PlayerCar" and "OpponentCar" from its mask where
//   `RenderLayers::ReflectionDrawsCheapCars()`, and the camera it hooks (and the race's main
//   camera) leaves "ReflectionCar" out. Medium keeps the cars themselves in the reflection.
// - Light streaks (`src/render/reflection/streaky_lights.h`): a `StreakyLightImpostor` (one per
//   street light of a night track, made by `GeneratedTrack`) registers in `StreakyLightsScene`,
//   fixed ones in 50 m batches along x; the rain scene's `StreakyLightsRenderer` draws those within
//   100 m of the reflection camera as camera-facing quads of one triple-buffered mesh, so each
//   light throws a streak down the wet road towards the viewer.
// - Contact shadows (`src/render/shadows/ground_shadow.h`,
//   `src/car_scene/looks/car_ground_shadow.h`): every scene car gets "CarVfx/CarShadow" under its
//   body, five patches (the body and the four tyres) laid on the ground by one trace each per frame
//   and faded with the height, drawn by "Strevo/GroundShadow" multiplying the ground; barrels and
//   car lights use the same base. The night scenes' `CarLightsSetter` names "CarVfx/HeadlightPool"
//   as the front light: each headlight (its lamp point when the car has no light point of its
//   own) lays a `CarLightOnGround` pool reaching ahead of the car, added over the road by
//   "Strevo/LightPool".
//
// - Drift smoke (`src/render/vfx/drift_smoke.h`, "CarVfx/DriftSmoke"): particle systems whose
//   emission and alpha follow a physics wheel's skid, with `WheelSmoke` shaping their particles
//   round the tyre; `ParticleSystemOptimizer` takes an idle particle system out of the cameras'
//   lists and the frame loop until it plays again.
// - `RendererBatcher` (`src/render/batching/`) is added to a race car's body locator once its
//   customization is applied: the sub-meshes below it drawn with "Strevo/CarPaint" become the child
//   "CarPaintBatch" (one queue early), those with "Strevo/CarSurface" or "Strevo/CarGlass" the
//   batcher's own renderer, one sub-mesh per material group (`GetHash`: shader, texture, colour,
//   finish). Groups of one stay put; a renderer emptied by the merge is removed, its object and
//   locators stay. From quality index 2 the windows also form "CarWindowAlphaWrite", drawn only
//   while motion blur runs.
