// Linked into every test program: before anything else runs, the program
// turns away from the machine's own print system, whether CTest or a person
// starts it. CUPS_SERVER names a socket where no server listens, so a
// desktop's queues (its default queue above all) are never seen nor printed
// on; a test that needs queues starts a CUPS daemon of its own and points
// CUPS_SERVER at it. LPDEST and PRINTER would name a default queue of the
// user's.
#include <cstdlib>

namespace {

const bool awayFromTheMachinesPrinters = [] {
    setenv("CUPS_SERVER", FORMULANT_NO_CUPS_SERVER, 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    return true;
}();

} // namespace
