// Labelled lines written: a memo's entries exported as objects of their arrays.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// An entry read from a memo's lines.
struct Built {
    explicit Built(const EntryForm *f) : form(f) {}
    const EntryForm *form;
    QJsonObject object;
    bool hasDates = false;
    QString typedDates; // a date text that the dates would not give back exactly
};

bool canAdd(const Built &b, const Label &l)
{
    switch (l.kind) {
    case Kind::Lines:
    case Kind::Each:
    case Kind::Keywords: return true;
    case Kind::Dates: return !b.hasDates;
    case Kind::Date: return !b.hasDates;
    default: return !b.object.contains(QLatin1String(l.key));
    }
}

void add(Built &b, const Label &l, const QString &text)
{
    QJsonObject &o = b.object;
    const QLatin1String key(l.key ? l.key : "");
    switch (l.kind) {
    case Kind::Text:
    case Kind::Url: o[key] = text; break;
    case Kind::Lines: {
        const QString before = o.value(key).toString();
        o[key] = o.contains(key) ? before + QLatin1Char('\n') + text : text;
        break;
    }
    case Kind::Each: {
        QJsonArray a = o.value(key).toArray();
        a.append(text);
        o[key] = a;
        break;
    }
    case Kind::Keywords: {
        QJsonArray a = o.value(key).toArray();
        for (const QString &k : text.split(QStringLiteral(", ")))
            a.append(k);
        o[key] = a;
        break;
    }
    case Kind::Dates:
    case Kind::Date: {
        b.hasDates = true;
        const DateRange range = parseDateRange(text);
        bool exact = range.parsed;
        if (range.parsed && l.kind == Kind::Dates) {
            o[QLatin1String("startDate")] = range.start;
            if (!range.end.isEmpty())
                o[QLatin1String("endDate")] = range.end;
            exact = fullDatesText(range.start, range.end) == text;
        } else if (range.parsed) {
            exact = range.end.isEmpty() && fullSideText(range.start) == text;
            if (exact)
                o[key] = range.start;
        }
        if (!exact)
            b.typedDates = text;
        break;
    }
    }
}

// A paragraph that begins with a list mark ("- ", "* ", "• ") is a list's item, as the looks
// print it; its items without the mark. "* one * two" is two items, as the job description's hint
// asks for.
bool listItems(const QString &paragraph, QStringList *items)
{
    const QString text = paragraph.trimmed();
    for (const QString &mark : {QStringLiteral("- "), QStringLiteral("* "), QStringLiteral("\u2022 ")}) {
        if (!text.startsWith(mark))
            continue;
        const QString rest = text.mid(mark.size()).trimmed();
        items->clear();
        for (const QString &part : mark.startsWith(QLatin1Char('*')) ? rest.split(QStringLiteral(" * ")) : QStringList{rest})
            if (!part.trimmed().isEmpty())
                *items << part.trimmed();
        return !items->isEmpty();
    }
    return false;
}

const Label *highlightsLabel(const EntryForm &form)
{
    for (const Label &l : form.labels)
        if (l.kind == Kind::Each && qstrcmp(l.key, "highlights") == 0)
            return &l;
    return nullptr;
}

const Label *summaryLabel(const EntryForm &form)
{
    for (const Label &l : form.labels)
        if (l.kind == Kind::Lines && qstrcmp(l.key, "summary") == 0)
            return &l;
    return nullptr;
}

