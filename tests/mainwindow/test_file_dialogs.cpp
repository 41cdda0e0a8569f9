// Where the file dialogs open: in the folder of the application being worked
// on, else in the user's home; never in the program's working folder.
#include "print/AdvPrintDialog.h"
#include "print/AdvPrinters.h"
#include "print/RecordingPrinter.h"
#include "tests/print/ScriptedPrintDialog.h"
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileDialogFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Printing through a printer of the test's own: a PDF file only.
        auto system = std::make_unique<RecordingPrinterSystem>();
        system->Add(QStringLiteral("Plik PDF"))->isFile = true;
        InstallPrinter(std::make_unique<TAdvPrinter>(std::move(system)));
        main = std::make_unique<TMain>(fake.desktop);
        // The program's working folder is never where a dialog opens.
        ASSERT_NE(QDir::currentPath(), QDir::homePath());
    }
    void TearDown() override
    {
        TAdvPrintDialog::SetRunner(nullptr);
        main.reset();
        FreePrinter();
    }
    void trigger(const char *name)
    {
        main->ApplicationEventsIdle();
        main->action(QString::fromLatin1(name))->trigger();
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    FakeDesktop fake;
    std::unique_ptr<TMain> main;
};

} // namespace

TEST_F(FileDialogFolderTest, DialogsOpenBesideTheApplicationElseInTheHome)
{
    // Nothing open yet: the home.
    trigger("OpenWniosek");
    EXPECT_EQ(fake.files.openAsked, 1);
    EXPECT_EQ(fake.files.lastRequest.folder, QDir::homePath());

    // An unsaved application has no folder of its own.
    trigger("NewWniosek");
    fake.files.saveAnswers = {path("wniosek.rvx")};
    trigger("SaveWniosek");
    EXPECT_EQ(fake.files.lastRequest.folder, QDir::homePath());

    // A saved one: its folder, for Save As and for Open alike.
    trigger("SaveWnisekAs");
    EXPECT_EQ(fake.files.saveAsked, 2);
    EXPECT_EQ(fake.files.lastRequest.folder, dir.path());
    fake.messages.answers = {MessageButton::No}; // do not save it again
    trigger("OpenWniosek");
    EXPECT_EQ(fake.files.openAsked, 2);
    EXPECT_EQ(fake.files.lastRequest.folder, dir.path());
}

// Until a PDF file was confirmed, the print dialog proposes one beside the
// application under its name; an unsaved application's goes to the home.
TEST_F(FileDialogFolderTest, PrintDialogProposesThePdfBesideTheApplication)
{
    ScriptedRunner runner;
    runner.confirm = false;
    QString proposed;
    runner.script = [&](QPrintDialog &d) { proposed = control<QLineEdit>(d, "filename")->text(); };
    TAdvPrintDialog::SetRunner(&runner);

    trigger("NewWniosek");
    trigger("TestPrint");
    EXPECT_EQ(proposed, QDir::home().filePath(QStringLiteral("Wniosek.pdf")));

    fake.files.saveAnswers = {path("Fundacja Łódź.rvx")};
    trigger("SaveWniosek");
    proposed.clear();
    trigger("TestPrint");
    EXPECT_EQ(proposed, path("Fundacja Łódź.pdf"));
}

TEST(FileDialogSetUp, OpensInTheFolderItIsGivenElseInTheHome)
{
    QTemporaryDir dir;
    FileDialogRequest request;
    request.title = QStringLiteral("Otwórz wniosek");
    request.folder = dir.path();
    QFileDialog dialog;
    SetUpFileDialog(dialog, request);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog.windowTitle(), request.title);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("rvx"));

    QFileDialog other;
    SetUpFileDialog(other, FileDialogRequest{});
    EXPECT_EQ(other.directory().absolutePath(), QDir::homePath());
}
