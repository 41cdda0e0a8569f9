#pragma once

#include <QObject>

class TMain;
struct Pages;

// The fields derived from others, recomputed by the idle update: fields
// that apply only after a "Tak" and show "(Nie dotyczy)" otherwise, the
// period selector and tabs, the sums of the beneficiaries and of the
// financial resources per period, and the attachment and statement rules of
// a task.
class DerivedFields : public QObject
{
    Q_OBJECT
public:
    DerivedFields(TMain &main, Pages &pages);

    void updatePartA();
    void updatePartB();

private:
    TMain &m_main;
    Pages &m_pages;
};
