#include "ui/idle/DerivedFields.h"

#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

DerivedFields::DerivedFields(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
}

void DerivedFields::updatePartA()
{
}

void DerivedFields::updatePartB()
{
}
