// A bare Qt main window started and shown the same way: the baseline of the
// program's start-up.
#include "bench/startup/ShownOnce.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow main;
    main.resize(900, 700);
    const ShownOnce shown(&main);
    main.show();
    return RunUntilShown(shown);
}
