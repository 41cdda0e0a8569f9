// On request (FORMULANT_SCREENSHOTS=<folder>) writes one picture of every page
// at the window's minimum size, and one of each page's whole content, so that
// a person can look at the pages without a desktop.
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"
#include "document/document.h"

#include <QDir>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(PageScreenshots, WrittenOnRequest)
{
    const QString folder = qEnvironmentVariable("FORMULANT_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set FORMULANT_SCREENSHOTS=<folder> to write the pictures";
    ASSERT_TRUE(QDir().mkpath(folder));

    FakeDesktop fake;
    TMain main(fake.desktop);
    main.resize(main.minimumSize());
    main.show();
    // A new application with one task, as a user sees the pages.
    main.NewWniosekExecute();
    ASSERT_TRUE(main.document());
    main.document()->AddJob();
    main.document()->SelectJob(0, true);
    QTest::qWait(50);
    QStackedWidget *notebook = main.mainNotebook();
    for (int page = 0; page < notebook->count(); ++page) {
        notebook->setCurrentIndex(page);
        main.ApplicationEventsIdle();
        QCoreApplication::processEvents();
        const QString base = QStringLiteral("%1/page%2_%3").arg(folder).arg(page, 2, 10, QLatin1Char('0'))
                                 .arg(notebook->currentWidget()->objectName());
        EXPECT_TRUE(main.grab().save(base + QStringLiteral(".png")));
        if (QScrollArea *box = main.pageScrollBox(page)) {
            EXPECT_TRUE(box->widget()->grab().save(base + QStringLiteral("_all.png")));
        }
    }
}
