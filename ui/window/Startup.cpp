/*
 * Names the application, keeps writes running past a file-size limit, and installs Qt's Polish
 * translations when they load.
 */
#include "ui/window/Startup.h"

#include "document/FileBackup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void PrepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Formulant RVX"));
    KeepRunningPastTheFileSizeLimit();
    // Static because the installed translator must outlive this function.
    static QTranslator qtPolish;
    if (qtPolish.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtPolish);
}
