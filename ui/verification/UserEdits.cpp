/*
 * Calls the edited callback for the changes a user makes under the given roots. It connects, at
 * construction, to the signals of every line edit, plain text edit, combo box and button found
 * below each root. Widgets created under a root later are not watched. Each handler filters out
 * changes the program makes itself.
 */
#include "ui/verification/UserEdits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <memory>

namespace {

// A null widget gives an empty list, so two empty snapshots count as no change.
QStringList editTexts(const QWidget *around)
{
    QStringList texts;
    if (around)
        for (const QLineEdit *edit : around->findChildren<QLineEdit *>())
            texts << edit->text();
    return texts;
}

} // namespace

// writingControls is asked at every memo change, not once, so it reflects the window's state at
// that moment.
UserEdits::UserEdits(const QList<QWidget *> &roots, std::function<bool()> writingControls,
                     std::function<void()> edited, QObject *parent)
    : QObject(parent), m_writingControls(std::move(writingControls)), m_edited(std::move(edited))
{
    for (QWidget *root : roots)
        Watch(root);
}

void UserEdits::Edited()
{
    m_edited();
}

void UserEdits::Watch(QWidget *root)
{
    // textEdited is emitted for user edits only, not for setText.
    for (QLineEdit *edit : root->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, &UserEdits::Edited);

    for (QPlainTextEdit *memo : root->findChildren<QPlainTextEdit *>()) {
        // contentsChange also fires for program writes and for formatting changes (0 removed, 0
        // added). The focus and the writing flag screen out the program's writes.
        connect(memo->document(), &QTextDocument::contentsChange, this, [this, memo](int, int removed, int added) {
            if ((removed > 0 || added > 0) && memo->hasFocus() && !m_writingControls())
                Edited();
        });
    }

    for (QComboBox *combo : root->findChildren<QComboBox *>())
        connect(combo, &QComboBox::activated, this, &UserEdits::Edited);

    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isCheckable()) {
            // A click on the option already chosen changes nothing.
            auto checkedBefore = std::make_shared<bool>(false);
            // pressed comes before clicked, so the saved state is the one before the toggle.
            // Clicking a checked option that stays checked is therefore not counted as an edit.
            connect(button, &QAbstractButton::pressed, this, [button, checkedBefore] { *checkedBefore = button->isChecked(); });
            connect(button, &QAbstractButton::clicked, this, [this, button, checkedBefore] {
                if (button->isChecked() != *checkedBefore)
                    Edited();
            });
            continue;
        }
        // A button that fills an edit beside it (a date picker's) does its
        // work when clicked, after its release and before this handler.
        auto textsBefore = std::make_shared<QStringList>();
        // Both handlers share the snapshot through a shared pointer, which lives as long as the
        // connections do.
        connect(button, &QAbstractButton::released, this,
                [button, textsBefore] { *textsBefore = editTexts(button->parentWidget()); });
        connect(button, &QAbstractButton::clicked, this, [this, button, textsBefore] {
            if (editTexts(button->parentWidget()) != *textsBefore)
                Edited();
        });
    }
}
