// Edit > Next Misspelling (F7): a way through the whole CV from one marked word to the next, page
// after page, that needs neither eyes nor a mouse. The word is selected and its menu opened at the
// caret, its first line naming the word, the suggestions below it.
#include "shell/mainscreen.h"

#include "desktop/desktop.h"
#include "widgets/caretmenu.h"
#include "sections/sectionpage.h"
#include "spelling/spelling.h"
#include "spelling/spellingfields.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

void TMain_screen::nextMisspelling()
{
    Spelling &spelling = Spelling::instance();
    if (!spelling.isOn()) {
        m_desktop.messageDlg(QStringLiteral("The spelling check is switched off."), mtInformation, mbOK);
        return;
    }
    // The marks of every field come with the dictionary.
    spelling.load();
    QList<QWidget *> fields;
    // A page not made yet has no words.
    for (SectionPage *page : m_sections) {
        if (!page)
            continue;
        for (FieldId id : sectionFields(page->section()))
            if (fieldDef(id).spellCheck)
                fields << page->field(id);
    }
    QWidget *start = nullptr;
    qsizetype from = 0;
    // A pass that has ended, or a start outside the fields, begins at the first page.
    if (!m_spellingPassEnded && m_activePage != startPage()) {
        start = QApplication::focusWidget();
        if (!fields.contains(start))
            start = CurrentEdit;
        if (auto *memo = qobject_cast<QPlainTextEdit *>(start))
            from = memo->textCursor().position();
        else if (auto *edit = qobject_cast<QLineEdit *>(start))
            from = edit->cursorPosition();
    }
    m_spellingPassEnded = false;
    const MisspellingPlace place = ::nextMisspelling(fields, start, from);
    if (!place.field) {
        m_spellingPassEnded = true;
        // Words before the point the pass began at are still to come: the next F7 goes round to them.
        const bool earlier = start && ::nextMisspelling(fields, nullptr, 0).field;
        m_desktop.messageDlg(earlier ? QStringLiteral("There are no more misspelled words to the end of the CV. "
                                                      "Next Misspelling goes on from the first page.")
                                     : QStringLiteral("There are no more misspelled words in the CV."),
                             mtInformation, mbOK);
        return;
    }
    ShowPage(pageOf(place.field));
    place.field->setFocus(Qt::OtherFocusReason);
    selectWord(place.field, place.word);
    openContextMenuAtCaret(place.field);
}
