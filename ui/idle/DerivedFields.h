#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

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

    // Enables a control; a disabled one shows the text, an enabled one that
    // still shows it is emptied.
    void EnableWithNieDotyczy(bool enabled, QWidget *control, const QString &text);
    void updatePartA();
    void updatePartB();

private:
    void updatePeriodTabs();
    void updateBeneficiarySums();
    void updateFinancialSums();

    TMain &m_main;
    Pages &m_pages;
    QHash<QString, QLineEdit *> m_beneficiaryFields;
    QHash<QString, QLineEdit *> m_financialFields;
};
