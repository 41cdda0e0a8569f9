// The program never crashes on a file it did not write: damaged copies of a
// saved application are opened through the window, and each either opens or
// is refused with a message, after which New still works.
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

QByteArray mutate(const QByteArray &original, std::mt19937 &rng)
{
    QByteArray b = original;
    auto pos = [&] { return static_cast<qsizetype>(rng() % b.size()); };
    switch (rng() % 5) {
    case 0: // a few random bytes
        for (int i = 0; i < 1 + int(rng() % 8); ++i)
            b[pos()] = static_cast<char>(rng());
        break;
    case 1: // cut short
        b.truncate(pos());
        break;
    case 2: { // a number made negative, zero or huge
        static const QRegularExpression number(QStringLiteral("\\d+"));
        const QString text = QString::fromUtf8(b);
        const auto matches = number.globalMatch(text);
        QList<QRegularExpressionMatch> all;
        for (auto it = matches; it.hasNext();)
            all << it.next();
        if (all.isEmpty())
            break;
        const QRegularExpressionMatch m = all[rng() % all.size()];
        static const char *replacements[] = {"-1", "0", "99999999999", "2147483648", "7"};
        QString out = text;
        out.replace(m.capturedStart(), m.capturedLength(), QString::fromLatin1(replacements[rng() % 5]));
        b = out.toUtf8();
        break;
    }
    case 3: { // a stretch of the file doubled
        const qsizetype from = pos();
        const qsizetype length = std::min<qsizetype>(rng() % 400, b.size() - from);
        b.insert(from, b.mid(from, length));
        break;
    }
    default: { // a stretch of the file removed
        const qsizetype from = pos();
        b.remove(from, std::min<qsizetype>(rng() % 200, b.size() - from));
        break;
    }
    }
    return b;
}

} // namespace

TEST(Robustness, DamagedFilesNeverCrashTheWindow)
{
    QTemporaryDir dir;
    FakeDesktop fake;
    TMain main(fake.desktop);
    auto trigger = [&](const char *name) {
        main.ApplicationEventsIdle();
        main.action(QString::fromLatin1(name))->trigger();
    };
    trigger("NewWniosek");
    const QString good = dir.filePath(QStringLiteral("good.rvx"));
    fake.files.saveAnswers = {good};
    trigger("SaveWniosek");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    ASSERT_GT(original.size(), 1000);

    std::mt19937 rng(20261212);
    const QString damaged = dir.filePath(QStringLiteral("damaged.rvx"));
    int opened = 0;
    for (int round = 0; round < 120; ++round) {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(mutate(original, rng));
        out.close();
        fake.messages.answers.assign(4, MessageButton::No);
        fake.files.openAnswers = {damaged};
        trigger("OpenWniosek");
        opened += main.hasDocument() ? 1 : 0;
    }
    // Some damage is harmless, some is refused; either way the window works on.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 120);
    fake.messages.answers = {MessageButton::No};
    trigger("NewWniosek");
    EXPECT_TRUE(main.hasDocument());
}
