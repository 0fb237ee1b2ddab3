// A frame header that reaches into a folder above the frame.
#include "game/frame/Beside.h"
#include "game/state/Store.h"
