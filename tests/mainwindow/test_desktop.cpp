// The real desktop's message boxes and the program's start-up, without a
// person: the boxes are built and answered by keys, never run modally.
#include "ui/desktop/Desktop.h"
#include "ui/window/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(MessageBoxes, PolishButtonsAnswerToTheirLetters)
{
    const MessageButtons yesNoCancel = MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
    struct Case
    {
        MessageButtons buttons;
        Qt::Key key;
        MessageButton answer;
    };
    const Case cases[] = {
        {yesNoCancel, Qt::Key_T, MessageButton::Yes},
        {yesNoCancel, Qt::Key_N, MessageButton::No},
        {yesNoCancel, Qt::Key_Escape, MessageButton::Cancel},
        {yesNoCancel, Qt::Key_Return, MessageButton::Cancel}, // the default of the save question
        {MessageButton::Yes | MessageButton::No, Qt::Key_Escape, MessageButton::No},
        {MessageButton::Ok, Qt::Key_Return, MessageButton::Ok},
        {MessageButton::Ok, Qt::Key_Escape, MessageButton::Ok},
    };
    for (const Case &c : cases) {
        const MessageButton defaultButton =
            (c.buttons & MessageButton::Cancel) ? MessageButton::Cancel : MessageButton::Ok;
        const auto box = MakeMessageBox(nullptr, MessageKind::Confirmation, QStringLiteral("Pytanie?"), c.buttons,
                                        defaultButton);
        // A letter reaches its button as a shortcut, which needs the box active.
        box->show();
        QApplication::setActiveWindow(box.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
        QSignalSpy closed(box.get(), &QMessageBox::finished);
        QTest::keyClick(box.get(), c.key);
        // A letter animates the click of its button: the box closes a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !closed.isEmpty(); })) << int(c.key) << ": the box stayed open";
        EXPECT_EQ(AnswerOf(*box, c.buttons), c.answer) << int(c.key);
    }
    const auto box = MakeMessageBox(nullptr, MessageKind::Confirmation, QString(), MessageButton::Yes | MessageButton::No,
                                    MessageButton::Yes);
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << b->text();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Nie"), QStringLiteral("&Tak")}));
}

TEST(MessageBoxes, AShortMessageLeavesRoomForTheWholeTitle)
{
    PrepareApplication();
    const auto box = MakeMessageBox(nullptr, MessageKind::Information, QStringLiteral("Dokument zapisany!"),
                                    MessageButton::Ok, MessageButton::Ok);
    box->show();
    QApplication::processEvents();
    // The title as a window manager writes it (bold, larger), beside the
    // window's icon and three buttons of at least 24 pixels each.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    EXPECT_GE(box->width(), QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 4 * 24)
        << box->windowTitle().toStdString();
    box->hide();
}

TEST(StartUp, TheProgramsNameIsNotAppendedToEveryTitle)
{
    PrepareApplication();
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Formulant RVX"));
    // Set only as the application's name, the display name follows it: the
    // platform appends an explicitly set display name to window titles.
    QApplication::setApplicationName(QStringLiteral("inna"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("inna"));
    PrepareApplication();
}
