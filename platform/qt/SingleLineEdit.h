#pragma once

class QLineEdit;
class QWidget;

// A single-line edit of the main window. Focus moved into it by the keyboard finds the caret and
// the selection as they were when it left, as in a Windows edit control; Qt would select the
// whole text.
QLineEdit* NewSingleLineEdit(QWidget* window);