// The entries of a memo's paragraphs. A heading line, or a line of a label its entry has already
// had, begins an entry; a line of a label that the entry's kind has not (an "Awarder" after a
// volunteer position) begins one of the kind that has it.
std::vector<Built> builtEntries(const QStringList &paragraphs, const std::vector<const EntryForm *> &forms)
{
    std::vector<Built> built;
    const EntryForm *plain = forms.front();
    const bool single = plain->heading == nullptr;
    if (single)
        built.push_back(Built(plain));
    for (const QString &p : paragraphs) {
        QString text;
        QStringList items;
        if (single) {
            // A job's list items are its highlights, its other lines its summary.
            Built &job = built.back();
            const Label *l = labelOf(*plain, p, text);
            if (l && canAdd(job, *l))
                add(job, *l, text);
            else if (listItems(p, &items))
                for (const QString &item : items)
                    add(job, *highlightsLabel(*plain), item);
            else
                add(job, *summaryLabel(*plain), p);
            continue;
        }
        // In an entry that has highlights, a list's items are its highlights.
        if (!built.empty() && highlightsLabel(*built.back().form) && listItems(p, &items)) {
            for (const QString &item : items)
                add(built.back(), *highlightsLabel(*built.back().form), item);
            continue;
        }
        const EntryForm *headed = nullptr;
        for (const EntryForm *f : forms)
            if (p.startsWith(labelPrefix(f->headingLabel)))
                headed = f;
        if (headed) {
            Built b(headed);
            b.object[QLatin1String(headed->heading)] = p.mid(labelPrefix(headed->headingLabel).size());
            built.push_back(std::move(b));
            continue;
        }
        if (!built.empty()) {
            if (const Label *l = labelOf(*built.back().form, p, text); l && canAdd(built.back(), *l)) {
                add(built.back(), *l, text);
                continue;
            }
        }
        bool added = false;
        for (const EntryForm *f : forms) {
            if (const Label *l = labelOf(*f, p, text)) {
                built.push_back(Built(f));
                add(built.back(), *l, text);
                added = true;
                break;
            }
        }
        if (added)
            continue;
        Built b(plain);
        if (!p.isEmpty())
            b.object[QLatin1String(plain->heading)] = p;
        built.push_back(std::move(b));
    }
    if (single) {
        // Empty lines before or after a job's prose are the memo's spacing, not its summary's.
        QJsonObject &o = built.back().object;
        const QLatin1String key(summaryLabel(*plain)->key);
        if (o.contains(key)) {
            QStringList lines = o.value(key).toString().split(QLatin1Char('\n'));
            while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
                lines.removeFirst();
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            if (lines.isEmpty())
                o.remove(key);
            else
                o[key] = lines.join(QLatin1Char('\n'));
        }
    }
    return built;
}

void putTypedDates(QJsonObject &root, const QString &where, const QString &text)
{
    QJsonObject meta = root.value(QLatin1String("meta")).toObject();
    QJsonObject asTyped = meta.value(AsTypedKey).toObject();
    QJsonObject dates = asTyped.value(TypedDatesKey).toObject();
    dates[where] = text;
    asTyped[TypedDatesKey] = dates;
    meta[AsTypedKey] = asTyped;
    root[QLatin1String("meta")] = meta;
}

// A memo of labelled lines written into its arrays: a job memo into its job's entry, the others
// into the entries from the form's first on.
void exportForms(const Place &place, const QStringList &paragraphs, QJsonObject &root)
{
    const std::vector<const EntryForm *> forms = formsOf(place);
    if (paragraphs.isEmpty())
        return;
    const std::vector<Built> built = builtEntries(paragraphs, forms);
    for (const EntryForm *form : forms) {
        const QLatin1String arrayKey(form->array);
        QJsonArray entries = root.value(arrayKey).toArray();
        while (entries.size() < form->first)
            entries.append(QJsonObject());
        qsizetype index = form->first;
        for (const Built &b : built) {
            if (b.form != form)
                continue;
            QJsonObject entry = b.object;
            if (index < entries.size()) {
                // A job's entry holds its dates, company and title already.
                QJsonObject merged = entries.at(index).toObject();
                for (auto it = entry.begin(); it != entry.end(); ++it)
                    merged[it.key()] = it.value();
                entries[index] = merged;
            } else {
                entries.append(entry);
            }
            if (!b.typedDates.isEmpty())
                putTypedDates(root, QStringLiteral("%1[%2]").arg(arrayKey).arg(index), b.typedDates);
            ++index;
        }
        if (index > form->first)
            root[arrayKey] = entries;
    }
}

} // namespace JsonResume
