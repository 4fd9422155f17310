// libFuzzer target for the CV file core: any bytes as a CV file are loaded into the line buffer,
// restored into a document and stored again, without crash, hang or sanitizer report, and the
// codec and the format keep their promises:
// - every byte decodes to one character and encodes back to itself;
// - the two line splitters (bytes and text) agree;
// - character references: reading turns back only what writing makes, so any line read and written
//   again is the same bytes, and the fields receive only characters they can keep;
// - the written image is header, 36 tags with values, "<EOF>", each line followed by CR LF;
// - the written image reads back as the document that was stored, field for field, a value line
//   that reads as a tag, "<EOF>" or the header with its one added space (only a date whose parts
//   hold their separators or pass 20 characters comes back otherwise);
// - open then save of a file the program wrote never changes it again: once its date is as the
//   reader gives it, the image is a fixed point.
// The file halves of LoadFromFile/SaveToFile (open, read, QSaveFile) are left out: they wrap
// loadFromBytes/toBytes, which are fuzzed, and a sync per input would slow the run down.
#include "document/charrefs.h"
#include "kinds/cv/cvkind.h"
#include "document/codec.h"
#include "cvfile/cvformat.h"
#include "cvfile/linebuffer.h"

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Every character either one the code page holds or one a field can keep; no half of a pair.
bool fieldCharacters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (Win1252::canStore(c))
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (!CharRefs::keepable(QChar::surrogateToUcs4(c, text.at(i + 1))))
                return false;
            ++i;
            continue;
        }
        if (c.isSurrogate() || !CharRefs::keepable(c.unicode()))
            return false;
    }
    return true;
}

// The date line is one value: it comes back as stored when its parts hold no separator and at most
// 20 characters each.
bool dateKept(const CVDocument &doc)
{
    const QString day = doc.text(FieldId::DOB_day_edit), month = doc.text(FieldId::DOB_month_edit),
                  year = doc.text(FieldId::DOB_year_edit);
    return !day.contains(u'-') && !month.contains(u'-') && !year.contains(u' ') &&
           day.size() <= CVFormat::DatePartMax && month.size() <= CVFormat::DatePartMax &&
           year.size() <= CVFormat::DatePartMax;
}

bool isDatePart(FieldId id)
{
    return id == FieldId::DOB_day_edit || id == FieldId::DOB_month_edit || id == FieldId::DOB_year_edit;
}

// Reads the bytes as Open does and stores the document again as Save does.
QByteArray openAndSave(const QByteArray &bytes, MemoryDocument &doc)
{
    LineBuffer buffer;
    buffer.loadFromBytes(bytes);
    RestoreCV(buffer, doc);
    StoreCV(doc, buffer);
    return buffer.toBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString text = Win1252::decode(bytes);
    check(text.size() == bytes.size(), "one character per byte");
    check(Win1252::canStore(text), "every decoded character storable");
    check(Win1252::encode(text) == bytes, "encode(decode(bytes)) == bytes");

    // Load.
    LineBuffer Save_memo;
    const bool ended = Save_memo.loadFromBytes(bytes);
    bool endedText = false;
    check(LineBuffer::splitLines(text, &endedText) == Save_memo.lines() && endedText == ended,
          "splitLines agrees with loadFromBytes");
    // Written and read again, the lines are the same.
    {
        LineBuffer again;
        again.loadFromBytes(Save_memo.toBytes(ended));
        check(again.lines() == Save_memo.lines(), "lines survive toBytes/loadFromBytes");
    }

    // A line read with its references turned back is written as the same bytes.
    for (int i = 0; i < Save_memo.count(); ++i) {
        const QString line = Save_memo.line(i);
        const QString decoded = CharRefs::decode(line);
        check(fieldCharacters(decoded), "references give characters a field can keep");
        check(CharRefs::encode(decoded) == Win1252::encode(line), "decoded line written as read");
        check(CharRefs::decode(Win1252::decode(CharRefs::encode(decoded))) == decoded, "decoding is stable");
    }

    // Restore and store.
    MemoryDocument doc(cvKind());
    RestoreCV(Save_memo, doc);
    LineBuffer image;
    StoreCV(doc, image);
    int memoLines = 0;
    for (const FieldDef &f : Fields)
        if (f.kind == FieldKind::Memo)
            memoLines += int(doc.lines(f.id).size());
    check(image.count() == 62 + memoLines, "62 lines plus the memo lines");
    check(image.line(0) == QLatin1String(CvKind::Header), "header first");
    check(image.line(image.count() - 1) == QLatin1String(CvKind::EndTag), "<EOF> last");
    const QByteArray written = image.toBytes();
    check(written.endsWith("<EOF>\r\n"), "ends with <EOF> CR LF");

    // The image reads back as the document, tag-like lines and all: no value line is read as a
    // tag, and each such line has gained one space.
    {
        LineBuffer reread;
        reread.loadFromBytes(written);
        // The file holds the references; turned back, they are the stored lines.
        check(reread.count() == image.count(), "as many lines read back as stored");
        for (int i = 0; i < reread.count(); ++i)
            check(CharRefs::decode(reread.line(i)) == image.line(i), "stored lines read back");
        MemoryDocument back(cvKind());
        RestoreCV(reread, back);
        for (const FieldDef &f : Fields) {
            if (f.kind == FieldKind::Memo) {
                QStringList expected = doc.lines(f.id);
                for (QString &line : expected)
                    line = CVFormat::storedLine(line);
                check(back.lines(f.id) == expected, "memo lines round trip");
            } else if (!isDatePart(f.id)) {
                check(back.text(f.id) == CVFormat::storedLine(doc.text(f.id)), "edit text round trip");
            } else if (dateKept(doc)) {
                // The date line, made of three parts, is never a tag.
                check(back.text(f.id) == doc.text(f.id), "date round trip");
            }
        }
    }

    // Open then save: the file the program wrote stays as it is, once its date is as read.
    {
        MemoryDocument once(cvKind()), twice(cvKind());
        const QByteArray savedOnce = openAndSave(written, once);
        if (dateKept(doc))
            check(savedOnce == written, "open and save keeps the file");
        check(openAndSave(savedOnce, twice) == savedOnce, "a second open and save keeps the file");
    }
    return 0;
}
