/*
 * Registers a component with no fields or methods; its presence is all it carries.
 */
#include "ui/canvas/keys_reach_top_bar.h"

REFLECT(KeysReachTopBar, Component);
