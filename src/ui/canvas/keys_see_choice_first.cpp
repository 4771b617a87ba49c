/*
 * Registers a component with no fields or methods; its presence is all it carries.
 */
#include "ui/canvas/keys_see_choice_first.h"

REFLECT(KeysSeeChoiceFirst, Component);
