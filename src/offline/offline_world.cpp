/*
 * Sets up a world's fixed choices; the default constructor delegates to the full one, which moves
 * the whitelist in, so both ways of making a world share one initialization.
 */
#include "offline/offline_world.h"

#include <utility>

#include "core/data/assets_config.h"
#include "player/settings.h"

REFLECT(OfflineWorld, Object);
SERVICE(OfflineWorld)

OfflineWorld::OfflineWorld()
    : OfflineWorld(AssetsConfig::STOCK_CARS_FOR_TESTING, wire::CustomizationVariant::S, false) {}

OfflineWorld::OfflineWorld(std::vector<std::string> carsWhitelist,
                           wire::CustomizationVariant defaultCarVariant, bool playedWorld)
    : carsWhitelist_(std::move(carsWhitelist)),
      defaultCarVariant_(defaultCarVariant),
      playedWorld_(playedWorld) {}

OfflineWorld::~OfflineWorld() = default;
