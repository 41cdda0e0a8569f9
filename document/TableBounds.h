#pragma once

#include "document/Xml.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The largest table the program builds for each table of the application's
// template: the typed grids (an XHTML table inside the grid's element) and
// the plain grids stored as rows (the element's rows, one per filled row of
// the grid). A table's size is read from the file, and every position of a
// typed grid becomes a cell once it is painted or saved: a file is refused
// when one of its tables is larger than the program builds there, and the
// window never lets a table grow beyond.
//
//   grid                 columns  rows
//   A2_Reprezentanci        2     1001  header and 1000 entries
//   A3_OsobyUpowaznione     3     1001  header and 1000 entries
//   A9_InfoOKorzystaniu     7     1001  header and 1000 entries
//   AZ3_Rachunki            3     1001  header and 1000 bank accounts
//   BZ4_Grid               13     1000  sub-tasks stored (plain grid; the
//                                       window adds its 3 fixed rows)
//   BZ5_Grid                9      290  the budget's 44 rows and 246 items
//   BZ5_GridSmall           4        6  the budget summary, fixed
//
// No application has near a thousand people, accounts or sub-tasks; the
// bounds keep what one table costs the window, the verification and the
// printout within seconds. The budget's items stay below 246 so that no
// category's group of rows outgrows the span of its share cell (255 rows).
struct TableSize
{
    int cols = 0;
    int rows = 0;
};

// Whether a node inside a typed table carries nothing for it: a comment, a
// processing instruction, white space between elements.
bool IsIgnorableInTable(xml::Node node);

// The bound of the grid of that id (a task's number in it allowed:
// BZ5_3_Grid is BZ5_Grid; letter case ignored, as controls are found by
// name); none for ids that are not typed grids of the program.
std::optional<TableSize> LargestTable(const QString &gridId);

// What makes a table one the grids cannot take: the element of its grid
// and its id, and either the damage (what the grid cannot read, a Polish
// phrase) or, when that is empty, the bound it goes beyond and the rows it
// has.
struct TableFault
{
    xml::Node element;
    QString id;
    QString damage;
    TableSize bound;
    int rows = 0;
};

// The fault of the table of an element with that id (UTF-8), when the id is
// that of a grid and its table is one the grid cannot take: larger than its
// bound (its stated ColCount or RowCount, or the rows and columns its cells
// take when they are placed as the grid places them, spans included), or,
// for a typed grid, one the grid cannot read (a count missing or not a
// number, a row holding something else than <th> and <td> cells). One walk
// over the table, stopped at the first fault. Every element with an id of
// the application is given to it at every open and before every save
// (ApplicationChecks.h), so that the program never writes what it refuses.
std::optional<TableFault> TableFaultOf(xml::Node element, const QByteArray &id);

// Opening a file: throws Exception, with a Polish message that names the
// table, for the fault found (nothing when there is none).
void RefuseTableFault(const std::optional<TableFault> &fault);
