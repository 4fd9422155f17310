#pragma once
// The size of the file dialogs (Qt's own dialog, not the desktop's).
class QFileDialog;

// Makes the dialog's detail view show every column whole (Name, Size, Type, Date Modified) for as
// long as it is open: the last three take the room their contents need and the name the rest,
// and the dialog opens wide enough for that at its font, within its screen.
void fitFileDialog(QFileDialog &dialog);
