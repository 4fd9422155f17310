#pragma once
// The two kinds of text field of the section pages. Both bind what the user types, pastes or drops
// to their MaxLength and to the characters a CV file can keep; text the program places is taken
// whole and leaves no step to undo.
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

class LineList;

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(int maxLength, QWidget *parent = nullptr);

    int MaxLength() const { return m_maxLength; }
    // Replaces the text as the program does, whatever its length.
    void placeText(const QString &text);
    // Inserts at the cursor as typing or pasting would: cut at the first line break and to the
    // room MaxLength leaves. A text holding a character that no field can keep changes nothing
    // and beeps.
    void insertUserText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Fitter;
    void followLength();
    int unitLimit() const;
    qsizetype room() const;
    int m_maxLength;
    QString m_accepted; // the text before the change the validator sees
    bool m_placing = false;
};

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TMemo(int maxLength, bool scrollBar, QWidget *parent = nullptr);

    int MaxLength() const { return m_maxLength; }
    // The text with "\n" for each line break.
    QString text() const;
    bool isEmptyText() const { return document()->isEmpty(); }
    // The length as MaxLength counts it: characters as the user sees them, a surrogate pair as one,
    // and a line break as two.
    qsizetype countedLength() const;
    // The lines the memo shows at its width, word-wrapped lines included, whether or not it is on
    // screen; a final line break opens no further line.
    QStringList displayedLines() const;
    // Whether the memo, given line and next as one paragraph, would break it after line: line
    // filled the box.
    bool wrapsBetween(const QString &line, const QString &next) const;
    // The width that lines are wrapped at, from the memo's size, frame, scroll bar and margins.
    qreal wrapWidth() const;

    void placeText(const QString &text);
    void appendLine(const QString &line);
    // As appendLine for each line, in one insertion: a file's memo of many lines is placed at once.
    void appendLines(const LineList &lines);
    // Replaces the selection as typing or pasting would, within MaxLength. A text holding a
    // character that no field can keep changes nothing and beeps.
    void insertUserText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Paints the memo's frame as a one-line field's (memoframe.cpp), focus included.
    bool event(QEvent *event) override;

private:
    class Placing;
    qsizetype room() const;
    // The room left when the given text of the memo is replaced.
    qsizetype roomFreeing(const QString &replaced) const;
    // How far down the viewport the part of a line cut by its top edge reaches, or 0.
    qreal cutLineAtTop() const;
    int m_maxLength;
    // The displayed lines as last computed, and each paragraph's lines by its text, kept while
    // the text, the width, the font and the wrap mode stay as they were: the document is read
    // at every backup and save, and a keystroke changes one paragraph only.
    struct WrapCache {
        bool valid = false;
        qreal width = -1;
        QFont font;
        int wrapMode = -1;
        QStringList lines;
        QHash<QString, QStringList> paragraphs;
    };
    mutable WrapCache m_wrap;
    // The lines a file gave and the text they were placed as, while the memo holds that text.
    struct Placed {
        QString text;
        QStringList lines;
    };
    Placed m_placed;
};

// The words a field with a limit says when it cut what the user typed, pasted or dropped:
// "Phone No. holds at most 15 characters". The field's name is its "fieldName" property, else its
// accessible name.
QString cutNotice(const QWidget *field, int maxLength);
// Tells at once that the field cut the user's text: the notice by the field (a tool tip), the
// question sound, and the notice announced on the field.
void tellCut(QWidget *field, int maxLength);
// Says words to screen readers through the field: Qt 6.4 has no announcement event, so the words
// go before the field's description, with the description-changed event that screen readers
// speak for the focused object, until the field's text changes next.
void announceOnField(QWidget *field, const QString &words);
// The last words announced on a field.
QString lastAnnouncement();

// The length of text as MaxLength counts it: a surrogate pair is one character. Letters built of
// several code points (a base and combining marks) count each of them, so that no field can grow
// without bound.
qsizetype userLength(QStringView text);
// Whether every character of text can enter a field: one that the CV file's code page holds, one
// that it carries as a character reference, or a line break. Control characters outside the code
// page, and halves of surrogate pairs, cannot.
bool fieldCanTake(QStringView text);
// Text as a user's input may enter a field: line breaks as "\n" (for a single line, the text up to
// the first of them), no character that a field cannot keep, and no more than `room` characters
// where a line break counts two. whole tells whether all of the text went in.
QString fitUserText(const QString &text, qsizetype room, bool singleLine, bool *whole = nullptr);
