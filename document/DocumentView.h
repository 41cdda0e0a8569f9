#pragma once

#include "document/Xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One node of the main window's navigator tree as the document describes it.
struct NavigatorNode
{
    QString text;
    bool expanded = false;
    QList<NavigatorNode> children;
};

// The captions by which the window shows a field to the user: the field's
// own ("Miejscowość") and that of the part of the page it stands in ("Nazwa
// i adres Wnioskodawcy"). Either is empty where the window has none.
struct FieldCaptions
{
    QString field;
    QString part;
};

// Everything the application document asks of the main window. The document
// never sees a widget: the main window implements this interface, tests
// implement it with a fake that records what was asked.
//
// Navigator nodes are named by their path: the texts of the nodes from the
// top level down, for example {"Wniosek", "Informacje dotyczące Projektu i
// jego zadań"}.
class DocumentView
{
public:
    virtual ~DocumentView() = default;

    // Brings the window back to its state without a document: the project
    // type cleared, the first page shown, the navigator emptied, and every
    // control of the pages cleared (edits and memos empty, combo boxes empty
    // with nothing selected, radio buttons and check boxes unchecked, scroll
    // areas at their top left, string grids with one empty row).
    virtual void ResetView() = 0;

    // Replaces the whole navigator by these top-level nodes (in one update)
    // and scrolls it to its first node.
    virtual void SetNavigatorTree(const QList<NavigatorNode> &topLevel) = 0;

    // Replaces the children of the node at path (in one update) and expands
    // that node one level. Returns how many leading texts of path were found:
    // path.size() when the node exists and was changed.
    virtual int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children) = 0;

    // Selects the node at path; the result counts as for SetNavigatorChildren.
    virtual int SelectNavigatorNode(const QStringList &path) = 0;

    // Lays the task budget grids out afresh for the current project type.
    virtual void RebuildBudgetGrids() = 0;

    // The tasks changed: the project schedule grid must be filled again.
    virtual void ProjectScheduleChanged() = 0;

    // Controls to XML: every element of xml with an id receives the value of
    // the control of that name (names compare without regard to case);
    // templateXml supplies the row templates of plain grids. The document
    // re-parses xml afterwards, so no node may be kept.
    virtual void CopyControlsToXml(xml::Document &xml, const xml::Document &templateXml) = 0;

    // XML to controls: every control whose name is the id of an element of
    // xml shows that element's value.
    virtual void CopyXmlToControls(const xml::Document &xml) = 0;

    // The same two copies over some elements of xml only, each with
    // everything below it, in the order given: the parts of one task, which
    // are all that a change of task concerns (the elements of the other
    // tasks have no control while their numbers are not in the controls'
    // names). Without a narrower way, the whole document is copied.
    virtual void CopyControlsToXmlParts(const std::vector<xml::Node> &parts, xml::Document &xml,
                                        const xml::Document &templateXml)
    {
        (void)parts;
        CopyControlsToXml(xml, templateXml);
    }
    virtual void CopyXmlToControlsParts(const std::vector<xml::Node> &parts, const xml::Document &xml)
    {
        (void)parts;
        CopyXmlToControls(xml);
    }

    // Gives the task controls (everything inside B_ScrollBox, BZ4_ScrollBox
    // and BZ5_ScrollBox whose name begins with "B") the number of task
    // newJob in place of that of currentJob (0-based, -1 = none); the new
    // name of each control is JobControlName(name, currentJob, newJob)
    // (JobNumbering.h). The window's references to these controls must keep
    // working under the new names.
    virtual void RenameJobControls(int currentJob, int newJob) = 0;

    // The captions of the control named name, as the controls are named now
    // (a field of the selected task carries the task's number); none where
    // the window has no such control.
    virtual FieldCaptions CaptionsOfControl(const QString &name) const
    {
        (void)name;
        return {};
    }

    // Brings the part-B page into view: its scroll area to the top left, the
    // navigation sound, the page of the tasks shown.
    virtual void ShowJobPage() = 0;
};
