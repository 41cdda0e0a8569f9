// A bare Qt main window that shows a line of text, started and shown the
// same way: the baseline of the program's start-up. The text starts the font
// system, as the program's window does.
#include "bench/startup/ReadyOnce.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("TALMO - Formulant RVX: wniosek o dotację, zażółć gęślą jaźń")));
    main.resize(900, 700);
    const ReadyOnce ready(&main);
    main.show();
    return RunUntilReady(ready);
}
