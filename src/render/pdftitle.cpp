/*
 * Adds title, author and subject to a finished PDF by appending one information object, a
 * cross-reference section for it and a new trailer. The last trailer supplies the root, the object
 * number and the offset to point back to; if one of these cannot be found, the bytes come back
 * unchanged.
 */
#include "render/pdftitle.h"

#include <QRegularExpression>

namespace {

// A PDF text string in UTF-16BE with its byte order mark, written in hex: no escaping needed.
QByteArray pdfTextString(const QString &text)
{
    QByteArray utf16("\xFE\xFF", 2);
    // A character outside the basic plane is two QChars, and both halves are written, as UTF-16
    // wants. "A" becomes <FEFF0041>.
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

} // namespace

QByteArray withPdfTitle(const QByteArray &pdf, const QString &title) { return withPdfInfo(pdf, title, {}, {}); }

QByteArray withPdfInfo(const QByteArray &pdf, const QString &title, const QString &author, const QString &subject)
{
    // The last trailer is the one in force when the PDF has been updated before.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    static const QRegularExpression root(QStringLiteral(R"(/Root\s+(\d+\s+\d+\s+R))"));
    static const QRegularExpression size(QStringLiteral(R"(/Size\s+(\d+))"));
    static const QRegularExpression start(QStringLiteral(R"(^startxref\s+(\d+))"));
    const auto rootMatch = root.match(trailer);
    const auto sizeMatch = size.match(trailer);
    const auto startMatch = start.match(QString::fromLatin1(pdf.mid(startAt, 40)));
    if (!rootMatch.hasMatch() || !sizeMatch.hasMatch() || !startMatch.hasMatch())
        return pdf;
    // Size is one above the highest object number, hence free: with /Size 12 the new object is 12
    // and the new Size 13.
    const qlonglong object = sizeMatch.captured(1).toLongLong();

    QByteArray result = pdf;
    if (!result.endsWith('\n'))
        result += '\n';
    // Taken after the added newline, since the table needs the object's exact byte offset.
    const qsizetype objectAt = result.size();
    QByteArray info = "/Title " + pdfTextString(title);
    if (!author.isEmpty())
        info += " /Author " + pdfTextString(author);
    if (!subject.isEmpty())
        info += " /Subject " + pdfTextString(subject);
    result += QByteArray::number(object) + " 0 obj\n<< " + info + " /Creator (Resmora) >>\nendobj\n";
    const qsizetype xrefAt = result.size();
    // An entry is exactly 20 bytes, hence the padding and the two-character line end: offset 52310
    // is written 0000052310.
    result += "xref\n" + QByteArray::number(object) + " 1\n"
              + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n\r\n";
    result += "trailer\n<< /Size " + QByteArray::number(object + 1) + " /Root " + rootMatch.captured(1).toLatin1()
              + " /Info " + QByteArray::number(object) + " 0 R /Prev " + startMatch.captured(1).toLatin1()
              + " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return result;
}
