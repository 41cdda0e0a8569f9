#include "ui/tasks/ProjectType.h"

#include "document/Configuration.h"
#include "ui/binding/Binding.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_Zadania.h"

#include <QRadioButton>

ProjectType::ProjectType(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    // A button per project type of the configuration (at most three); with
    // only one type it is chosen for good.
    QRadioButton *const buttons[] = {pages.pageZadania->RodzajProjektu1, pages.pageZadania->RodzajProjektu2,
                                     pages.pageZadania->RodzajProjektu3};
    const int modes = ConfigItem(QStringLiteral("NumberOfProjectModes")).AsInteger();
    for (int n = 1; n <= 3; ++n) {
        QRadioButton *button = buttons[n - 1];
        const bool used = n <= modes;
        button->setText(used ? ConfigItem(QStringLiteral("ProjectMode%1_name").arg(n)).Value : QStringLiteral("#"));
        button->setVisible(used);
        button->setEnabled(used);
    }
    CheckRadioByCaption(pages.pageZadania->RodzajProjektu, QString());
    if (modes == 1) {
        buttons[0]->setChecked(true);
        buttons[0]->setEnabled(false);
    }
}

void ProjectType::RodzajProjektuClick(QRadioButton *)
{
}

void ProjectType::SetProjectMode(const QString &)
{
}

void ProjectType::ApplyProjectMode()
{
}
