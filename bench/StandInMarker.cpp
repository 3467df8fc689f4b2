// Compiled into every stand-in instrument library of the bench. Kalvex looks
// for this entry point when it loads an instrument library: only a library
// that has it may let the clock run faster than real time, because the
// simulated instruments behind it keep the clock's time. The maker's own
// libraries lack it, and their instruments keep real time.

extern "C" __attribute__((visibility("default"))) int KalvexStandIn(void)
{
    return 1;
}
