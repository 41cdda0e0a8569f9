#pragma once

#include "document/LineBreaks.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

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
    // The same over some elements only, each with everything below it.
    void controlsToXml(const std::vector<xml::Node> &parts, const xml::Document &templateXml);
    void xmlToControls(const std::vector<xml::Node> &parts);

    // One pair, in each direction.
    void controlToXml(QWidget *control, xml::Node element, const QString &id, const xml::Document &templateXml);
    void xmlToControl(QWidget *control, xml::Node element);

    // Runs prepare each time before control takes its value from the XML.
    void setBeforeLoading(QWidget *control, std::function<void()> prepare);

    // The control named id (case-insensitive), or none.
    QWidget *controlFor(const QString &id) const;
    // A control of the window was renamed (a task control given another
    // task's number): it is found under its new name from now on.
    void renamed(QWidget *control, const QString &oldName);

    // Plain string grids and their table rows.
    static void SaveStringGrid(class StringGrid *grid, xml::Node element, const QString &id,
                               const xml::Document &templateXml);
    static void LoadStringGrid(class StringGrid *grid, xml::Node element);

    // A control's name as a key that compares and hashes without regard to
    // case, without making a lower-case copy of every id looked up.
    struct NameKey
    {
        QString name;
        bool operator==(const NameKey &other) const { return name.compare(other.name, Qt::CaseInsensitive) == 0; }
    };

private:
    // The value of an element with an id into its control, or out of it,
    // when it has one.
    void storeControlOf(const xml::Node &element, const xml::Document &templateXml);
    void loadControlOf(const xml::Node &element);

    void index();
    QWidget *m_root;
    QHash<NameKey, QWidget *> m_byName;
    QHash<QWidget *, std::function<void()>> m_beforeLoading;
};

size_t qHash(const FieldBinding::NameKey &key, size_t seed = 0);

// Radio panels: the caption of the checked button among the direct children
// (empty when none is checked), and checking the button whose caption equals
// a value (none when no caption does). A group may end with nothing checked.
QString CheckedRadioCaption(QWidget *panel);
bool CheckRadioByCaption(QWidget *panel, const QString &value);
bool HasRadioButtons(QWidget *panel);

// Every field under root back to its empty state: edits, memos and combo box
// texts empty, nothing selected, buttons unchecked.
void ClearControls(QWidget *root);
