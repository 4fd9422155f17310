// libFuzzer target for the JSON Resume import: any bytes as a JSON Resume are imported, without
// crash, hang or sanitizer report, and what is imported loses no text on the way back:
// - an import either fails with a reason and leaves the document empty, or succeeds;
// - the export of what was imported imports again without a failure and without a notice (nothing
//   left out, no character changed), and exports as the same JSON: export, import and export
//   again give the same bytes, so no text of a field is lost or moved on the way;
// - what an import places is a CV that Open takes: within its bounds, with characters the fields
//   can keep.
#include "cvfile/bounds.h"
#include "kinds/cv/cvkind.h"
#include "document/charrefs.h"
#include "document/codec.h"
#include "cvfile/cvformat.h"
#include "jsonresume/jsonresume.h"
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

bool emptyDocument(const CVDocument &doc)
{
    for (const FieldDef &f : Fields)
        if (!doc.isEmpty(f.id))
            return false;
    return true;
}

bool fieldCharacters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    MemoryDocument doc(cvKind());
    const JsonResume::ImportResult first = JsonResume::importJson(input, doc);
    if (!first.ok) {
        check(!first.error.isEmpty(), "a failed import gives its reason");
        check(emptyDocument(doc), "a failed import changes nothing");
        return 0;
    }
    for (const FieldDef &f : Fields)
        check(fieldCharacters(doc.text(f.id)), "imported text holds only characters a field keeps");
    LineBuffer file;
    StoreCV(doc, file);
    check(CVFormat::readBackRefusal(file.toBytes()).isEmpty(),
          "an import makes a CV that Open takes");

    const QByteArray exported = JsonResume::exportJson(doc);
    MemoryDocument again(cvKind());
    const JsonResume::ImportResult second = JsonResume::importJson(exported, again);
    check(second.ok, "an export imports");
    check(JsonResume::importNoticeText(second).isEmpty(), "an export imports with nothing left out or changed");
    check(JsonResume::exportJson(again) == exported, "export, import and export give the same JSON");
    return 0;
}
