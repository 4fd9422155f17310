/*
 * Converts between CV files and JSON for commands without a window, returning an exit code of 0 on
 * success and 1 on failure. Both directions go through a MemoryDocument: export fills it from the
 * file's lines and turns it into JSON, import fills it from JSON and stores it as lines. File
 * errors are caught here and told on err.
 */
#include "jsonresumecli.h"

#include "cvformat.h"
#include "jsonresume.h"

#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// The document of a CV file, or nothing when the file cannot be read.
std::optional<MemoryDocument> readCV(const QString &rsqPath, QTextStream &err)
{
    LineBuffer lines;
    try {
        lines.LoadFromFile(rsqPath);
    } catch (const EFileError &e) {
        err << "resmora: " << e.Message << Qt::endl;
        return std::nullopt;
    }
    // Must start empty, since RestoreCV appends to memos instead of replacing them.
    MemoryDocument doc;
    RestoreCV(lines, doc);
    return doc;
}

} // namespace

int exportJsonCommand(const QString &rsqPath, const QString &jsonPath, QTextStream &err)
{
    // An empty path selects standard output, through the overload that takes a device.
    if (jsonPath.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            err << "resmora: cannot write to standard output" << Qt::endl;
            return 1;
        }
        return exportJsonCommand(rsqPath, out, err);
    }
    // Read before the JSON path is touched, so an unreadable CV leaves an existing JSON file as it
    // was.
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
    // A short count is a failure too, not only -1.
    if (out.write(json) != json.size()) {
        err << "resmora: cannot write the JSON: " << out.errorString() << Qt::endl;
        return 1;
    }
    return 0;
}

int importJsonCommand(const QString &jsonPath, const QString &rsqPath, QTextStream &err)
{
    MemoryDocument doc;
    const JsonResume::ImportResult result = JsonResume::importJsonFile(jsonPath, doc);
    if (!result.ok) {
        err << "resmora: " << JsonResume::importErrorText(jsonPath, result.error) << Qt::endl;
        return 1;
    }
    // Cut fields only warn: the file is still written and the result stays 0.
    if (!result.cut.isEmpty())
        err << "resmora: " << JsonResume::cutFieldsText(result.cut) << Qt::endl;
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
