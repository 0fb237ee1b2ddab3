// A state header that builds on the frame, as it may.
#include "game/frame/Beside.h"
