/*
 * Runs the tests through RunRealDisplayTests, passing it the command line.
 */
#include "tests/support/RealDisplay.h"

int main(int argc, char **argv)
{
    return RunRealDisplayTests(argc, argv);
}
