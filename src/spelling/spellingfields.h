#pragma once
// The marks of misspelt words in the section pages' text fields, their pop-up menu items and the
// Edit menu's spelling items. The marks are paint only: no text, undo step or signal of the
// field comes from them.
#include "spelling/wordrules.h"

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

struct SpellingFieldHooks {
    // How many characters the field can still take, as its MaxLength counts them.
    std::function<qsizetype()> room;
    // Replaces the field's selection as typing would (one undo step).
    std::function<void(const QString &)> insert;
};

// Checks the spelling of a QLineEdit or QPlainTextEdit as the user types.
void attachSpelling(QWidget *field, SpellingFieldHooks hooks);
// Puts "Add to Dictionary", "Ignore All" and up to five suggestions above the menu's own items
// when the word at pos (a mouse click, in the coordinates customContextMenuRequested gives) or
// at the caret (the menu opened from the keyboard) is marked. They leave the menu when it closes.
// Returns how many items were added.
int addSpellingItems(QMenu *menu, QWidget *field, const QPoint &pos);
// The words of the field marked now, as positions in its text (tests and accessibility).
QList<WordRange> spellingMarks(const QWidget *field);
// Screen readers hear of the marks: a marked word of a field carries the text attribute
// "invalid:spelling". Before the fields are made; attachSpelling calls it too.
void installSpellingAccessibility();
// The next marked word from position from of the field start on (from the first field when start
// is none of them), through the fields in their order; none after the last.
struct MisspellingPlace {
    QWidget *field = nullptr;
    WordRange word;
};
MisspellingPlace nextMisspelling(const QList<QWidget *> &fields, QWidget *start, qsizetype from);
// Selects the word in its field, the caret at its end.
void selectWord(QWidget *field, WordRange word);
// After the Edit menu's items: a separator, the window's Next Misspelling item where there is one,
// "Check &Spelling" and the "Spelling &Language" submenu.
void addSpellingMenu(QMenu *editMenu, QAction *nextMisspelling = nullptr);
