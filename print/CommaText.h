#pragma once

#include <QString>
#include <QStringList>

// Lists stored as one text: items separated by commas, an item that holds a
// comma, a blank or a double quote is written in double quotes (a quote
// inside doubled). Reading also splits unquoted items at blanks.
QStringList SplitCommaText(const QString &text);
QString JoinCommaText(const QStringList &items);
