// The import: each of the kind's places read into its field, and the whole checked as Open checks a file.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// A field's text read from a place: an edit's text, or a memo's lines.
QStringList importPlace(const Place &place, const QJsonObject &root)
{
    const Shape shape = place.shape;
    const char *const asTypedKey = place.asTyped;
    const std::vector<Step> &steps = stepsOf(place.path);
    const QString where = pathText(steps, steps.size());
    switch (shape) {
    case Shape::Text:
        return hardLines(withLineFeeds(checkedText(textOf(valueAt(root, steps, steps.size()), where))));
    case Shape::List:
        return cutAtBreaks(textsOf(checkedArray(arrayOf(valueAt(root, steps, steps.size()), where)), where));
    case Shape::Job:
    case Shape::Form:
        return cutAtBreaks(importForms(place, root));
    case Shape::Items: {
        // The text as typed stands for the items, which are read all the same: they are placed.
        const QString typed = asTypedText(root, asTypedKey);
        const QString items = itemsText(textsOf(arrayOf(valueAt(root, steps, steps.size()), where), where));
        return {typed.isEmpty() ? items : typed};
    }
    case Shape::Years:
    case Shape::MonthYears: {
        const QString typed = asTypedText(root, asTypedKey);
        const QJsonObject entry = objectOf(valueAt(root, steps, steps.size()), where);
        const QString start = textOf(entry.value(QLatin1String("startDate")), where + ".startDate");
        const QString end = textOf(entry.value(QLatin1String("endDate")), where + ".endDate");
        if (!typed.isEmpty())
            return {typed};
        noteShortened(start, shape == Shape::MonthYears);
        noteShortened(end, shape == Shape::MonthYears);
        return {dateRangeText(start, end, shape == Shape::MonthYears)};
    }
    }
    return {};
}

