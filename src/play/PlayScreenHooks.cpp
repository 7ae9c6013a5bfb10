/*
 * Defines the one hook table; each hook stays empty until it is assigned.
 */
#include "play/PlayScreenHooks.h"


PlayScreenHooks playScreenHooks;
