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

    void RodzajProjektuClick(QRadioButton *button);
    void SetProjectMode(const QString &name);
    void ApplyProjectMode();

    QString ProjectModeName; // "" while none is chosen
    QString IdSuffix;        // the type's key suffix, "" while none is chosen
    int SkipPeriodesCount = 0;
    int AZ4MonthCount = 0;

private:
    TMain &m_main;
    Pages &m_pages;
};
