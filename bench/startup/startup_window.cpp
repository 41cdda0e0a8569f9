// The program's start-up up to its first painted window: what a user waits
// for when starting the program. Timed from its spawning to that paint.
#include "document/Formats.h"
#include "ui/window/MainForm.h"
#include "ui/window/Startup.h"

#include "bench/startup/ShownOnce.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication();
    TMain main;
    SetPolishFormats();
    const ShownOnce shown(&main);
    main.show();
    return RunUntilShown(shown);
}
