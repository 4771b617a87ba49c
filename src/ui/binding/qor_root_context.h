// The root of the toolkit UI's binding tree: one data context in the persistent UI whose
// current context is the view model of the screen in front, plus named contexts, one per
// context class, that outlive the screens. A path whose first segment names a registered
// context resolves there when the current context does not resolve the whole path:
//
//   auto* selling = QorRootContext::GetContext<ViewDataSellingItem>();  // "SellingItem"
//   // a label bound to "SellingItem.CarName" now shows selling->CarName
//
// A context class's name is its type name with "ViewData" taken out. Lookups never throw: a
// failure inside one becomes an error line and gives nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/binding/data_context.h"
#include "engine/runtime/containers.h"

class QorRootContext : public DataContext {
  REFLECTED;

 public:
  // The root in the loaded scenes, brought up with the screen manager's UI when missing.
  static QorRootContext* FirstInstance();
  // The root already found, without searching.
  static QorRootContext* Cached();
  // The root in the loaded scenes, or null: a plain search that brings up nothing.
  static QorRootContext* FindInScenes();

  template <class T>
  static T* AddContext(bool forced = false) {
    return dynamic_cast<T*>(AddContext(GetName<T>(), New<T>(), forced));
  }
  template <class T>
  static T* AddContext(Ptr<Object> context, bool forced) {
    return dynamic_cast<T*>(AddContext(GetName<T>(), std::move(context), forced));
  }
  template <class T>
  static T* FindContext() {
    return dynamic_cast<T*>(FindContext(GetName<T>()));
  }
  template <class T>
  static T* GetContext() {
    if (T* found = FindContext<T>()) return found;
    return AddContext<T>(false);
  }
  template <class T>
  static void RemoveContext() {
    RemoveContext(GetName<T>());
  }
  static void RemoveContext(Object* context);
  // Empties the current context and disposes and drops every named context.
  static void Clear();

  template <class T>
  static std::string GetName() {
    return NameOf(T::StaticType().Name());
  }
  static std::string GetName(const Object* context);
  static std::string NameOf(std::string_view type_name);

  // By-name forms of the registry (the templates above use these).
  static Object* AddContext(const std::string& name, Ptr<Object> context, bool forced);
  static Object* FindContext(const std::string& name);
  static void RemoveContext(const std::string& name);

  // Replaces the current context; disposes the old one when it is a disposable context.
  // Bindings keep what they found until they are updated.
  void SetCurrentContext(Ptr<Object> context);
  const Map<std::string, Ptr<Object>>& Contexts() const { return *contexts_; }

  using DataContext::FindProperty;
  using DataContext::FindSubContext;
  PropertyBase* FindProperty(std::string_view path, const std::type_info* type,
                             BindingBase* asker = nullptr) override;
  PropertyBase* FindEnumProperty(std::string_view path, BindingBase* asker = nullptr) override;
  Command* FindCommand(std::string_view path, BindingBase* asker = nullptr) override;
  CollectionBase* FindCollection(std::string_view path, BindingBase* asker = nullptr) override;
  VariableContext* FindVariableContext(std::string_view path,
                                       BindingBase* asker = nullptr) override;
  Object* FindSubContext(std::string_view path, BindingBase* asker = nullptr) override;

  void Awake() override;

 private:
  template <class R, class F>
  R* Lookup(std::string_view path, BindingBase* asker, const char* what, F&& ask);

  // A data context per named context that walks it, made on first use.
  DataContext* WalkerFor(Object* context);
  void DropWalker(Object* context);

  Ptr<Map<std::string, Ptr<Object>>> contexts_ = New<Map<std::string, Ptr<Object>>>();
  Ptr<Map<Object*, Ptr<DataContext>>> walkers_ = New<Map<Object*, Ptr<DataContext>>>();
};

