/*
 * Ties the widgets below a root to XML elements by id. FieldBinding indexes the descendants by
 * object name, without regard to case. Its Sync methods walk every element with an id, find the
 * control of that id, and copy a value one way or the other, choosing how by the control's class.
 * Line endings become CR LF in the XML and LF in labels and memos.
 */
#include "Binding.h"

#include "Errors.h"
#include "Xml.h"
#include "XmlFields.h"
#include "XmlIterator.h"
#include "stringResources.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace {

// A combo box item added only to show a stored value that is not in its list;
// such items go again when the fields are cleared.
const int kForeignItemRole = Qt::UserRole + 77;

// Removes from the last item down, so that removing one item does not shift the items still to be
// checked.
void removeForeignItems(QComboBox *combo)
{
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kForeignItemRole).toBool())
            combo->removeItem(i);
}

QList<QRadioButton *> radiosOf(QWidget *panel)
{
    return panel->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Given the items Tak and Nie, the value tak selects Tak. An editable box given Inne shows it as
// edit text with no item selected. A non-editable box gets a new flagged item Inne, which is then
// selected.
void setComboValue(QComboBox *combo, const QString &value)
{
    removeForeignItems(combo);
    const int index = combo->findText(value, Qt::MatchFixedString); // without regard to case
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(value);
        return;
    }
    if (value.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    // A drop-down list cannot show a text outside its items: the stored value
    // gets an item of its own, so it is seen and saved again unchanged.
    combo->addItem(value);
    // This flag is what removeForeignItems looks for, so only items added here are taken out
    // again.
    combo->setItemData(combo->count() - 1, true, kForeignItemRole);
    combo->setCurrentIndex(combo->count() - 1);
}

// Any control that is neither a button nor a label, such as a container of radio buttons, counts
// as a radio panel.
bool isRadioPanel(QWidget *control)
{
    return !qobject_cast<QAbstractButton *>(control) && !qobject_cast<QLabel *>(control);
}

} // namespace

// All endings are first made LF so that an existing CR LF is not doubled: a\rb\r\nc becomes
// a\nb\nc and then a\r\nb\r\nc.
QString ToCrLf(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

// Only CR LF pairs are converted; a lone CR stays as it is.
QString ToLf(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Returns the caption of the first checked button, or empty when none is checked. An empty result
// cannot be told apart from a checked button with an empty caption.
QString CheckedRadioCaption(QWidget *panel)
{
    for (QRadioButton *r : radiosOf(panel))
        if (r->isChecked())
            return r->text();
    return QString();
}

bool HasRadioButtons(QWidget *panel)
{
    return !radiosOf(panel).isEmpty();
}

bool CheckRadioByCaption(QWidget *panel, const QString &value)
{
    bool found = false;
    const QList<QRadioButton *> radios = radiosOf(panel);
    // Auto-exclusive buttons refuse to be all unchecked: switch that off
    // while the group is set.
    for (QRadioButton *r : radios)
        r->setAutoExclusive(false);
    // Captions must match exactly, and only the first match is checked. With no match, every
    // button ends up unchecked and the result is false.
    for (QRadioButton *r : radios) {
        const bool on = !found && r->text() == value;
        r->setChecked(on);
        found = found || on;
    }
    for (QRadioButton *r : radios)
        r->setAutoExclusive(true);
    return found;
}

void ClearControls(QWidget *root)
{
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            // The line edit inside a combo box is skipped here; the combo box branch clears its
            // text.
            if (!qobject_cast<QComboBox *>(line->parentWidget()))
                line->clear();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->clear();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            removeForeignItems(combo);
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(false);
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    }
}

// The index is built once, here. Widgets added or renamed later are not found until index runs
// again.
FieldBinding::FieldBinding(QWidget *root) : m_root(root)
{
    index();
}

void FieldBinding::index()
{
    m_byName.clear();
    const auto widgets = m_root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const QString name = w->objectName();
        // Names are lowercased, and the first widget of a name in findChildren order wins. Widgets
        // without a name are left out.
        if (!name.isEmpty() && !m_byName.contains(name.toLower()))
            m_byName.insert(name.toLower(), w);
    }
}

QWidget *FieldBinding::controlFor(const QString &id) const
{
    return m_byName.value(id.toLower());
}

// Each element below the document element that has an id attribute, in document order, receives
// the value of the control with that id. Elements with no matching control are skipped.
void FieldBinding::SyncXmlToGui(xml::Document &xml, const xml::Document &templateXml)
{
    for (TXmlterator it(xml.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        if (QWidget *control = controlFor(id))
            SyncSingleControlXmlToGui(control, element, id, templateXml);
    }
}

void FieldBinding::SyncGuiToXml(const xml::Document &xml)
{
    // The same walk the other way: each bound control takes the value of its element.
    for (TXmlterator it(xml.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        if (QWidget *control = controlFor(id))
            SyncSingleControlGuiToXml(control, element, id);
    }
}

void FieldBinding::SyncSingleControlXmlToGui(QWidget *control, xml::Node element, const QString &,
                                             const xml::Document &)
{
    // The first matching branch wins. The radio case comes last and also needs the element's
    // class, so labels, boxes and check boxes with that class are handled by their own branch.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        SetNodeValue(element, ToCrLf(label->text()));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        SetNodeValue(element, combo->currentText());
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        SetNodeValue(element, line->text());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        SetNodeValue(element, ToCrLf(memo->toPlainText()));
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // The element's children are replaced by the caption text; the state is kept only in the
        // checked attribute.
        element.removeChildren();
        element.setText(check->text());
        if (check->isChecked())
            element.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
        else
            element.removeAttribute(QStringLiteral("checked"));
    } else if (NodeHasClass(element, sr::TEMPL_Radio) && isRadioPanel(control)) {
        const QString caption = CheckedRadioCaption(control);
        // With no button checked, the element keeps its old value.
        if (!caption.isEmpty())
            SetNodeValue(element, caption);
    }
}

void FieldBinding::SyncSingleControlGuiToXml(QWidget *control, xml::Node element, const QString &)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(ToLf(GetNodeValue(element)));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        setComboValue(combo, GetNodeValue(element));
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setText(GetNodeValue(element));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        memo->setPlainText(ToLf(GetNodeValue(element)));
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        check->setChecked(element.hasAttribute(QStringLiteral("checked")));
    } else if (NodeHasClass(element, sr::TEMPL_Radio) && isRadioPanel(control)) {
        // A radio element bound to a panel with no direct radio buttons stops the load with an
        // Exception.
        if (!HasRadioButtons(control))
            throw Exception(QStringLiteral(
                "TDocument.SyncSingleControlGuiToXml() >> LoadPanelWithRadio() >> Radio buttons not found!"));
        CheckRadioByCaption(control, GetNodeValue(element));
    }
}
