#include "jsonresume/jsonresumecli.h"

#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
#include "jsonresume/jsonresume.h"

#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// The document of a CV file, or nothing when the file cannot be read: read as Open reads it, and
// refused with Open's words.
std::optional<MemoryDocument> readCV(const QString &rsqPath, QTextStream &err)
{
    QString message;
    std::optional<MemoryDocument> doc = CVReader::readCVDocument(rsqPath, &message);
    if (!doc)
        err << "resmora: " << message << Qt::endl;
    return doc;
}

} // namespace

int exportJsonCommand(const QString &rsqPath, const QString &jsonPath, QTextStream &err)
{
    if (jsonPath.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            err << "resmora: cannot write to standard output" << Qt::endl;
            return 1;
        }
        int status = exportJsonCommand(rsqPath, out, err);
        // What sits in the buffers has not arrived yet: a full disk shows only at the flush.
        const bool flushed = out.flush() && std::fflush(stdout) == 0 && !std::ferror(stdout);
        if (status == 0 && !flushed) {
            err << "resmora: cannot write the JSON to standard output: " << out.errorString() << Qt::endl;
            status = 1;
        }
        return status;
    }
    const std::optional<MemoryDocument> doc = readCV(rsqPath, err);
    if (!doc)
        return 1;
    try {
        JsonResume::exportJsonFile(*doc, jsonPath);
    } catch (const EFileError &e) {
        err << "resmora: " << e.Message << Qt::endl;
        return 1;
    }
    return 0;
}

int exportJsonCommand(const QString &rsqPath, QIODevice &out, QTextStream &err)
{
    const std::optional<MemoryDocument> doc = readCV(rsqPath, err);
    if (!doc)
        return 1;
    const QByteArray json = JsonResume::exportJson(*doc);
    QFileDevice *file = qobject_cast<QFileDevice *>(&out);
    if (out.write(json) != json.size() || (file && !file->flush())) {
        err << "resmora: cannot write the JSON: " << out.errorString() << Qt::endl;
        return 1;
    }
    return 0;
}

int importJsonCommand(const QString &jsonPath, const QString &rsqPath, QTextStream &err)
{
    MemoryDocument doc(cvKind());
    const JsonResume::ImportResult result = JsonResume::importJsonFile(jsonPath, doc);
    if (!result.ok) {
        err << "resmora: " << JsonResume::importFailureText(jsonPath, result) << Qt::endl;
        return 1;
    }
    // Each value not imported on a line of its own, under the notice, to be read or kept.
    if (const QString notice = JsonResume::importNoticeText(result); !notice.isEmpty()) {
        err << "resmora: " << notice << Qt::endl;
        const QString details = JsonResume::importDetailsText(result);
        if (!details.isEmpty())
            for (const QString &line : details.split(QLatin1Char('\n')))
                err << "  " << line << Qt::endl;
    }
    LineBuffer lines;
    StoreCV(doc, lines);
    try {
        lines.SaveToFile(rsqPath);
    } catch (const EFileError &e) {
        err << "resmora: " << e.Message << Qt::endl;
        return 1;
    }
    return 0;
}
