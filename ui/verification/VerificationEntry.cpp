#include "ui/verification/VerificationEntry.h"

#include "document/Guard.h"
#include "document/LineBreaks.h"
#include "grid/GridDrawing.h"
#include "ui/window/MainForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xCC);
const QColor kLightRed(0xFF, 0xCC, 0xCC);

// The pictures of the notifications and balloons, kind for kind.
QStyle::StandardPixmap iconOf(Severity kind)
{
    switch (kind) {
    case Severity::Error: return QStyle::SP_MessageBoxCritical;
    case Severity::Warning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

QLabel *addLabel(QWidget *entry, QBoxLayout *column, const QString &name, const QString &text)
{
    auto *label = new QLabel(ToLf(text), entry);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    return label;
}

} // namespace

TWeryfikacjaElement::TWeryfikacjaElement(TMain &main, QScrollArea *list, Severity kind, const QString &title,
                                         const QString &text, QWidget *control)
    : QFrame(list->widget()), m_main(main), m_kind(kind), m_textValue(text), m_taskIndex(main.currentTaskIndex()),
      m_control(control)
{
    setObjectName(QStringLiteral("WeryfikacjaElement"));
    setFrameShape(QFrame::NoFrame);
    if (control)
        setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("WeryfikacjaElementIcon"));
    m_icon->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(32, 32));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    row->addLayout(column, 1);
    // A title of blanks only is left out.
    if (!title.trimmed().isEmpty()) {
        m_title = addLabel(this, column, QStringLiteral("WeryfikacjaElementTitle"), title);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
    }
    m_text = addLabel(this, column, QStringLiteral("WeryfikacjaElementText"), text);
    m_text->setWordWrap(true);
    if (control) {
        column->addSpacing(2);
        m_link = addLabel(this, column, QStringLiteral("WeryfikacjaElementLink"), LinkCaption(kind));
        m_link->setCursor(Qt::PointingHandCursor);
    }

    // Below every earlier entry, above the list's closing stretch.
    auto *entries = static_cast<QBoxLayout *>(list->widget()->layout());
    entries->insertWidget(entries->count() - 1, this);
    show();
}

TWeryfikacjaElement::~TWeryfikacjaElement() = default;

QString TWeryfikacjaElement::LinkCaption(Severity kind)
{
    return kind == Severity::Error
               ? QStringLiteral("Kliknij tutaj aby przejść do pola które musi byc poprawione.")
               : QStringLiteral("Kliknij tutaj aby przejść do pola którego dotyczy ten komunikat.");
}

QString TWeryfikacjaElement::Title() const
{
    return m_title ? m_title->text() : QString();
}

QString TWeryfikacjaElement::Text() const
{
    return m_textValue;
}

QString TWeryfikacjaElement::Link() const
{
    return m_link ? m_link->text() : QString();
}

void TWeryfikacjaElement::ElementClick()
{
    if (m_control && m_main.hasDocument())
        m_main.GoToControl(m_control, m_taskIndex);
}

void TWeryfikacjaElement::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    RunGuarded(*m_main.desktop().messages, [this] { ElementClick(); });
}

void TWeryfikacjaElement::paintEvent(QPaintEvent *)
{
    // A rounded panel, lighter at the top than at the bottom.
    const QColor colour = m_kind == Severity::Error ? kLightRed : kLightYellow;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(outline);
    grid::GradientFillRect(painter, rect(), grid::ScaleColor(colour, 1.05), 0, grid::ScaleColor(colour, 0.85));
}
