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

size_t qHash(const FieldBinding::NameKey &key, size_t seed)
{
    // Case-folded as QString::compare folds, character by character.
    size_t hash = seed;
    for (const QChar c : key.name)
        hash = hash * 31 + c.toCaseFolded().unicode();
    return hash;
}

void FieldBinding::index()
{
    m_byName.clear();
    const auto widgets = m_root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !m_byName.contains(NameKey{name}))
            m_byName.insert(NameKey{name}, w); // the first of a name wins
    }
}

QWidget *FieldBinding::controlFor(const QString &id) const
{
    return m_byName.value(NameKey{id});
}

void FieldBinding::renamed(QWidget *control, const QString &oldName)
{
    const auto old = m_byName.constFind(NameKey{oldName});
    if (old != m_byName.constEnd() && old.value() == control)
        m_byName.erase(old);
    const NameKey key{control->objectName()};
    if (!key.name.isEmpty() && !m_byName.contains(key))
        m_byName.insert(key, control);
}

namespace {

// How one kind of control gives its value to its element and takes it back.
struct ControlKind
{
    bool (*matches)(QWidget *control, const xml::Node &element);
    void (*toXml)(QWidget *control, xml::Node element, const QString &id, const xml::Document &templateXml);
    void (*fromXml)(QWidget *control, const xml::Node &element);
};

template <typename W>
W *as(QWidget *control)
{
    return qobject_cast<W *>(control);
}

// In order: the first kind that matches a control serves it (a typed grid
// is a plain grid too, a combo box holds a line edit).
const ControlKind kControlKinds[] = {
    {[](QWidget *c, const xml::Node &) { return as<QLabel>(c) != nullptr; },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) { SetNodeValue(e, ToCrLf(as<QLabel>(c)->text())); },
     [](QWidget *c, const xml::Node &e) { as<QLabel>(c)->setText(ToLf(GetNodeValue(e))); }},
    {[](QWidget *c, const xml::Node &) { return as<QComboBox>(c) != nullptr; },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) { SetNodeValue(e, as<QComboBox>(c)->currentText()); },
     [](QWidget *c, const xml::Node &e) { setComboValue(as<QComboBox>(c), GetNodeValue(e)); }},
    {[](QWidget *c, const xml::Node &) { return as<QLineEdit>(c) != nullptr; },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) { SetNodeValue(e, as<QLineEdit>(c)->text()); },
     [](QWidget *c, const xml::Node &e) { as<QLineEdit>(c)->setText(GetNodeValue(e)); }},
    {[](QWidget *c, const xml::Node &) { return as<QPlainTextEdit>(c) != nullptr; },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) {
         SetNodeValue(e, ToCrLf(MemoText(as<QPlainTextEdit>(c))));
     },
     [](QWidget *c, const xml::Node &e) { as<QPlainTextEdit>(c)->setPlainText(ToLf(GetNodeValue(e))); }},
    {[](QWidget *c, const xml::Node &) { return as<TStringGridEx>(c) != nullptr; },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) { as<TStringGridEx>(c)->SaveToXHtml(e); },
     [](QWidget *c, const xml::Node &e) { as<TStringGridEx>(c)->LoadFromXHtml(e); }},
    {[](QWidget *c, const xml::Node &e) { return as<StringGrid>(c) && NodeHasClass(e, sr::TEMPL_grid); },
     [](QWidget *c, xml::Node e, const QString &id, const xml::Document &templateXml) {
         FieldBinding::SaveStringGrid(as<StringGrid>(c), e, id, templateXml);
     },
     [](QWidget *c, const xml::Node &e) { FieldBinding::LoadStringGrid(as<StringGrid>(c), e); }},
    {[](QWidget *c, const xml::Node &) { return as<QCheckBox>(c) != nullptr; },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) {
         // The caption is the element's text; the state its attribute.
         e.removeChildren();
         e.setText(as<QCheckBox>(c)->text());
         if (as<QCheckBox>(c)->isChecked())
             e.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
         else
             e.removeAttribute(QStringLiteral("checked"));
     },
     [](QWidget *c, const xml::Node &e) { as<QCheckBox>(c)->setChecked(e.hasAttribute(QStringLiteral("checked"))); }},
    {[](QWidget *c, const xml::Node &e) { return NodeHasClass(e, sr::TEMPL_Radio) && isRadioPanel(c); },
     [](QWidget *c, xml::Node e, const QString &, const xml::Document &) {
         // With no button checked the value stays as it was.
         const QString caption = CheckedRadioCaption(c);
         if (!caption.isEmpty())
             SetNodeValue(e, caption);
     },
     [](QWidget *c, const xml::Node &e) {
         if (!HasRadioButtons(c))
             throw Exception(QStringLiteral(
                 "TDocument.SyncSingleControlGuiToXml() >> LoadPanelWithRadio() >> Radio buttons not found!"));
         CheckRadioByCaption(c, GetNodeValue(e));
     }},
};

