// The wait commands of the handheld. Both wait without limit; the end keys
// and the exit corner are honoured inside the present call's idle wait.
#pragma once

// Returns after some input or after at most 8 passes of 30 ms; it belongs
// to the present call.
void IdleUntilInput();
// Until any key of scan codes 0 to 254 is held; no wait for its release.
void WaitKey();
// Until the pen, the right button and Enter are all up, then until one of
// them is down. Busy polling.
void WaitMouseButton();
