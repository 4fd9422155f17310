// The export: each of the kind's places written from its field.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// Writes one field into root in the form its shape asks for; a text or list that comes out empty
// gets no key. Where the structured form would not give the field's text back exactly,
// putAsTyped() stores that text too, and importPlace() prefers it.
void exportPlace(const Place &place, const CVDocument &doc, QJsonObject &root)
{
    const std::vector<Step> &steps = stepsOf(place.path);
    switch (place.shape) {
    case Shape::Text: {
        QString text = doc.text(place.field);
        if (doc.isMemo(place.field)) {
            QStringList lines = memoLines(doc, place.field);
            // takeContacts() gets root as well as the lines; only the lines it returns go into
            // this place's text.
            if (place.field == doc.kind().json.contacts)
                lines = takeContacts(lines, root);
            text = memoText(lines);
        }
        if (!text.isEmpty())
            put(root, steps, text);
        break;
    }
    case Shape::List: {
        const QStringList lines = listEntries(memoLines(doc, place.field));
        if (!lines.isEmpty())
            put(root, steps, QJsonArray::fromStringList(lines));
        break;
    }
    case Shape::Job:
    case Shape::Form:
        exportForms(place, listEntries(memoLines(doc, place.field)), root);
        break;
    case Shape::Items: {
        const QString text = doc.text(place.field);
        const QStringList items = itemsOf(text);
        if (!items.isEmpty())
            put(root, steps, QJsonArray::fromStringList(items));
        // "C++,Qt" gives the items "C++" and "Qt", which join as "C++, Qt": the spacing differs,
        // so the typed text is kept too. A text of commas alone has no items and is kept only this
        // way.
        if (!text.isEmpty() && itemsText(items) != text)
            putAsTyped(root, place.asTyped, text);
        break;
    }
    case Shape::Years:
    case Shape::MonthYears: {
        const QString text = doc.text(place.field);
        if (text.isEmpty())
            break;
        const DateRange range = parseDateRange(text);
        if (range.parsed) {
            // A copy, as stepsOf() returns a const reference; its last key is then switched from
            // startDate to endDate.
            std::vector<Step> date = steps;
            date.push_back({QStringLiteral("startDate")});
            put(root, date, range.start);
            if (!range.end.isEmpty()) {
                date.back().key = QStringLiteral("endDate");
                put(root, date, range.end);
            }
        }
        // dateRangeText() is also what the import builds the field with, so a difference here
        // would show after a round trip.
        if (!range.parsed || dateRangeText(range.start, range.end, place.shape == Shape::MonthYears) != text)
            putAsTyped(root, place.asTyped, text);
        break;
    }
    }
}

QByteArray exportJson(const CVDocument &doc)
{
    QJsonObject root;
    root[QLatin1String("$schema")] = SchemaUrl;
    for (const Place &place : doc.kind().json.places)
        exportPlace(place, doc, root);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void exportJsonFile(const CVDocument &doc, const QString &path)
{
    saveBytesToFile(path, exportJson(doc));
}

} // namespace JsonResume
