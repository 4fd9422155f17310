#pragma once
// A document as the rest of the program sees it: the texts of its kind's fields, addressed by
// FieldId, and its state. In the running program the section pages hold the texts;
// MemoryDocument holds them in memory.
#include "document/kind.h"
#include "document/linelist.h"

#include <QStringList>
#include <functional>
#include <vector>

// The document state: whether there are unsaved changes and whether the backup holds them.
enum TCVState { csInitial = 0, csModified = 1, csSaved = 2, csBackedUp = 3 };

// Whether the box broke a line after `line` because `next` did not fit beside it.
using FilledBox = std::function<bool(const QString &line, const QString &next)>;
// A memo's displayed lines joined into the paragraphs they came from. A line that ends in a space
// was wrapped there, as the CV file keeps the space a wrap broke at. A line that ends in a letter
// and "-", before a line that begins with a letter, was wrapped at the hyphen when it filled the
// box: without filledBox, when some other line of the memo was wrapped at a space and the next
// line's first word would not have fitted within the longest line. Each paragraph keeps its
// characters but the spaces at its end; the breaks go. Joining paragraphs again changes nothing.
QStringList joinWrappedLines(const QStringList &lines, const FilledBox &filledBox = {});

class CVDocument {
public:
    virtual ~CVDocument() = default;
    // The document's state, kept by the File commands and the pages.
    TCVState CVState = csInitial;
    // What the document is: its fields, its file's tags, its looks' model.
    virtual const DocumentKind &kind() const = 0;
    bool isMemo(FieldId id) const { return kind().isMemo(id); }
    // The field's whole text; a memo's line breaks are "\n".
    virtual QString text(FieldId id) const = 0;
    // A memo's lines as it shows them: hard breaks and word-wrap breaks both end a line, a final
    // line break opens no further line, an empty memo has none.
    virtual QStringList lines(FieldId id) const = 0;
    // Replaces an edit's text. Text the program places is taken whole, whatever the MaxLength.
    virtual void setText(FieldId id, const QString &text) = 0;
    // Adds one line at the end of a memo, which then ends with a line break.
    virtual void appendLine(FieldId id, const QString &line) = 0;
    // The same as lines(), and appendLine() for each line, for a document that can keep the
    // lines' characters where they are instead of copying each line.
    virtual LineList lineList(FieldId id) const { return LineList(lines(id)); }
    virtual void appendLines(FieldId id, const LineList &lines)
    {
        for (qsizetype i = 0; i < lines.count(); ++i)
            appendLine(id, lines.line(i));
    }
    virtual void clear(FieldId id) = 0;
    // A memo's paragraphs: the texts the writer typed between line breaks, with the breaks the box
    // made by word wrap joined again. Read from the displayed lines by joinWrappedLines(), as a
    // document read from a file can only do; the window knows its typed breaks.
    virtual QStringList paragraphs(FieldId id) const { return joinWrappedLines(lines(id)); }
    // Empty means no character at all: spaces and a lone line break are text.
    virtual bool isEmpty(FieldId id) const = 0;
};

// The names of a section's empty fields, in Tab order: what keeps it from being complete. A field
// that holds "-" (marked as not applicable) is filled.
QStringList emptyFieldNames(const CVDocument &document, Section section);
// The names as a line added under a text that says a section is incomplete; empty when none is.
QString emptyFieldsLine(const QStringList &names);

// A memo text cut at its line breaks, with the memo rule for a final break.
QStringList hardLines(const QString &text);
// The text of a memo after one line was added at its end.
void appendMemoLine(QString &text, const QString &line);

class MemoryDocument : public CVDocument {
public:
    explicit MemoryDocument(const DocumentKind &kind);
    const DocumentKind &kind() const override { return *m_kind; }
    QString text(FieldId id) const override;
    QStringList lines(FieldId id) const override;
    void setText(FieldId id, const QString &text) override;
    void appendLine(FieldId id, const QString &line) override;
    LineList lineList(FieldId id) const override;
    void appendLines(FieldId id, const LineList &lines) override;
    void clear(FieldId id) override;
    bool isEmpty(FieldId id) const override;

private:
    // A memo is kept as its lines, so that adding lines and reading the lines cost no more than
    // the lines themselves; its text is put together when asked for.
    struct Text {
        QString text;          // an edit's text
        LineList lines;        // a memo's lines
        bool finalBreak = false; // a memo's text ends with a line break
    };
    const DocumentKind *m_kind;
    std::vector<Text> m_fields;
};
