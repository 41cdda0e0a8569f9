#pragma once

#include "document/Xml.h"

#include <QString>

#include <optional>

// The largest typed table (an XHTML table inside a grid's element) the
// program builds for each of its typed grids. A table's size is read from
// the file, and every position of a typed grid becomes a cell once it is
// painted or saved: a file is refused when one of its tables is larger than
// the program builds there, and the window never lets a table grow beyond.
//
//   grid                 columns  rows
//   A2_Reprezentanci        2     1001  header and 1000 entries
//   A3_OsobyUpowaznione     3     1001  header and 1000 entries
//   A9_InfoOKorzystaniu     7     1001  header and 1000 entries
//   BZ5_Grid                9      290  the budget's 44 rows and 246 items
//   BZ5_GridSmall           4        6  the budget summary, fixed
//
// The budget's items stay below 246 so that no category's group of rows
// outgrows the span of its share cell (255 rows).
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

// Throws Exception, with a Polish message that names the grid and its bound,
// when a typed table of the application is larger than its bound: its
// stated ColCount or RowCount, or the rows and columns its cells take when
// they are placed as the grid places them (spans included).
void CheckTableSizes(const xml::Document &application);
