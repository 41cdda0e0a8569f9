#pragma once

#include <QObject>

struct Pages;

// The project type chosen on the task page: its buttons carry the project
// types of the configuration.
class ProjectType : public QObject
{
    Q_OBJECT
public:
    ProjectType(QObject *owner, Pages &pages);
};
