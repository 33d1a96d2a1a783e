// The waits for input on the handheld. Both waits run without limit; the end
// keys and the exit corner are honoured inside IdleUntilInput, which belongs
// to the present call. WaitKey waits until any key of scan codes 0 to 254 is
// held (not for its release); WaitMouseButton until the pen, the right
// button and Enter are all up, then until one of them is down, polling.
#pragma once

#include "runtime/commands/InputWaits.h"
