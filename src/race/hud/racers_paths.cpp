/*
 * Registers the racers' anchor references so the HUD template can set them.
 */
#include "race/hud/racers_paths.h"

REFLECT(RacersPaths, Component, FIELD(playerPath), FIELD(playerEmojiParent), FIELD(opponentPath),
        FIELD(opponentEmojiParent));
