#include "document/Formats.h"
#include "ui/window/MainForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Formulant RVX"));
    QApplication::setApplicationDisplayName(QStringLiteral("Formulant RVX"));

    // Qt's own dialogs (file, print) speak Polish.
    QTranslator qtPolish;
    if (qtPolish.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtPolish);

    TMain main;
    // The program's own Polish formats, set once the window exists.
    SetPolishFormats();
    main.show();
    return QApplication::exec();
}
