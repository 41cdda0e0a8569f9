#pragma once

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Keeps what an editor holds within the longest value a field may hold
// (kMaxValueLength), measured as the file will hold it (StoredLength): every
// line break takes two characters, as the save writes it as CR LF and the
// open measures it so. What is typed or pasted beyond it is left out, from
// the end of what came in, and tooLong is called to tell the user. The
// application file refuses longer values, so that nothing the user can type
// makes a file the program cannot open.
//
// A one-line editor (a field, the edit of a combo box, a grid's cell
// editor) shows a line break as a blank, and a line break typed or pasted
// into it becomes one: its value is what it shows. What it keeps of a paste
// is one step of its history, which Ctrl+Z takes back whole. A value loaded
// into it keeps its line breaks, so that a file opened and saved again holds
// what it held, also when Ctrl+Z brings it back. The editor's own validator
// (the code page's guard), when it has one already, runs on what came in
// once its line breaks are blanks, before it is measured.
void LimitValueLength(QLineEdit *edit, std::function<void()> tooLong);
void LimitValueLength(QPlainTextEdit *memo, std::function<void()> tooLong);
