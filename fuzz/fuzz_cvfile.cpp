// libFuzzer target for the CV file core: any bytes as a CV file are loaded into the line buffer,
// restored into a document and stored again, without crash, hang or sanitizer report, and the
// codec and the format keep their promises:
// - every byte decodes to one character and encodes back to itself;
// - the two line splitters (bytes and text) agree;
// - the written image is header, 36 tags with values, "<EOF>", each line followed by CR LF;
// - a document whose values hold no tag and no separators comes back field for field.
// The file halves of LoadFromFile/SaveToFile (open, read, QSaveFile) are left out: they wrap
// loadFromBytes/toBytes, which are fuzzed, and a sync per input would slow the run down.
#include "codec.h"
#include "cvformat.h"
#include "linebuffer.h"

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

bool isTagLike(const QString &s) { return CVFormat::tagIndex(s) >= 0 || s == QLatin1String(CVFormat::EndTag); }

// The values StoreCV writes so that RestoreCV reads them back unchanged.
bool keepsItsValues(const CVDocument &doc)
{
    for (const FieldDef &f : Fields) {
        if (f.kind == FieldKind::Memo) {
            for (const QString &line : doc.lines(f.id))
                if (isTagLike(line))
                    return false;
            continue;
        }
        const QString text = doc.text(f.id);
        if (isTagLike(text))
            return false;
    }
    // The date line is one value: its parts hold no separator and at most 20 characters.
    const QString day = doc.text(FieldId::DOB_day_edit), month = doc.text(FieldId::DOB_month_edit),
                  year = doc.text(FieldId::DOB_year_edit);
    return !day.contains(u'-') && !month.contains(u'-') && !year.contains(u' ') &&
           day.size() <= CVFormat::DatePartMax && month.size() <= CVFormat::DatePartMax &&
           year.size() <= CVFormat::DatePartMax;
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

    // Restore and store.
    MemoryDocument doc;
    RestoreCV(Save_memo, doc);
    LineBuffer image;
    StoreCV(doc, image);
    int memoLines = 0;
    for (const FieldDef &f : Fields)
        if (f.kind == FieldKind::Memo)
            memoLines += int(doc.lines(f.id).size());
    check(image.count() == 62 + memoLines, "62 lines plus the memo lines");
    check(image.line(0) == QLatin1String(CVFormat::Header), "header first");
    check(image.line(image.count() - 1) == QLatin1String(CVFormat::EndTag), "<EOF> last");
    const QByteArray written = image.toBytes();
    check(written.endsWith("<EOF>\r\n"), "ends with <EOF> CR LF");

    // A clean document comes back field for field.
    if (keepsItsValues(doc)) {
        LineBuffer reread;
        reread.loadFromBytes(written);
        check(reread.lines() == image.lines(), "stored lines read back");
        MemoryDocument back;
        RestoreCV(reread, back);
        for (const FieldDef &f : Fields) {
            if (f.kind == FieldKind::Memo)
                check(back.lines(f.id) == doc.lines(f.id), "memo lines round trip");
            else
                check(back.text(f.id) == doc.text(f.id), "edit text round trip");
        }
    }
    return 0;
}
