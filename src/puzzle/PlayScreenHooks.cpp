/*
 * The one hook table; each std::function stays empty until it is assigned.
 */
#include "puzzle/PlayScreenHooks.h"

PlayScreenHooks playScreenHooks;
