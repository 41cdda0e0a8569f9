#include "ui/binding/Binding.h"

#include "document/Errors.h"
#include "grid/GridHelpers.h"
#include "grid/StringGrid.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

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
    combo->setItemData(combo->count() - 1, true, kForeignItemRole);
    combo->setCurrentIndex(combo->count() - 1);
}

// The node that takes a cell's value: a td whose value sits in a nested
// element (a span) passes the value on to that element, so that it is
// stored rather than dropped.
xml::Node cellValueNode(xml::Node td)
{
    xml::Node node = td;
    for (;;) {
        if (!node.hasChildren() || node.name() == sr::Input)
            return node;
        xml::Node only;
        int elements = 0;
        for (xml::Node c = node.firstChild(); c; c = c.nextSibling()) {
            if (c.isText() || c.name() == sr::Input)
                return node;
            if (c.isElement()) {
                only = c;
                ++elements;
            }
        }
        if (elements != 1)
            return node;
        node = only;
    }
}

// Ids of task fields carry the task number as their second part (B1_3_Opis,
// BZ4_3_Grid); the template knows them without it.
QString templateIdOf(const QString &id)
{
    if (id.size() < 5 || !id.startsWith(QLatin1Char('B')))
        return id;
    const auto digit = [&](int i) { return id[i].isDigit() && id[i].unicode() < 128; };
    const bool numbered = (digit(1) && id[2] == QLatin1Char('_'))
        || (digit(1) && digit(2) && id[3] == QLatin1Char('_'))
        || (id[1] == QLatin1Char('Z') && digit(2) && id[3] == QLatin1Char('_'));
    if (!numbered)
        return id;
    QStringList parts = id.split(QLatin1Char('_'));
    if (parts.size() < 3)
        return id;
    parts.removeAt(1);
    return parts.join(QLatin1Char('_'));
}

bool isRadioPanel(QWidget *control)
{
    return !qobject_cast<QAbstractButton *>(control) && !qobject_cast<QLabel *>(control);
}

} // namespace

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
    for (QRadioButton *r : radios) {
        const bool on = !found && r->text() == value;
        r->setChecked(on);
        found = found || on;
    }
    for (QRadioButton *r : radios)
        r->setAutoExclusive(true);
    return found;
}

namespace {

// Every non-fixed row emptied, one non-fixed row kept.
void clearGrid(StringGrid *grid)
{
    auto *typed = qobject_cast<TStringGridEx *>(grid);
    if (typed)
        typed->BeginUpdate();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        for (int col = 0; col < grid->ColCount(); ++col) {
            if (auto *cell = qobject_cast<TCell *>(grid->Objects(col, row)))
                cell->SetText(QString());
            else
                grid->SetCells(col, row, QString());
        }
    }
    while (grid->RowCount() > grid->FixedRows() + 1)
        grid->DeleteRow(grid->RowCount() - 1);
    if (typed)
        typed->EndUpdate();
}

} // namespace

void ClearControls(QWidget *root)
{
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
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
        } else if (auto *grid = qobject_cast<StringGrid *>(w)) {
            clearGrid(grid);
        }
    }
}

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
        if (!name.isEmpty() && !m_byName.contains(name.toLower()))
            m_byName.insert(name.toLower(), w);
    }
}

QWidget *FieldBinding::controlFor(const QString &id) const
{
    return m_byName.value(id.toLower());
}

