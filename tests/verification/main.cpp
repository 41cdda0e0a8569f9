/*
 * Sets the Polish number and date formats, then runs the widget tests.
 */
#include "document/Formats.h"
#include "tests/support/FakeDesktop.h"

int main(int argc, char **argv)
{
    SetPolishFormats();
    return RunWidgetTests(argc, argv);
}
