#pragma once
// The two kinds of text field of the section pages. Both bind what the user types or pastes to
// their MaxLength and to the characters a CV file can store; text the program places is taken whole.
#include <QLineEdit>
#include <QPlainTextEdit>

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(int maxLength, QWidget *parent = nullptr);

    int MaxLength() const { return m_maxLength; }
    // Replaces the text as the program does, whatever its length.
    void placeText(const QString &text);
    // Inserts at the cursor as typing or pasting would: cut at the first line break, to the
    // storable characters and to the room MaxLength leaves.
    void insertUserText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void followLength();
    int m_maxLength;
};

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TMemo(int maxLength, bool scrollBar, QWidget *parent = nullptr);

    int MaxLength() const { return m_maxLength; }
    // The text with "\n" for each line break.
    QString text() const;
    bool isEmptyText() const { return document()->isEmpty(); }
    // The length as MaxLength counts it: a line break counts two.
    qsizetype countedLength() const;
    // The lines the memo shows at its width, word-wrapped lines included, whether or not it is on
    // screen; a final line break opens no further line.
    QStringList displayedLines() const;
    // The width that lines are wrapped at, from the memo's size, frame, scroll bar and margins.
    qreal wrapWidth() const;

    void placeText(const QString &text);
    void appendLine(const QString &line);
    // Replaces the selection as typing or pasting would, within MaxLength and the storable characters.
    void insertUserText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qsizetype room() const;
    // How far down the viewport the part of a line cut by its top edge reaches, or 0.
    qreal cutLineAtTop() const;
    int m_maxLength;
};

// Text as a user's input may enter a field: only storable characters, line breaks as "\n",
// and no more than `room` characters where a line break counts two.
QString fitUserText(const QString &text, qsizetype room, bool singleLine);
