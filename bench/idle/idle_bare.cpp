// A bare Qt main window whose only control is a focused line edit with a
// line of text: the baseline of the program's idle processor time.
#include "bench/idle/IdleSpan.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *field = new QLineEdit(QStringLiteral("Wartość pola – Łódź"), &window);
    window.setCentralWidget(field);
    return MeasureIdleWithFocus(window, field, SpanSeconds(argc, argv));
}
