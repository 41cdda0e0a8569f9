#pragma once

#include "document/LineBreaks.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;
namespace xml {
class Document;
class Node;
} // namespace xml

// Copies field values between the application XML and the controls of a
// window by name: every element with an id belongs to the control whose
// objectName equals that id, compared without regard to case. Elements
// without a control and controls without an element are passed over. The
// document calls the first direction SyncXmlToGui and the second
// SyncGuiToXml.
class FieldBinding
{
public:
    explicit FieldBinding(QWidget *root);

    // Controls to XML. templateXml supplies the row templates of plain grids.
    void controlsToXml(xml::Document &xml, const xml::Document &templateXml);
    // XML to controls.
    void xmlToControls(const xml::Document &xml);

    // One pair, in each direction.
    void controlToXml(QWidget *control, xml::Node element, const QString &id, const xml::Document &templateXml);
    void xmlToControl(QWidget *control, xml::Node element);

    // Runs prepare each time before control takes its value from the XML.
    void setBeforeLoading(QWidget *control, std::function<void()> prepare);

    // The control named id (case-insensitive), or none.
    QWidget *controlFor(const QString &id) const;

    // Plain string grids and their table rows.
    static void SaveStringGrid(class StringGrid *grid, xml::Node element, const QString &id,
                               const xml::Document &templateXml);
    static void LoadStringGrid(class StringGrid *grid, xml::Node element);

private:
    void index();
    QWidget *m_root;
    QHash<QString, QWidget *> m_byName;
    QHash<QWidget *, std::function<void()>> m_beforeLoading;
};

// Radio panels: the caption of the checked button among the direct children
// (empty when none is checked), and checking the button whose caption equals
// a value (none when no caption does). A group may end with nothing checked.
QString CheckedRadioCaption(QWidget *panel);
bool CheckRadioByCaption(QWidget *panel, const QString &value);
bool HasRadioButtons(QWidget *panel);

// Every field under root back to its empty state: edits, memos and combo box
// texts empty, nothing selected, buttons unchecked.
void ClearControls(QWidget *root);
