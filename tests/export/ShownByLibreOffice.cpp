/*
 * Shows an .xlsx workbook through a headless LibreOffice conversion to CSV and returns its cells
 * as text. ShowWithLibreOffice builds a throwaway profile in a temporary directory; its settings,
 * from profileSettings, choose whether formulas are recalculated on load and fix the locale. It
 * then runs the conversion with that profile and reads the resulting CSV through parseCsv. Any
 * failure along the way is reported in the error field, with rows left empty.
 */
#include "tests/export/ShownByLibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The settings of a fresh profile: when formulas of an .xlsx file are
// calculated on loading (0 always, 1 never) and the locale numbers are shown in.
QByteArray profileSettings(Formulas formulas)
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
               "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
               "oor:op=\"fuse\"><value>")
           + (formulas == Formulas::Recalculated ? "0" : "1")
           + QByteArrayLiteral(
               "</value></prop></item>\n"
               "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
               "oor:op=\"fuse\"><value>pl-PL</value></prop></item>\n"
               "</oor:items>\n");
}

// Splits CSV text into rows of fields. A quoted field may hold commas, newlines and doubled
// quotes, where a doubled quote yields one quote, and carriage returns outside quotes are dropped.
// "any" records whether the current line has content, so a final newline adds no empty row while
// an unterminated last line is still kept; for example, a,"b""c" followed by a newline gives one
// row {a, b"c}.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
        } else if (c != QLatin1Char('\r')) {
            field += c;
            any = true;
        }
    }
    if (any)
        rows << (row << field);
    return rows;
}

} // namespace

ShownSheet ShowWithLibreOffice(const QString &xlsxFile, Formulas formulas)
{
    ShownSheet shown;
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty()) {
        shown.error = QStringLiteral("libreoffice is not installed (scripts/install-deps.sh installs it)");
        return shown;
    }
    // The directory and the profile inside it are removed when work goes out of scope, so every
    // call starts from the same settings.
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("profile/user"));
    QFile settings(work.filePath(QStringLiteral("profile/user/registrymodifications.xcu")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(profileSettings(formulas)) < 0) {
        shown.error = settings.errorString();
        return shown;
    }
    settings.close();
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // The profile path is passed as a file URL. The CSV written to out is decoded as UTF-8 and
    // split by parseCsv below.
    convert.start(office, {QStringLiteral("-env:UserInstallation=")
                               + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                           QStringLiteral("--outdir"), work.filePath(QStringLiteral("out")), xlsxFile});
    // Waits up to three minutes. A process that cannot start also lands here, since
    // waitForFinished then returns false. After kill, the second wait lets the process end before
    // returning.
    if (!convert.waitForFinished(180000)) {
        convert.kill();
        convert.waitForFinished();
        shown.error = QStringLiteral("libreoffice did not finish");
        return shown;
    }
    // The output is looked for under the input's complete base name, so book.v2.xlsx is expected
    // as out/book.v2.csv.
    QFile csv(work.filePath(QStringLiteral("out/")) + QFileInfo(xlsxFile).completeBaseName() + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly)) {
        // The channels are merged, so this text carries whatever LibreOffice printed on either
        // stream.
        shown.error = QStringLiteral("no CSV from libreoffice: ") + QString::fromLocal8Bit(convert.readAll());
        return shown;
    }
    shown.rows = parseCsv(QString::fromUtf8(csv.readAll()));
    return shown;
}
