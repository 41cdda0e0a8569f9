/*
 * The fake view keeps each control in a map keyed by its current name. It moves values between
 * those entries and a document's elements by matching each element's id attribute, ignoring letter
 * case. A test can therefore fill controls, let the document call CopyControlsToXml, and read back
 * what was saved. The navigator tree is held as plain nodes whose path lookups report how many
 * steps matched, and calls records the order of view calls. UseSwitches installs a configuration
 * rewritten from the built-in resource, and DocumentTest gives each test fresh fakes, a temporary
 * folder and a freed configuration.
 */
#pragma once

// Fakes of the main window and of the message boxes for the document tests:
// they record what the document asked and keep control values by name the way
// the window's binding does.

#include "tests/document/Printers.h"

#include "document/Configuration.h"
#include "document/DocumentView.h"
#include "document/JobNumbering.h"
#include "document/UserMessages.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <optional>

// One call of ask as the document made it; the default button is not kept.
struct RecordedMessage
{
    MessageKind kind;
    QString text;
    MessageButtons buttons;
};

class FakeMessages : public UserMessages
{
public:
    QList<RecordedMessage> shown;
    std::deque<MessageButton> answers; // for questions; MessageButton::Ok when empty

    // Queued answers are used once each, front first; once they run out, every question gets Ok.
    MessageButton ask(MessageKind kind, const QString &text, MessageButtons buttons, MessageButton) override
    {
        shown.append({kind, text, buttons});
        if (answers.empty())
            return MessageButton::Ok;
        const MessageButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A control of the fake window.
struct FakeControl
{
    // Decides which way CopyControlsToXml and CopyXmlToControls move the control's value.
    enum Kind { Edit, CheckBox, PlainGrid };
    Kind kind = Edit;
    bool inTaskArea = false; // inside B_ScrollBox, BZ4_ScrollBox or BZ5_ScrollBox
    QString text;            // edit text, radio choice, check box caption
    bool checked = false;
    QList<QStringList> rows; // filled rows of a plain grid
};

class FakeView : public DocumentView
{
public:
    QStringList calls;
    QList<NavigatorNode> tree;
    QStringList selectedNode;
    std::map<QString, FakeControl> controls; // by current name

    // Adds a control under its plain name; task controls are those whose
    // name begins with "B".
    FakeControl &addControl(const QString &name, FakeControl::Kind kind = FakeControl::Edit)
    {
        // operator[] returns the existing entry when the name is already present. Adding it again
        // keeps its text, check and rows but resets its kind and task-area flag.
        FakeControl &control = controls[name];
        control.kind = kind;
        control.inTaskArea = name.startsWith(QLatin1Char('B'));
        return control;
    }

    // Finds a control by name ignoring letter case, scanning in map order and returning the first
    // match; null when nothing matches.
    FakeControl *control(const QString &name)
    {
        for (auto &entry : controls)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
                return &entry.second;
        return nullptr;
    }

    QStringList controlNames() const
    {
        QStringList names;
        for (const auto &entry : controls)
            names << entry.first;
        return names;
    }

    // The node at path, or none.
    const NavigatorNode *node(const QStringList &path) const
    {
        const QList<NavigatorNode> *level = &tree;
        const NavigatorNode *found = nullptr;
        // Follows path one text per level. When siblings share a text the last one is taken, and
        // an empty path yields null.
        for (const QString &text : path) {
            found = nullptr;
            for (const NavigatorNode &n : *level)
                if (n.text == text)
                    found = &n;
            if (!found)
                return nullptr;
            level = &found->children;
        }
        return found;
    }

    // Empty both when the node is missing and when it has no children.
    QStringList childTexts(const QStringList &path) const
    {
        QStringList texts;
        if (const NavigatorNode *n = node(path))
            for (const NavigatorNode &c : n->children)
                texts << c.text;
        return texts;
    }

    // Keeps every control with its name and kind, clearing only contents and the navigator tree.
    void ResetView() override
    {
        calls << QStringLiteral("ResetView");
        tree.clear();
        for (auto &entry : controls) {
            if (entry.second.kind != FakeControl::CheckBox) // a check box keeps its caption
                entry.second.text.clear();
            entry.second.checked = false;
            entry.second.rows.clear();
        }
    }

    void SetNavigatorTree(const QList<NavigatorNode> &topLevel) override
    {
        calls << QStringLiteral("SetNavigatorTree");
        tree = topLevel;
    }

    // Walks path like node but returns how many steps were found. Only when all of them were found
    // are the children replaced and the node marked expanded. For example, path {"A", "X"} where
    // only "A" exists returns 1 and changes nothing.
    int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children) override
    {
        QList<NavigatorNode> *level = &tree;
        NavigatorNode *found = nullptr;
        int depth = 0;
        for (const QString &text : path) {
            found = nullptr;
            for (NavigatorNode &n : *level)
                if (n.text == text)
                    found = &n;
            if (!found)
                return depth;
            ++depth;
            level = &found->children;
        }
        found->children = children;
        found->expanded = true;
        return depth;
    }

    // Checks each prefix of path in turn and returns how many leading steps exist; the selection
    // is recorded only when all of them do.
    int SelectNavigatorNode(const QStringList &path) override
    {
        int depth = 0;
        for (int i = 1; i <= path.size(); ++i) {
            if (!node(path.mid(0, i)))
                return depth;
            depth = i;
        }
        selectedNode = path;
        return depth;
    }

    void RebuildBudgetGrids() override { calls << QStringLiteral("RebuildBudgetGrids"); }
    void ProjectScheduleChanged() override { calls << QStringLiteral("ProjectScheduleChanged"); }
    void ShowJobPage() override { calls << QStringLiteral("ShowJobPage"); }

    // The captions of controls by their current names.
    std::map<QString, FieldCaptions> captions;
    // Exact-case lookup, unlike control; unknown names get default captions.
    FieldCaptions CaptionsOfControl(const QString &name) const override
    {
        const auto found = captions.find(name);
        return found == captions.end() ? FieldCaptions() : found->second;
    }

    // Builds a new map because names are the keys. Task-area controls take the name JobControlName
    // gives for the job change, others keep theirs, and each control's contents move with it.
    void RenameJobControls(int currentJob, int newJob) override
    {
        calls << QStringLiteral("RenameJobControls %1 %2").arg(currentJob).arg(newJob);
        std::map<QString, FakeControl> renamed;
        for (auto &entry : controls) {
            const QString name = entry.second.inTaskArea ? JobControlName(entry.first, currentJob, newJob) : entry.first;
            renamed[name] = entry.second;
        }
        controls = std::move(renamed);
    }

    void CopyControlsToXml(xml::Document &document, const xml::Document &templateXml) override
    {
        calls << QStringLiteral("CopyControlsToXml");
        // Visits every element carrying the sr::Id attribute; elements with no control of that
        // name are left as they are.
        for (TXmlterator it(document.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
            xml::Node element = it.Current();
            FakeControl *c = control(element.attribute(sr::Id));
            if (!c)
                continue;
            switch (c->kind) {
            case FakeControl::Edit:
                SetNodeValue(element, c->text);
                break;
            // Writes the caption as the element text and records the checked state by the presence
            // of a checked attribute, not by its value.
            case FakeControl::CheckBox:
                element.setText(c->text);
                if (c->checked)
                    element.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
                else
                    element.removeAttribute(QStringLiteral("checked"));
                break;
            case FakeControl::PlainGrid:
                saveRows(document, element, templateXml, c->rows);
                break;
            }
        }
    }

    // The reverse of CopyControlsToXml, except that a check box takes back only its checked state,
    // not its caption.
    void CopyXmlToControls(const xml::Document &document) override
    {
        calls << QStringLiteral("CopyXmlToControls");
        for (TXmlterator it(document.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
            const xml::Node element = it.Current();
            FakeControl *c = control(element.attribute(sr::Id));
            if (!c)
                continue;
            switch (c->kind) {
            case FakeControl::Edit:
                c->text = GetNodeValue(element);
                break;
            case FakeControl::CheckBox:
                c->checked = element.hasAttribute(QStringLiteral("checked"));
                break;
            case FakeControl::PlainGrid:
                c->rows.clear();
                // One row per sr::Tr element under the grid and one cell value per sr::Td inside
                // it, in document order.
                for (TXmlterator row(element, imTagName, QString(), sr::Tr); !row.Eof(); row.Next()) {
                    QStringList cells;
                    for (TXmlterator cell(row.Current(), imTagName, QString(), sr::Td); !cell.Eof(); cell.Next())
                        cells << GetNodeValue(cell.Current());
                    c->rows << cells;
                }
                break;
            }
        }
    }

private:
    // The plain grid as the window stores it: one copy of the template's row
    // per row, its cells as values.
    static void saveRows(xml::Document &document, xml::Node element, const xml::Document &templateXml,
                         const QList<QStringList> &rows)
    {
        // Clears all old rows first, so fewer rows than before leave nothing stale, and no rows
        // leave the element empty.
        while (xml::Node old = element.firstChild())
            old.remove();
        if (rows.isEmpty())
            return;
        // The template table's id is this id with its second '_' part dropped when there are more
        // than two parts; for example, "X_2_Y" gives "X_Y". Ids with one or two parts are used
        // unchanged.
        QStringList parts = element.attribute(sr::Id).split(QLatin1Char('_'));
        if (parts.size() > 2)
            parts.removeAt(1);
        const xml::Node table = GetNodeById(templateXml, parts.join(QLatin1Char('_')));
        // The first element of the template table whose class is sr::TEMPL_repeatable is copied
        // for every row.
        const TXmlterator rowTemplate(table, imClass, QString(), sr::TEMPL_repeatable);
        for (const QStringList &row : rows) {
            xml::Node copy = element.appendChild(CopyNode(document, templateXml, rowTemplate.Current(), true));
            int column = 0;
            // Cells are filled left to right. Values beyond the last cell are dropped, and cells
            // beyond the last value keep the template's content.
            for (TXmlterator cell(copy, imTagName, QString(), sr::Td); !cell.Eof() && column < row.size(); cell.Next())
                SetNodeValue(cell.Current(), row.at(column++));
        }
    }
};

// Runs the document with the built-in configuration but these two switches.
inline void UseSwitches(bool useAZ4, bool useBZ4)
{
    // Reads the built-in resource as text so the two switch items can be rewritten before parsing.
    QFile resource(QStringLiteral(":/config.xml"));
    resource.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(resource.readAll());
    auto setSwitch = [&text](const char *id, bool on) {
        // The lazy .*? stops at the item's first <value>, so only that item's value text is
        // replaced, with Tak or Nie.
        const QRegularExpression item(QStringLiteral("(<item id=\"%1\"[^>]*>.*?<value>)[^<]*(</value>)").arg(QLatin1String(id)),
                                      QRegularExpression::DotMatchesEverythingOption);
        text.replace(item, QStringLiteral("\\1%1\\2").arg(on ? QStringLiteral("Tak") : QStringLiteral("Nie")));
    };
    setSwitch("UseAZ4", useAZ4);
    setSwitch("UseBZ4", useBZ4);
    // Installs the result as the shared configuration. DocumentTest's SetUp frees the
    // configuration, so this takes effect only when called after SetUp, as in the test body.
    SetConfiguration(std::make_unique<TConfiguration>(text.toUtf8()));
}

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Base of the document tests: fresh fakes, the built-in configuration and an
// empty folder for files.
class DocumentTest : public ::testing::Test
{
protected:
    // Freed on both sides so no test sees a configuration left by another, such as one installed
    // by UseSwitches.
    void SetUp() override { FreeConfiguration(); }
    void TearDown() override { FreeConfiguration(); }

    QString path(const QString &name) const { return folder.filePath(name); }
    // TEST_DATA_DIR must expand to a string literal, since it is joined to "/" at compile time.
    static QString dataFile(const char *name) { return QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name); }

    // The small hand-written files of tests/data hold only the elements their
    // tests need: opening one puts the rest of the template back and says so
    // last. Takes that notice out of the messages; false when there was none.
    static bool takeRestoredNotice(FakeMessages &shown)
    {
        // Looks only at the last message, which must be a Warning beginning with that exact text.
        if (shown.shown.isEmpty() || shown.shown.back().kind != MessageKind::Warning
            || !shown.shown.back().text.startsWith(QStringLiteral("W pliku wniosku brakowało elementów")))
            return false;
        shown.shown.removeLast();
        return true;
    }

    FakeView view;
    FakeMessages messages;
    // Deleted with its files when the fixture is destroyed.
    QTemporaryDir folder;
};
