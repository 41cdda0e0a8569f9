#include "print/PrintFormBase.h"

#include "print/PrintLabel.h"
#include "print/PrintMgr.h"
#include "document/JobNumbering.h"
#include "document/XmlFields.h"
#include "grid/GridCell.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace {

// A paragraph of no more words than a page of text holds is first measured
// whole (see WordsForThisPage).
constexpr int kWordsMeasuredWholeFirst = 400;

// Paragraphs are the lines of a text; a line break at its very end starts
// no further paragraph.
QStringList Paragraphs(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString FirstWords(const QStringList &words, int count)
{
    return words.mid(0, count).join(QLatin1Char(' '));
}

// The page already holds something when less than its whole content height
// is left.
bool PageHoldsUnits(const TPrintManager &manager)
{
    return manager.RemainingHeight() < manager.ContentHeight();
}

} // namespace

TPrintFormBase::TPrintFormBase(TPrintManager *manager)
    : QWidget(nullptr), m_manager(manager)
{
    // Print forms are white with black Times-metric text 15 pixels high; a
    // form's layout may set its own.
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setHintingPreference(QFont::PreferNoHinting);
    setFont(font);
    setAttribute(Qt::WA_DontShowOnScreen);
    if (m_manager)
        m_manager->AdoptForm(this);
}

TPrintFormBase::~TPrintFormBase()
{
    if (m_manager)
        m_manager->ReleaseForm(this);
}

QWidget *TPrintFormBase::Unit(const QString &name) const
{
    auto *unit = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!unit)
        throw Exception(QStringLiteral("TPrintFormBase.Unit() >> %1 has no print unit \"%2\"!")
                            .arg(QString::fromLatin1(metaObject()->className()), name));
    return unit;
}

void TPrintFormBase::StartNewPage(PageOrientation orientation, QWidget *unit)
{
    m_manager->FinishPage();
    m_manager->NewPage(orientation);
    if (unit)
        m_manager->PreparePrintUnit(unit);
}

void TPrintFormBase::StartNewPage(QWidget *unit)
{
    const TPage *page = m_manager->CurrentPage();
    StartNewPage(page ? page->Orientation : PageOrientation::Portrait, unit);
}

void TPrintFormBase::SetPageTitle(const QString &title)
{
    m_manager->SetPageTitle(title);
}

bool TPrintFormBase::NodeExists(const QString &id) const
{
    return !m_manager->FindField(id).isNull();
}

xml::Node TPrintFormBase::FindNode(const QString &id) const
{
    const xml::Node node = m_manager->FindField(id);
    if (node.isNull())
        throw Exception(QStringLiteral("Printing >> Node \"%1\" not found!").arg(id));
    return node;
}

QString TPrintFormBase::GetNodeText(const QString &id) const
{
    return GetNodeValue(FindNode(id));
}

void TPrintFormBase::GetTextsFor(std::initializer_list<QObject *> labels)
{
    for (QObject *object : labels) {
        if (!object)
            throw Exception(QStringLiteral("TPrintFormBase.GetTextsFor >> VType is not vtObject!"));
        auto *label = qobject_cast<QLabel *>(object);
        if (!label)
            throw Exception(QStringLiteral("TPrintFormBase.GetTextsFor >> Unsupported control \"%1\"")
                                .arg(QString::fromLatin1(object->metaObject()->className())));
        label->setText(GetNodeText(label->objectName()));
    }
}

void TPrintFormBase::SetJobNumber(int job)
{
    if (job == m_jobNumber)
        return;
    if (m_jobNumber != -1)
        throw Exception(QStringLiteral("Job number in TPrintFormBase can be set only once!"));
    m_jobNumber = job;
    // Depth first, each control before its children: the names are those of
    // the template's task fields, numbered as the document numbers them.
    const auto rename = [this, job](auto &&self, QWidget *parent) -> void {
        for (QObject *child : parent->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (!control)
                continue;
            const QString name = NumberJobId(control->objectName(), job + 1);
            if (name != control->objectName() && NodeExists(name))
                control->setObjectName(name);
            self(self, control);
        }
    };
    rename(rename, this);
    JobNumberChanged();
}

