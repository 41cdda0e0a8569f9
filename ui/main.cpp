#include "document/Formats.h"
#include "ui/window/MainForm.h"
#include "ui/window/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication();
    TMain main;
    // The program's own Polish formats, set once the window exists.
    SetPolishFormats();
    main.show();
    return QApplication::exec();
}
