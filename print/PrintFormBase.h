#pragma once

#include "print/AdvPrinters.h"
#include "document/Xml.h"

#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <optional>

class QLabel;
class TPrintManager;

// Base of the print forms. A print form is a widget that is never shown,
// laid out at print size; its direct child panels are the print units, which
// the print manager asks the form to fill one at a time and then paints onto
// the pages. A form belongs to its manager and is freed with it.
//
// A label whose name is a field id shows that field's value (GetTextsFor for
// short values, GetTextChunkFor for long texts printed paragraph by
// paragraph across pages); every other label is a fixed text of the layout.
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

    // The form prints the task of this 0-based index from now on: every
    // control whose name is a task field id of the template takes the id of
    // that task's field (B1_NazwaZadania becomes B1_3_NazwaZadania for the
    // index 2). A form's task is given once; the same index again changes
    // nothing.
    void SetJobNumber(int job);

    // The print unit of this name: a panel of the form.
    QWidget *Unit(const QString &name) const;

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

    // Each label shows the value of the field its name gives. Anything but a
    // label is a fault of the form.
    void GetTextsFor(std::initializer_list<QObject *> labels);

    // Prints the long text of the label's field a part at a time: the next
    // paragraph, or as many of its words as the page still has room for
    // beside the rest of the unit. Sets again while some of the text is left;
    // an empty text prints "(Nie dotyczy)". Joined with blanks and line
    // breaks, the parts give the value back word for word.
    void GetTextChunkFor(QWidget *unit, QLabel *label, bool &again);

    // The label's caption in the layout is a format; its "%s" and "%d" take
    // the values in order.
    void FormatCaption(QLabel *label, const QStringList &values);
    // One pass over format: each "%s" or "%d" takes the next value as it
    // stands (a value holding "%2" or "%s" prints so), "%%" is a percent sign.
    static QString FormatText(const QString &format, const QStringList &values);

private:
    int WordsForThisPage(QWidget *unit, QLabel *label, const QStringList &words);

    friend class TPrintManager;
    TPrintManager *m_manager;
    int m_jobNumber = -1;
    // The paragraphs of the long text in progress, none between texts.
    std::optional<QStringList> m_pending;
    // The framed edges of the long text's label in the layout.
    QString m_pendingBorders;
};
