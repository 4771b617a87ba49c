// Car classes as icons, one per pair of class and tier: on existing child sprites for a
// class level, the icon of one pair, one icon copy per pair of a list or level, and the
// naming of team events by their classes. The icon of a pair is the sprite
// "Class_<class name>-<tier>" in lower case ("Class_b-street").
//
//   - name: Classes
//     components:
//       TkWidget: {width: 200, height: 48}
//       ToolkitLayoutFillHorizontal: {span: 4}
//       CarClassTierKeysListBinding: {path: Classes, classSpriteGOPrefab: Classes/Icon}
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "ui/binding/binding_kinds.h"

class TkTexture;
#include "wire/wire_fwd.h"

namespace CarClassIcons {
std::string GetIconName(const wire::CarClassTier& pair);
// The icon of a pair as a picture element names it, under the Main sprites.
std::string GetPictureName(const wire::CarClassTier& pair);
// The pairs of a level (the fun class left out).
std::vector<Ptr<wire::CarClassTier>> Pairs(wire::CarClassLevel level);
// The localized name of a team event by the class level of its first pair; empty for none.
std::string GetTeamEventName(const std::vector<Ptr<wire::CarClassTier>>& pairs);
// "<class> <TIER>, ..." of the pairs.
std::string GetCarClasses(const std::vector<Ptr<wire::CarClassTier>>& pairs);
}  // namespace CarClassIcons

using CarClassTierList = Ptr<List<Ptr<wire::CarClassTier>>>;

// Shows the icons of a level's pairs on the object's child sprites (extra children go off).
class CarClassLevelApplier : public Component {
  REFLECTED;

 public:
  bool updateSelfLayout = true;
  bool isSelfLayoutUpdateForce = true;
  void Apply(std::optional<wire::CarClassLevel> level);
  void OnEnable() override;
};

class CarClassLevelBinding : public ValueKind<std::optional<wire::CarClassLevel>,
                                              ToolkitBindingWithCenterers, KindLookup::Static> {
  REFLECTED;

 public:
  void OnEnable() override;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const std::optional<wire::CarClassLevel>& level) override;
};

class CarClassTierKeySpriteBinding
    : public ValueKind<Ptr<wire::CarClassTier>, ToolkitBindingWithCenterers> {
  REFLECTED;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const Ptr<wire::CarClassTier>& pair) override;
};

// One copy of an icon template per pair, reused across changes.
class CarClassTiersApplier : public Component {
  REFLECTED;

 public:
  bool updateSelfLayout = true;
  bool isSelfLayoutUpdateForce = true;
  Ref<SceneObject> classSpriteGOPrefab;
  bool showOnlyHighestClass = false;

  void Apply(const std::vector<Ptr<wire::CarClassTier>>& pairs);
  void Awake() override;

  // Shared with the binding: shows the pairs on copies of the template under `owner`.
  static void Show(SceneObject* owner, SceneObject* prefab, std::vector<Ref<SceneObject>>& copies,
                   std::vector<Ptr<wire::CarClassTier>> pairs, bool only_highest);

 private:
  std::vector<Ref<SceneObject>> copies_;
};

class CarClassTierKeysListBinding : public ToolkitBindingWithCenterers {
  REFLECTED;

 public:
  Ref<SceneObject> classSpriteGOPrefab;
  bool showOnlyHighestClass = false;
  void Awake() override;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  MemberRef<Property<CarClassTierList>> list_;
  MemberRef<Property<wire::CarClassLevel>> level_;
  std::vector<Ref<SceneObject>> copies_;
};

// A team event's badge: one of nine class icons by the class level of its first pair, or the
// car's brand logo when the event is for one car.
class TeamEventIconBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  std::string pathCarId;
  Ref<SceneObject> iconD, iconC, iconB, iconB1, iconAA1, iconRaceDC, iconRaceBB1, iconRaceAA1S,
      iconRaceS1, iconBrand;
  Ref<TkTexture> brandTexture;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  MemberRef<Property<CarClassTierList>> classes_;
  MemberRef<Property<int>> car_id_;
};
