#pragma once

#include <QObject>
#include <QString>

class QRadioButton;
class TMain;
struct Pages;

// The project type of the application, chosen with the buttons
// RodzajProjektu1 to RodzajProjektu3 on the task page. It decides the task
// targets, the periods and their tabs, the months of the project schedule
// and the texts of the budget attachment.
class ProjectType : public QObject
{
    Q_OBJECT
public:
    ProjectType(TMain &main, Pages &pages);

    // A button was checked (by the user or by loading the stored type).
    void RodzajProjektuClick(QRadioButton *button);
    // Makes name the project type (empty: none); refused with a message
    // while the application has tasks.
    void SetProjectMode(const QString &name);
    // Lays the window out for ProjectModeName.
    void ApplyProjectMode();

    QString ProjectModeName; // "" while none is chosen
    QString IdSuffix;        // the type's key suffix, "" while none is chosen
    int SkipPeriodesCount = 0;
    int AZ4MonthCount = 0;

private:
    // The buttons as they are after a refused change: the type in force
    // checked, without running any button's handler.
    void checkButtonOfCurrentType();
    void applyTaskTargets();
    int applyPeriodSelector();
    void applyPeriodTabs(int periods);
    void applyScheduleColumns();
    void applyBudgetTexts();

    TMain &m_main;
    Pages &m_pages;
};