ImportResult importJson(const QByteArray &json, CVDocument &doc)
{
    ImportResult result;
    const auto fail = [&](const QString &error) {
        result.error = error;
        return result;
    };
    if (json.size() > MaxJsonSize)
        return fail(tooLarge());
    if (const QString problem = JsonCheck::encodingProblem(json); !problem.isEmpty())
        return fail(problem);
    QByteArray bytes = json;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.trimmed().isEmpty())
        return fail(QStringLiteral("it is empty"));
    if (const QString at = JsonCheck::nulPosition(bytes); !at.isEmpty())
        return fail(QStringLiteral("it holds a NUL character %1, which JSON does not allow").arg(at));
    // Qt's parser drops a byte order mark at the start of a string; escaped, it stays.
    bytes = JsonCheck::withByteOrderMarksEscaped(bytes);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(syntaxError(bytes, parseError));
    if (!document.isObject()) {
        // Qt takes nothing but an object or an array as a whole document.
        return fail(QStringLiteral("it holds a list, where a JSON Resume has an object"));
    }
    QJsonObject root = document.object();
    // The export of an empty CV holds its "$schema" only.
    const bool namesTheSchema = root.value(QLatin1String("$schema")).toString().contains(QLatin1String("resume"));
    if (!namesTheSchema &&
        std::none_of(TopLevelKeys.begin(), TopLevelKeys.end(), [&](const QString &k) { return root.contains(k); })) {
        return fail(QStringLiteral("it is JSON, but not a JSON Resume: it has none of the parts \"basics\", "
                                   "\"work\", \"education\" and the others"));
    }

    // Qt keeps the last value of a key given twice, as JSON readers do; where the values differ,
    // the user is told which was taken. Numbers that a double cannot hold are taken as written.
    JsonCheck::Scan scan = JsonCheck::scan(bytes);
    for (const JsonCheck::Duplicate &d : scan.duplicates) {
        if (!d.differ)
            continue;
        const bool shortValue = d.earlier.size() <= 60 && !d.earlier.contains('\n');
        result.notes << (shortValue ? QStringLiteral("\"%1\" is given twice: the last value is taken, not %2.")
                                          .arg(d.path, QString::fromUtf8(d.earlier))
                                    : QStringLiteral("\"%1\" is given twice: the last value is taken.").arg(d.path));
    }
    Reading context;
    context.numbers = std::move(scan.numbers);
    reading = &context;
    const struct Done {
        ~Done() { reading = nullptr; }
    } done;
    const QJsonObject original = root;

    // Everything is read before anything is placed, so that a file that fails changes nothing.
    const DocumentKind &kind = doc.kind();
    const JsonResume::Places &places = kind.json;
    std::vector<QStringList> texts(size_t(kind.fieldCount()));
    try {
        readAliases(root);
        orderEducation(root);
        for (const Place &place : places.places)
            texts[int(place.field)] = importPlace(place, root);
        for (const ForeignPlace &place : places.foreign) {
            QStringList &lines = texts[int(place.field)];
            const QStringList more = importPlace(Place{place.field, place.path, Shape::Text, nullptr, nullptr}, root);
            if (more.isEmpty())
                continue;
            if (lines.isEmpty())
                lines += more;
            else
                lines.back() += QStringLiteral(", ") + more.join(QStringLiteral(", "));
        }
        // The address's last line must not run on into the contact lines after it.
        QStringList &address = texts[int(places.contacts)];
        const QStringList contacts = cutAtBreaks(contactLines(root));
        if (!contacts.isEmpty() && !address.isEmpty())
            address.back() = withoutTrailingSpaces(address.back());
        address += contacts;
        collectLeftovers(original, QString(), result.notImported);
        result.notImportedParts = leftoverParts(result.notImported);
        result.datesToMonth = context.datesToMonth;
        result.datesToYear = context.datesToYear;
    } catch (const ShapeError &e) {
        return fail(e.message);
    } catch (const BoundError &e) {
        result.openRefusal = true;
        return fail(e.message);
    }

    // Placed whole into a document of its own, then measured as Open measures a file.
    MemoryDocument imported(kind);
    qsizetype characters = 0, memoLineCount = 0;
    for (const Place &place : places.places) {
        QStringList lines = keptLines(cutAtBreaks(texts[int(place.field)]), result.charactersChanged);
        if (kind.isMemo(place.field)) {
            memoLineCount += lines.size();
            for (const QString &line : lines)
                characters += line.size() + 1;
        } else {
            // A single-line field cannot hold a line break: the lines become one.
            lines = QStringList(lines.join(QLatin1Char(' ')));
            characters += lines.front().size();
        }
        // Each character takes a byte of the file at least, each memo line its line end.
        if (characters > Limits::MaxFileBytes || memoLineCount > Limits::MaxFieldLines) {
            result.openRefusal = true;
            return fail(memoLineCount > Limits::MaxFieldLines ? Limits::openGrowsTooLargeText()
                                                              : Limits::openTooLargeText());
        }
        if (kind.isMemo(place.field))
            imported.appendLines(place.field, LineList(lines));
        else
            imported.setText(place.field, lines.front());
    }
    LineBuffer file;
    StoreCV(imported, file);
    // Measured as Open measures the file it would be saved to.
    if (const QString refusal = CVFormat::readBackRefusal(file.toBytes(), kind); !refusal.isEmpty()) {
        result.openRefusal = true;
        return fail(refusal);
    }
    for (const FieldDef &f : kind.fields) {
        if (f.kind == FieldKind::Memo)
            doc.appendLines(f.id, imported.lineList(f.id));
        else
            doc.setText(f.id, imported.text(f.id));
    }
    result.ok = true;
    return result;
}

ImportResult importJsonFile(const QString &path, CVDocument &doc)
{
    QFile file(path);
    QString problem;
    const QFileInfo info(path);
    // Only a regular file: a device or a pipe would be read without end, or wait for a writer.
    if (info.isDir())
        problem = QStringLiteral("it is a folder");
    else if (info.exists() && !info.isFile())
        problem = QStringLiteral("it is not a regular file");
    else if (!file.open(QIODevice::ReadOnly))
        problem = QStringLiteral("it cannot be opened (%1)").arg(file.errorString());
    else if (file.size() > MaxJsonSize)
        problem = tooLarge();
    if (problem.isEmpty()) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return importJson(bytes, doc);
        problem = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    }
    ImportResult result;
    result.error = problem;
    return result;
}

} // namespace JsonResume
