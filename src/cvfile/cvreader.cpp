#include "cvfile/cvreader.h"

#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"

#include <new>

namespace CVReader {

QString refusalOf(const LineBuffer &lines, const QString &path, Source source, const DocumentKind &kind)
{
    // The bounds are measured on the lines before any field takes them: a tag repeated without
    // its closing tag would otherwise fill the fields with the square of the file.
    CVFormat::RestoredSize size = CVFormat::restoredSize(lines, kind);
    if (source == Source::Backup)
        size.textBytes = 0; // bounded by MaxBackupBytes as it was read
    if (QString refusal = CVFormat::boundsRefusal(size); !refusal.isEmpty())
        return refusal;
    // A file without one tag would open as an empty CV, and Save would then write over it.
    if (!CVFormat::holdsAnyTag(lines, kind))
        return CVFormat::notCVText(path, CVFormat::looksLikeJson(path, lines));
    return {};
}

Result readCVFile(const QString &path, Source source, const DocumentKind &kind)
{
    Result result;
    try {
        result.lines.LoadFromFile(path, source == Source::Backup ? Limits::MaxBackupBytes : Limits::MaxReadBytes);
        if (const QString refusal = refusalOf(result.lines, path, source, kind); !refusal.isEmpty()) {
            result.lines.clear();
            result.outcome = Result::Outcome::Refused;
            result.message = refusal;
            return result;
        }
        result.outcome = Result::Outcome::Read;
    } catch (const EFileTooLarge &) {
        result.lines.clear();
        result.outcome = Result::Outcome::Refused;
        result.message = Limits::openTooLargeText();
    } catch (const EFileError &e) {
        result.lines.clear();
        result.outcome = Result::Outcome::Failed;
        result.message = e.Message;
        result.reason = e.Reason;
    } catch (const std::bad_alloc &) {
        result.lines.clear();
        result.outcome = Result::Outcome::OutOfMemory;
        result.message = QLatin1String(OutOfMemoryText);
    } catch (...) {
        result.lines.clear();
        result.outcome = Result::Outcome::Failed;
        result.message = QLatin1String(FailedText);
    }
    return result;
}

std::optional<MemoryDocument> readCVDocument(const QString &path, QString *message, const DocumentKind &kind)
{
    Result read = readCVFile(path, Source::File, kind);
    if (!read.ok()) {
        *message = read.message;
        return std::nullopt;
    }
    try {
        MemoryDocument doc(kind);
        RestoreCV(read.lines, doc);
        return doc;
    } catch (const std::bad_alloc &) {
        *message = QLatin1String(OutOfMemoryText);
        return std::nullopt;
    }
}

} // namespace CVReader
