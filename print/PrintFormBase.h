#pragma once

#include "print/AdvPrinters.h"
#include "document/Xml.h"

#include <QWidget>

class TPrintManager;

// Base of the print forms. A print form is a widget that is never shown,
// laid out at print size; its direct child panels are the print units, which
// the print manager asks the form to fill one at a time and then paints onto
// the pages. A form belongs to its manager and is freed with it.
class TPrintFormBase : public QWidget
{
    Q_OBJECT

public:
    explicit TPrintFormBase(TPrintManager *manager);
    ~TPrintFormBase() override;

    TPrintManager *Manager() const { return m_manager; }
    int JobNumber() const { return m_jobNumber; }

    // Fills the unit (one of this form's panels) for printing: captions,
    // visibility of children, sizes. The unit's height afterwards is the
    // space it takes (see TPrintManager::MeasureUnit); 0 or a hidden unit
    // prints nothing. Set again to be called once more for the same unit to
    // continue it (on the next page when it does not fit). A unit the form
    // does not know is left as it is.
    virtual void FillPrintUnit(QWidget *unit, bool &again) = 0;

    // Called once after the task number was set.
    virtual void JobNumberChanged() {}

    // Ends the current page and starts a new one; the unit, when given, is
    // prepared again for the new page's content width.
    void StartNewPage(PageOrientation orientation, QWidget *unit);
    // The same, keeping the orientation of the page being ended.
    void StartNewPage(QWidget *unit);
    // The title of every page started afterwards.
    void SetPageTitle(const QString &title);

    // Field values of the manager's document, by id.
    bool NodeExists(const QString &id) const;
    xml::Node FindNode(const QString &id) const; // throws "Printing >> Node "%s" not found!"
    QString GetNodeText(const QString &id) const;

protected:
    int m_jobNumber = -1;

private:
    friend class TPrintManager;
    TPrintManager *m_manager;
};
