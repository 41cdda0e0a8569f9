// The fields of the pages: their grids, lists, input filters, validators and
// change handlers.
#include "MainForm.h"

void TMain::setupFields()
{
}
