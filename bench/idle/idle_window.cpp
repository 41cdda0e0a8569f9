// The program idle with a field focused: the application file given is
// opened as the user opens it, the first field of the page shown takes the
// focus, and the process's processor time over the span is written.
#include "bench/common/QuietDesktop.h"
#include "bench/idle/IdleSpan.h"
#include "document/Formats.h"
#include "ui/window/MainForm.h"
#include "ui/window/Startup.h"

#include <QAction>
#include <QStackedWidget>

namespace {

QLineEdit *firstField(QWidget *page)
{
    for (QLineEdit *field : page->findChildren<QLineEdit *>())
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
            return field;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    QApplication app(argc, argv);
    PrepareApplication();
    QuietDesktop s;
    s.files.file = QString::fromLocal8Bit(argv[1]);
    TMain main(s.desktop);
    SetPolishFormats();
    main.show();
    runEventLoopFor(0.5);
    main.ApplicationEventsIdle();
    main.action(QStringLiteral("OpenWniosek"))->trigger();
    QApplication::processEvents();
    if (!main.hasDocument())
        return 4;
    return MeasureIdleWithFocus(main, firstField(main.mainNotebook()->currentWidget()), SpanSeconds(argc, argv));
}
