#include "print/PrintFormBase.h"

#include "print/PrintMgr.h"
#include "document/XmlFields.h"

#include <QFont>
#include <QPalette>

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
    const xml::Document *document = m_manager->Document();
    return document && !GetNodeById(*document, id).isNull();
}

xml::Node TPrintFormBase::FindNode(const QString &id) const
{
    const xml::Document *document = m_manager->Document();
    xml::Node node = document ? GetNodeById(*document, id) : xml::Node();
    if (node.isNull())
        throw Exception(QStringLiteral("Printing >> Node \"%1\" not found!").arg(id));
    return node;
}

QString TPrintFormBase::GetNodeText(const QString &id) const
{
    return GetNodeValue(FindNode(id));
}
