// Writes one picture of every page of the main window at its minimum size
// and at a large size, one of each page's whole content at both, one with a
// notification and one with the edit menu open, so that a person can look at
// the window without a desktop:
//   page_screenshots <folder>
// The window shows a new application with one task, as a user sees it, and
// the result list of its verification.
#include "document/Formats.h"
#include "document/document.h"
#include "tests/support/FakeDesktop.h"
#include "grid/BalloonHints.h"
#include "ui/fields/Validators.h"
#include "ui/notify/Notifications.h"
#include "ui/window/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    FakeDesktop fake;
    TMain main(fake.desktop);
    SetPolishFormats();
    main.resize(main.minimumSize());
    main.show();
    main.NewWniosekExecute();
    main.document()->AddJob();
    main.document()->SelectJob(0, true);
    QTest::qWait(50);
    main.VerifyWniosek();
    QStackedWidget *notebook = main.mainNotebook();
    int failed = 0;
    // Every page at the smallest window and at a large one, each laid out
    // at once as after a resize; the navigator opened wholly at the large
    // size, where its texts must show whole.
    for (const QSize size : {main.minimumSize(), QSize(1600, 1000)}) {
        main.resize(size);
        if (size != main.minimumSize()) {
            QTreeWidget *tree = main.navigator();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                (*it)->setExpanded(true);
        }
        QTest::qWait(50);
        for (int page = 0; page < notebook->count(); ++page) {
            notebook->setCurrentIndex(page);
            main.setRelayoutPending(true);
            main.ApplicationEventsIdle();
            QCoreApplication::processEvents();
            const QString base = QStringLiteral("%1/page%2_%3_%4x%5")
                                     .arg(folder)
                                     .arg(page, 2, 10, QLatin1Char('0'))
                                     .arg(notebook->currentWidget()->objectName())
                                     .arg(size.width())
                                     .arg(size.height());
            failed += main.grab().save(base + QStringLiteral(".png")) ? 0 : 1;
            if (QScrollArea *box = main.pageScrollBox(page))
                failed += box->widget()->grab().save(base + QStringLiteral("_all.png")) ? 0 : 1;
        }
    }
    main.resize(main.minimumSize());
    QTest::qWait(50);
    // A wrong post code told in the notification strip, on part A.
    notebook->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    auto *postCode = qobject_cast<QWidget *>(main.FindComponentByName(QStringLiteral("A1_KodPocztowy")));
    main.notifications().notify(Severity::Error, ValidationErrorTitle, ValidationMessage::PostCode, postCode);
    QCoreApplication::processEvents();
    failed += main.grab().save(folder + QStringLiteral("/notification.png")) ? 0 : 1;

    // The edit menu opened over the window.
    auto *bar = main.findChild<QMenuBar *>(QStringLiteral("ActionMainMenuBar"));
    QMenu *edit = bar->actions().at(1)->menu();
    const QPoint at = bar->actionGeometry(bar->actions().at(1)).bottomLeft();
    edit->popup(bar->mapToGlobal(at));
    QTest::qWait(100);
    QPixmap window = main.grab();
    QPainter painter(&window);
    painter.drawPixmap(bar->mapTo(&main, at), edit->grab());
    painter.end();
    edit->close();
    failed += window.save(folder + QStringLiteral("/edit_menu.png")) ? 0 : 1;

    std::printf("%d pages at two sizes, a notification and the edit menu written to %s\n", int(notebook->count()),
                argv[1]);
    return failed == 0 ? 0 : 1;
}
