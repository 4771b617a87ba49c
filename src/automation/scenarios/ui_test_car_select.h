// Scenarios of the car select screen, opened from the top bar's car button over the offline
// world: the chosen tile's facts in the panel, the latest cars, what a tile's button does for a
// sound and a broken car, grouping by brand or class with the dropdown, grouping by an event's
// restrictions, and renaming an owned car.
#pragma once

#include <cstdint>
#include <string>

#include "automation/ui_test_generic_functions.h"
#include "player/catalogue/cars.h"

class PlayerCar;

class UITestCarSelect : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr const char* CAR_BUTTON = "Button-CarInfo";
  // A car's place in the list: the group's name and the player car's id, or the catalogue id
  // of a car the player does not own.
  static constexpr const char* PLACEHOLDER_PATH =
      "List/Element-Category-{0}/Element-CarTile-Placeholder-{1}";

  Routine QuickInfoUpdate();
  Routine FavouritePanel();
  Routine TileActions();
  Routine Filters();
  Routine EventFilter();
  Routine RenameCar();

  // A catalogue car the player does not own, of the current car's brand.
  static Ptr<Cars::Car> AdditionalBrandCar();
  static void AddEveryCarToFavourite();
  // The offline player owns one car: the dealer gets the cars of the test whitelist, and one of
  // each catalogue car the player lacks joins the garage.
  static void OwnEveryCar();

 protected:
  Routine OpenCarSelect();
  // Scrolls the list to the car's place, then presses its tile.
  Routine PressTile(std::string category, int64_t id);
  Routine ChooseItem(std::string item);
  Routine SwitchGrouping();
  static std::string BrandOf(const PlayerCar& car);
  static std::string Placeholder(const std::string& category, int64_t id);
};