void FieldBinding::SyncXmlToGui(xml::Document &xml, const xml::Document &templateXml)
{
    // A value still being typed into a grid is stored before the grid is read.
    TStringGridEx::CommitAllEditors(m_root);
    for (TXmlterator it(xml.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        if (QWidget *control = controlFor(id))
            SyncSingleControlXmlToGui(control, element, id, templateXml);
    }
}

void FieldBinding::SyncGuiToXml(const xml::Document &xml)
{
    for (TXmlterator it(xml.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        if (QWidget *control = controlFor(id))
            SyncSingleControlGuiToXml(control, element, id);
    }
}

void FieldBinding::SyncSingleControlXmlToGui(QWidget *control, xml::Node element, const QString &id,
                                             const xml::Document &templateXml)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        SetNodeValue(element, ToCrLf(label->text()));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        SetNodeValue(element, combo->currentText());
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        SetNodeValue(element, line->text());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        SetNodeValue(element, ToCrLf(memo->toPlainText()));
    } else if (auto *typed = qobject_cast<TStringGridEx *>(control)) {
        typed->SaveToXHtml(element);
    } else if (auto *plain = qobject_cast<StringGrid *>(control); plain && NodeHasClass(element, sr::TEMPL_grid)) {
        SaveStringGrid(plain, element, id, templateXml);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        element.removeChildren();
        element.setText(check->text());
        if (check->isChecked())
            element.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
        else
            element.removeAttribute(QStringLiteral("checked"));
    } else if (NodeHasClass(element, sr::TEMPL_Radio) && isRadioPanel(control)) {
        const QString caption = CheckedRadioCaption(control);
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
    } else if (auto *typed = qobject_cast<TStringGridEx *>(control)) {
        typed->LoadFromXHtml(element);
    } else if (auto *plain = qobject_cast<StringGrid *>(control); plain && NodeHasClass(element, sr::TEMPL_grid)) {
        LoadStringGrid(plain, element);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        check->setChecked(element.hasAttribute(QStringLiteral("checked")));
    } else if (NodeHasClass(element, sr::TEMPL_Radio) && isRadioPanel(control)) {
        if (!HasRadioButtons(control))
            throw Exception(QStringLiteral(
                "TDocument.SyncSingleControlGuiToXml() >> LoadPanelWithRadio() >> Radio buttons not found!"));
        CheckRadioByCaption(control, GetNodeValue(element));
    }
}

void FieldBinding::SaveStringGrid(StringGrid *grid, xml::Node element, const QString &id,
                                  const xml::Document &templateXml)
{
    // 1. Out with the stored rows.
    std::vector<xml::Node> stored;
    for (TXmlterator it(element, imClass, QString(), sr::TEMPL_repeatable); !it.Eof(); it.Next()) {
        it.Current().removeChildren();
        stored.push_back(it.Current());
    }
    for (xml::Node &node : stored)
        node.remove();

    // 2. The filled rows.
    std::vector<int> rows;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (!IsGridRowEmpty(grid, row))
            rows.push_back(row);
    if (rows.empty())
        return;

    // 3, 4. The row template.
    xml::Node templ;
    const QString plainId = templateIdOf(id);
    if (plainId != id)
        templ = GetNodeById(templateXml, plainId);
    if (!templ)
        templ = GetNodeById(templateXml, id);
    if (!templ)
        throw Exception(QStringLiteral("TDocument.SyncSingleControlXmlToGui() >> SaveStringGrid() >> template node not found!"));
    TXmlterator repeatable(templ, imClass, QString(), sr::TEMPL_repeatable);
    if (repeatable.Eof())
        throw Exception(QStringLiteral(
            "TDocument.SyncSingleControlXmlToGui() >> SaveStringGrid() >> repetable element in template node not found!"));
    const xml::Node rowTemplate = repeatable.Current();

    // 5. One copy of the template per filled row.
    xml::Document target = element.ownerDocument();
    for (size_t i = 0; i < rows.size(); ++i)
        element.appendChild(CopyNode(target, templateXml, rowTemplate, true));

    // 6. The cells into the rows' td elements.
    size_t next = 0;
    for (TXmlterator tr(element, imTagName, QString(), sr::Tr); !tr.Eof() && next < rows.size(); tr.Next()) {
        int col = 0;
        for (TXmlterator td(tr.Current(), imTagName, QString(), sr::Td); !td.Eof(); td.Next()) {
            if (col < grid->ColCount())
                SetNodeValue(cellValueNode(td.Current()), grid->Cells(col, rows[next]));
            ++col;
        }
        if (col > 0)
            ++next;
    }
}

void FieldBinding::LoadStringGrid(StringGrid *grid, xml::Node element)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetCells(col, row, QString());
    grid->SetRowCount(grid->FixedRows() + 1);
    int row = grid->FixedRows();
    for (TXmlterator tr(element, imTagName, QString(), sr::Tr); !tr.Eof(); tr.Next()) {
        int col = 0;
        for (TXmlterator td(tr.Current(), imTagName, QString(), sr::Td); !td.Eof(); td.Next()) {
            if (col < grid->ColCount() && IsValueNode(td.Current())) {
                if (grid->RowCount() <= row)
                    grid->SetRowCount(row + 1);
                grid->SetCells(col, row, GetNodeValue(td.Current()));
            }
            ++col;
        }
        if (col > 0) {
            ++row;
            grid->SetRowCount(row + 1);
        }
    }
}
