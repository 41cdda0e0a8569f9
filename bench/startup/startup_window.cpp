// The program's start-up up to its ready window: what a user waits for when
// starting the program. Timed from its spawning to the moment its window has
// painted and the set-up that paint queued has run.
#include "document/Formats.h"
#include "ui/window/MainForm.h"
#include "ui/window/Startup.h"

#include "bench/startup/ReadyOnce.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication();
    TMain main;
    SetPolishFormats();
    const ReadyOnce ready(&main);
    main.show();
    return RunUntilReady(ready);
}
