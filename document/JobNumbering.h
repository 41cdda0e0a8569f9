#pragma once

#include "document/Xml.h"

#include <QString>

// Task numbering of identifiers. The fields of every task share the ids of
// the template; a task's copy carries its 1-based number after the first "_"
// of every id that begins with "B": B1_NazwaZadania of task 3 is
// B1_3_NazwaZadania, B_AZ4_SubJobs is B_3_AZ4_SubJobs. Ids without "_" and ids
// that do not begin with "B" are never numbered.

// The id numbered for the task of the 1-based number.
QString NumberJobId(const QString &id, int jobNumber);
// A numbered id given another 1-based number (its second part replaced).
QString RenumberJobId(const QString &id, int jobNumber);

// NumberJobId or RenumberJobId applied to the id of root and of every element
// below it.
void NumberJobIds(xml::Node root, int jobNumber);
void RenumberJobIds(xml::Node root, int jobNumber);

// The name a task control takes when the controls move from task currentJob
// to task newJob (0-based indexes, -1 = no task): the number of currentJob is
// taken out of the name and that of newJob put in.
QString JobControlName(const QString &name, int currentJob, int newJob);