// A context that holds resources: the root disposes it when it is replaced or cleared.
class IDisposableContext {
 public:
  virtual ~IDisposableContext() = default;
  virtual void Dispose() = 0;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Toolkit screens' bindings, lists and pictures
// (`src/ui/binding|layout|animation|sprites/`).
//
// - `QorRootContext` (a data context on the UI template's toolkit layer) holds the view model of
//   the screen in front and named contexts, one per context class ("SellingItem" for
//   `ViewDataSellingItem`); a path whose first segment names one resolves there when the current
//   context does not. Data contexts' lookups are virtual so the root can add this.
// - `ToolkitBindingExtended` is the game's binding base: a leading "." goes to the root, other
//   paths to the nearest data context. What a binding found is a `MemberRef`, which reads null once
//   its context object is gone, and `Unbind` takes the binding's handler off a context that is
//   still there; so bindings may outlive their contexts and contexts their bindings.
//   `StaticPropertyBinding` and its siblings look a path up once through every context above an
//   object, then the view-model screen, with per-object caches emptied whenever a data context or
//   master path is made (the engine's `DataContext::CachesHook`).
// - The binding kinds share `ValueKind<T>`: find, subscribe, read, apply; a kind is its apply step
//   and its settings. Lists of targets and structs in kinds are written in data as paths below the
//   binding's object.
// - Layouts (`ToolkitLayout*`) run only when called (`ForceExecute` after children changed,
//   `Execute` to re-place). `UniversalList` and the virtualized lists (`ToolkitLayoutList*`, fed by
//   `CollectionToListLayoutBinding`) pool their element objects; the virtualized lists find their
//   visible window by a search along the axis, so a list of 10,000 costs a frame what one of 100
//   does (`bench/ui_binding_bench.cpp`).
// - `QorButtonLabelAnchor` lays a toolkit button's caption (and icon) out inside it, shrinking the
//   caption until one line fits, at start and after each localization of the caption
//   (`UILocalizeExtended::OnLocalized`). `TintMeshController` draws the band between an outer and
//   an inner rectangle and places four colliders on it (a hole that presses pass through).
//   `ToolkitLocalPositionFromCameraPositionBinding` binds an object's place on the screen, as a
//   viewport point of the canvas (0..1 from its bottom left), to a vector property.
// - `UIButtonQor` (bound) and `NoBindingButton` are the toolkit buttons; `QorAnimation*` the widget
//   animations with one-shot finish events; `ToolkitNavigationRoot` moves the pad's choice.
// - Atlases are folders of SVG under `assets/ui/sprites/<atlas>/` and pictures by path live below
//   that folder; `SpriteManager` names every game item's picture and `UIAssetManager` loads them,
//   warning and returning null for a missing one. The software rasteriser draws no SVG text or
//   gradients, so the pictures use flat fills and stroked marks. The car brands' names and round
//   monograms come from `tools/brand_logos.py` (brand id n is `brand_n` in
//   `texts/English/brands.txt`).
// - `MeshImage` (`ui/canvas/mesh_image.h`) lays a picture over a mesh of any shape, stretched to
//   its rectangle, its coordinates mapped into a part of the picture (clamped or not); the mesh
//   builder's `PictureTriangles` carries texel coordinates per corner for it.
//   `UIExtensions::AlwaysListenClick` hears every click of a button, interactable or not, through
//   the `clicked` event of its `UiEventTrigger`. Small widgets (`ui/widgets/small_widgets.h`):
//   objects kept only with or without a pad (`ActivateWithGamepad` and its siblings, decided once),
//   `GamepadHelpMessage`, `SliderDirectionFill`, `HideToggleTargetGraphic`, and
//   `IntValueInputOnClick`, a toolkit number field edited on the on-screen number pad (digits only,
//   clamped, reported when changed; it follows `ApplicationEventDispatcher::OnUpdate` only while
//   the pad is open).
// - `WrapImage` (`ui/canvas/wrap_image.h`) is a text effect that leaves a key's glyphs ("{Y}") out
//   of a plain label and lays a picture over their place, as high and as opaque as they were; a
//   glyph quad knows its character's place in the printed text (`GlyphQuad::source`). The pictures
//   are placed on the frame after the layout. `AutoScroll` and `AutoSnapScroll`
//   (`ui/animation/ui_motions.h`) start a scroll view after a pause and turn a paged view's pages
//   by themselves. Tweens also move along a `BezierPath` (`AutoPositionBezier`: a UI element's
//   anchored position, any other object's world position), per axis (`AutoPosition3D`) and over a
//   mesh image's picture (`AutoUV`).
// - Canvas widgets live in `src/ui/canvas/`. `ScrollSnapRect` pages a `UiScrollRect` (the content's
//   children are the pages, laid out from the view's start): it glides to a page, turns a quick
//   short swipe into the next page, keeps only the shown page and its neighbour in motion active
//   and marks the page buttons (their "Highlight" child). It hears drags through the scroll
//   rectangle's `dragged` event; `ScrollSnapGamepadNavigation` pages with the bumpers (and with a
//   fresh push at a page's edge). Pages fill the content across the scroll, and a new view size
//   lays them out again on the page shown. `RunningLine` is a marquee over a laid-out row or column
//   (clones short content, moves the item that left the mask to the far end); `Typewriter` types a
//   label out with tags as one step. `WindowImage` is a dimming graphic with holes over other
//   rectangles that input passes through; `WindowImageHighlighter` spawns a highlight over each
//   target and makes them its windows. `SnapList` lays a scroll rectangle's tiles out once per
//   `Align` (then fixes them in place and turns the layout off), switches off tiles far from the
//   view, brings a tile to the view's start, centre or end, and ends a drag gliding onto a tile
//   border; `SnapListGamepadNavigation` links the tiles' controls in list order.
// - `DataBinder` (`ui/binding/data_binder.h`) is the base of the view binders: `BindOn` flags
//   choose the moments it binds (creation, start, enable, every frame, disable; with Enabled a
//   disable unbinds, with Disabled the reverse), `UpdateBinding` unbinds so the next moment binds
//   again, and `UpdateLayouts` runs the layouts `LayoutsUpdate` names once, after the frame's
//   updates. `DataBinderHelper::UpdateBinders` re-binds the first or every binder under an object.
// - `AvatarTextureBinding`, `BrandTextureBinding` and `CustomRimsTextureBinding` fit a portrait
//   into, or show a brand logo or rim thumbnail on, a `TkTexture`; `CarAssetManager::GetBrandLogo`
//   / `GetRimThumbnail` name those pictures ("sprites/Brands/<name without blanks>", empty when
//   there is none). The dealer's badge colours are the settings asset `Config/BadgeColorConfig`
//   (`UIAssetManager::GetBadgeConfig`).
// - `UIExtensions` (`ui/ui_extensions.h`): one-currency amounts with their mark and colour,
//   ratings, numbers through `NumericString`, widget-tree depths, silent toggles, long texts in
//   pieces. `SoundUtils` (`ui/animation/anim_sound.h`) plays `AnimSound`s once per animation run;
//   `UIPlaySound` and its input-field and drag kinds play a clip on the toolkit collider's
//   messages.
// - `ScrollHelper` centres an element of a `UiScrollRect` (at once or by a 0.3 s glide, one at a
//   time) and `SnapExtensions` lines a content or tile up with its view inside the scroll bounds,
//   both from the canvas's laid-out rectangles. `ToolkitScollSnapRect` is the paged scroll over a
//   toolkit scroll view. `RadialTimer` counts whole seconds down on the server clock as a ring;
//   `GraphicAnchor` keeps a graphic from elsewhere on an anchor (`GraphicAnchorsRoot` syncs them).
//   `GamepadScroll` and `GamepadSlider` give the selected canvas scroll rectangle or slider to the
//   pad's second stick.
// - Clip animations (`ui/animation/clip_animations.h`): an `AnimationFrame` plays a frame range of
//   a clip on the object's `ClipPlayer` by moving the clip state's time itself on the application
//   hub's `OnUpdate`; `UIAnimationLegacy` wraps one as an `IAnimation` that can loop,
//   `UIAnimationSequence` / `UIAnimationShot` play items (named in data by paths) one after another
//   or at once. A screen with a `ScreenAnimator` shows and hides through the
//   `UIAppearanceAnimation`s below it (gathered when it is made) instead of fading; a trigger of a
//   stopped play that calls back late is not counted for the next one. `ButtonColorAnimation` /
//   `ButtonColorHighlighter` colour toolkit buttons; `Curve` and `CurveAsset` hold designer curves.
// - `FlipPage` (`ui/layout/flip_page.h`) slides one page of a set out and the next in with two
//   `AutoPosition`s made from a template; `EnclosedScroll` hands a drag along the outer direction
//   from an inner scroll rectangle to the outer one (the inner one is told the drag ended and is
//   switched off until it does); `PinchListener` reports two-finger (or left Alt and mouse) pinches
//   on an object in input pixels.
// - Canvas texts draw through the `UiTextEffect`s beside them (`engine/ui/ui_text.h`), which move
//   glyph quads in a scratch copy of the laid-out mesh; `MonospacedText` is one (fixed advances for
//   counters). Changing an effect's settings does not by itself rebuild the text.
// - Item cards (`src/ui/items/`, templates `assets/ui/items/Element-Toolkit-Item-*`): one component
//   per card kind over `AbstractItemSubcontroller`, found or made in a slot by `Create<T>` and
//   filled by one `Init`. The class mark is a `ui/kit/class_badge`; maker logos are children named
//   "<icon>-logo" of the card's logo container. `BlueprintParametersSubcontroller`
//   (`ui/items/blueprint_parameters`) lists a blueprint's effects row by row, absolute or relative.
