// Draws the enabled canvases over the screen after the cameras, in the order of their `order`,
// each through a canvas drawer of the renderer; the drawers share one set of glyph and picture
// pages. A canvas's triangles go to the GPU only when its draw list changed, so an unchanged
// screen costs one draw per batch and nothing else. Main thread only.
#pragma once

class UiCanvas;

namespace UiCanvasRenderer {

// Hooks the drawing to the renderer's screen overlay; once is enough, more is harmless.
void Attach();

// Draws every registered canvas into the active target of `width` × `height` pixels. Canvases
// that follow the screen take that size first.
void DrawAll(int width, int height);

// Draw calls of the last DrawAll.
int LastDrawCount();

// Makes every registered canvas build its triangles again at its next draw: the picture atlas
// let its pages go (UiPictureAtlas::Trim), so the pictures they show are in new places.
void MarkAllMeshesDirty();

// Canvases register while enabled.
void Register(UiCanvas* canvas);
void Unregister(UiCanvas* canvas);

}  // namespace UiCanvasRenderer