const ControlKind *kindOf(QWidget *control, const xml::Node &element)
{
    for (const ControlKind &kind : kControlKinds)
        if (kind.matches(control, element))
            return &kind;
    return nullptr;
}

} // namespace

namespace {

// Every element with an id among the parts and below them, in order.
template <typename Visit>
void forEachIdElement(const std::vector<xml::Node> &parts, Visit visit)
{
    QByteArray id;
    for (const xml::Node &part : parts) {
        if (FindAttribute(part.raw(), "id", id))
            visit(part);
        // On the tree's links as they stand after each visit, which may
        // rebuild the children of the element it was given (a grid's rows):
        // they are walked as they are then. The whole application is walked
        // at every open and every save.
        for (_xmlNode *element = NextElementBelow(part.raw(), part.raw()); element;
             element = NextElementBelow(part.raw(), element))
            if (FindAttribute(element, "id", id))
                visit(xml::Node(element));
    }
}

// Every element with an id below the document element, in order, as
// forEachIdElement walks the elements below a part: without a list of what
// the document element holds first, which may be millions of elements that
// no field reads.
template <typename Visit>
void forEachIdElementBelow(const xml::Node &root, Visit visit)
{
    QByteArray id;
    for (_xmlNode *element = NextElementBelow(root.raw(), root.raw()); element;
         element = NextElementBelow(root.raw(), element))
        if (FindAttribute(element, "id", id))
            visit(xml::Node(element));
}

} // namespace

void FieldBinding::controlsToXml(xml::Document &xml, const xml::Document &templateXml)
{
    // A value still being typed into a grid is stored before the grid is read.
    TStringGridEx::CommitAllEditors(m_root);
    forEachIdElementBelow(xml.documentElement(), [&](const xml::Node &element) { storeControlOf(element, templateXml); });
}

void FieldBinding::xmlToControls(const xml::Document &xml)
{
    forEachIdElementBelow(xml.documentElement(), [&](const xml::Node &element) { loadControlOf(element); });
}

void FieldBinding::controlsToXml(const std::vector<xml::Node> &parts, const xml::Document &templateXml)
{
    TStringGridEx::CommitAllEditors(m_root);
    forEachIdElement(parts, [&](const xml::Node &element) { storeControlOf(element, templateXml); });
}

void FieldBinding::xmlToControls(const std::vector<xml::Node> &parts)
{
    forEachIdElement(parts, [&](const xml::Node &element) { loadControlOf(element); });
}

void FieldBinding::storeControlOf(const xml::Node &element, const xml::Document &templateXml)
{
    const QString id = element.attribute(sr::Id);
    if (QWidget *control = controlFor(id))
        controlToXml(control, element, id, templateXml);
}

void FieldBinding::loadControlOf(const xml::Node &element)
{
    if (QWidget *control = controlFor(element.attribute(sr::Id)))
        xmlToControl(control, element);
}

void FieldBinding::controlToXml(QWidget *control, xml::Node element, const QString &id,
                                const xml::Document &templateXml)
{
    if (const ControlKind *kind = kindOf(control, element))
        kind->toXml(control, element, id, templateXml);
}

void FieldBinding::setBeforeLoading(QWidget *control, std::function<void()> prepare)
{
    m_beforeLoading.insert(control, std::move(prepare));
}

void FieldBinding::xmlToControl(QWidget *control, xml::Node element)
{
    if (const auto prepare = m_beforeLoading.constFind(control); prepare != m_beforeLoading.constEnd())
        (*prepare)();
    if (const ControlKind *kind = kindOf(control, element))
        kind->fromXml(control, element);
}

void FieldBinding::SaveStringGrid(StringGrid *grid, xml::Node element, const QString &id,
                                  const xml::Document &templateXml)
{
    // Out with the stored rows.
    std::vector<xml::Node> stored;
    for (TXmlterator it(element, imClass, QString(), sr::TEMPL_repeatable); !it.Eof(); it.Next()) {
        it.Current().removeChildren();
        stored.push_back(it.Current());
    }
    for (xml::Node &node : stored)
        node.remove();

    // The filled rows.
    std::vector<int> rows;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (!IsGridRowEmpty(grid, row))
            rows.push_back(row);
    if (rows.empty())
        return;

    // The row template.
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

    // One copy of the template per filled row.
    xml::Document target = element.ownerDocument();
    for (size_t i = 0; i < rows.size(); ++i)
        element.appendChild(CopyNode(target, templateXml, rowTemplate, true));

    // The cells into the rows' td elements.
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
