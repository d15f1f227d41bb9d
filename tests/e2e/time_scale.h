// The end-to-end tests' time scale: every time limit they set is multiplied by it, for a
// machine slower than the limits allow for. They allow for a lot: a scenario that takes
// 5 s on a quiet machine and 90 s with both cores crowded has five minutes.
#pragma once

// TARVEX_TIME_SCALE, a positive number such as 3 or 2.5; 1 when it is not set. Any other
// value ends the test program with a message, rather than being quietly ignored.
double GetTimeScale();

// ms multiplied by the time scale.
int ScaleMs(int ms);
