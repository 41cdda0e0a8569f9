#pragma once

#include <QObject>

class TStringGridEx;
struct Pages;
class UserMessages;

// The tables into which the user enters rows: the representatives (A2), the
// authorised persons (A3), the earlier support (A9) and the bank accounts
// (AZ3). Each keeps exactly one empty row at its end and no other; the
// support table adds up its amounts below it and grows its rows to fit their
// text.
class EntryTables : public QObject
{
    Q_OBJECT
public:
    EntryTables(QObject *owner, Pages &pages, UserMessages &messages);

    void A2_ReprezentanciRowsChanged();
    void A3_OsobyUpowaznioneRowsChanged();
    void AZ3_RachunkiRowsChanged();
    void A9_InfoOKorzystaniuRowsChanged();
    void A9_InfoOKorzystaniuExit();
    // A loaded file brings the support table's own columns: its header,
    // column kinds and height are set up again.
    void SupportTableLoaded();

private:
    void setSupportColumns();
    Pages &m_pages;
};
