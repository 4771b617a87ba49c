#pragma once
// The paid-survey tile that stands beside the free-for-video tiles: while the survey provider has
// no survey for the player (or cannot be reached) it shows a lock where its label would be; with
// a survey ready it shows the label instead. Taking the survey happens in the provider's own
// view, so a press on the tile does nothing in the game itself. Its button stays a stop on the
// keys' walk either way, so that the arrows pass along a strip of tiles without a gap.
//
// The tile is shown only while the configuration switches surveys on; the page that holds it
// calls `UpdateTile` when it refreshes its tiles. Main thread only.

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class Settings;

class ProductTilePollfish : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};

  // Set from the template.
  Ref<SceneObject> lockImage;
  Ref<SceneObject> label;
  // The tile's button, which the keys reach.
  Ref<SceneObject> button;

  // Shows the tile while surveys are switched on and asks the provider whether a survey is
  // ready; the lock stays until the provider says so.
  void UpdateTile();
  // True shows the lock image and hides the label; false the reverse.
  void SetLockVisible(bool visible);
  // The button's press: the survey itself is the provider's, so there is nothing to do here.
  void Activate() {}

  void Awake() override;
};