void TPrintFormBase::GetTextChunkFor(QWidget *unit, QLabel *label, bool &again)
{
    auto *printLabel = qobject_cast<TPrintLabel *>(label);
    const bool firstPart = !m_pending;
    if (firstPart) {
        m_pending = Paragraphs(GetNodeText(label->objectName()));
        if (m_pending->isEmpty())
            m_pending->append(NieDotyczy);
        m_pendingBorders = printLabel ? printLabel->Borders() : QString();
    }
    label->setWordWrap(true);

    const QString paragraph = m_pending->first();
    bool paragraphDone = true;
    if (paragraph.isEmpty()) {
        label->clear();
    } else {
        QStringList words = paragraph.split(QLatin1Char(' '));
        const int count = WordsForThisPage(unit, label, words);
        label->setText(FirstWords(words, count));
        if (count < words.size()) {
            words.erase(words.begin(), words.begin() + count);
            (*m_pending)[0] = words.join(QLatin1Char(' '));
            paragraphDone = false;
        }
    }
    if (paragraphDone)
        m_pending->removeFirst();
    again = !m_pending->isEmpty();

    if (printLabel && !m_pendingBorders.isEmpty()) {
        // A text framed in the layout is one frame however many parts it
        // takes: a part opens the frame when it begins the text or a page,
        // and closes it when it ends the text or its page.
        QString borders = m_pendingBorders;
        const bool beginsPage = !PageHoldsUnits(*m_manager) || TPrintManager::MeasureUnit(unit) > m_manager->RemainingHeight();
        if (!firstPart && !beginsPage)
            borders.remove(QLatin1Char('T'));
        if (again && paragraphDone)
            borders.remove(QLatin1Char('B'));
        printLabel->SetBorders(borders);
    }
    if (!again)
        m_pending.reset();
}

// How many of the paragraph's words this page takes. All of them when the
// unit then fits in what is left of the page; otherwise as many as fit, but
// a paragraph that fits but for its last word is taken whole and goes to the
// next page, unless even an empty page could not hold it. When not a single
// word fits, the text continues on a new page; on a page that holds nothing
// yet the first word is taken, and the manager reports the unit as too tall.
int TPrintFormBase::WordsForThisPage(QWidget *unit, QLabel *label, const QStringList &words)
{
    const int all = int(words.size());
    const auto unitHeight = [&](int count) {
        label->setText(FirstWords(words, count));
        return TPrintManager::MeasureUnit(unit);
    };
    for (;;) {
        const int room = m_manager->RemainingHeight();
        // Most paragraphs fit whole where they are: one of no more words
        // than a page holds is measured whole first.
        if (all <= kWordsMeasuredWholeFirst && unitHeight(all) <= room)
            return all;
        // The unit grows with every word: the most that fit are found by
        // halving, between a count that fits and one that does not, both
        // found by doubling from the first word. A long text is thus measured
        // only as far as about a page of it reaches, and its cost grows with
        // its length, not with its length times its pages.
        int fit = 0, tooMany = 1;
        while (tooMany < all && unitHeight(tooMany) <= room) {
            fit = tooMany;
            tooMany = std::min(2 * tooMany, all);
        }
        if (tooMany == all && unitHeight(all) <= room)
            return all;
        while (tooMany - fit > 1) {
            const int middle = (fit + tooMany) / 2;
            if (unitHeight(middle) <= room)
                fit = middle;
            else
                tooMany = middle;
        }
        if (fit == all - 1 && unitHeight(all) <= m_manager->ContentHeight())
            return all;
        if (fit > 0)
            return fit;
        if (!PageHoldsUnits(*m_manager))
            return 1;
        StartNewPage(unit);
    }
}

void TPrintFormBase::FormatCaption(QLabel *label, const QStringList &values)
{
    // The layout's caption is kept: a unit filled again formats it afresh.
    static const char *const kLayoutCaption = "layoutCaption";
    if (!label->property(kLayoutCaption).isValid())
        label->setProperty(kLayoutCaption, label->text());
    label->setText(FormatText(label->property(kLayoutCaption).toString(), values));
}

QString TPrintFormBase::FormatText(const QString &format, const QStringList &values)
{
    QString text;
    text.reserve(format.size());
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const QChar kind = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && (kind == QLatin1Char('s') || kind == QLatin1Char('d'))) {
            if (next < values.size())
                text += values.at(next);
            ++next;
            ++i;
        } else if (c == QLatin1Char('%') && kind == QLatin1Char('%')) {
            text += c;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}
