#pragma once

#include "document/Xml.h"

#include <QByteArray>

#include <gtest/gtest.h>

// Turns the first cell of a task's budget table into a <te>, an element no
// grid reads, so that the task can no longer be shown. Only a tree in memory
// can hold it: the open refuses such a file. Call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void DamageFirstBudgetCell(xml::Document &tree, int taskNumber)
{
    QByteArray bytes = tree.toBytes();
    const qsizetype grid = bytes.indexOf("id=\"BZ5_" + QByteArray::number(taskNumber) + "_Grid\"");
    ASSERT_GT(grid, 0);
    const qsizetype open = bytes.indexOf("<td", grid);
    const qsizetype close = bytes.indexOf("</td>", open);
    ASSERT_GT(open, grid);
    ASSERT_GT(close, open);
    bytes.replace(close, 5, "</te>").replace(open, 3, "<te");
    tree = xml::Document::parse(bytes);
}
