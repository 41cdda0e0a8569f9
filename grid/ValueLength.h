#pragma once

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Keeps what an editor holds within the longest value a field may hold
// (kMaxValueLength), measured as the file will hold it: a memo's text by
// StoredLength, every line break two characters (the save writes them as
// CR LF, and the open measures them so); a line edit's text is stored as it
// stands. What is typed or pasted beyond it is left out, and tooLong is
// called to tell the user. The application file refuses longer values, so
// that nothing the user can type makes a file the program cannot open.
void LimitValueLength(QLineEdit *edit, std::function<void()> tooLong);
void LimitValueLength(QPlainTextEdit *memo, std::function<void()> tooLong);
