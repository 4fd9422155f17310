// The entries a memo holds as labelled lines: the forms of the entries of each array.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

QString withLineFeeds(const QString &text);

// A text where one may be; a value of another kind is left for the list of what was not imported.
QString textIfAny(const QJsonValue &v, const QString &where)
{
    return v.isString() || v.isDouble() ? textOf(v, where) : QString();
}

const EntryForm &jobForm(int index)
{
    static const std::vector<Label> labels = {{"Summary", "summary", Kind::Lines, "description"},
                                              {"Location", "location", Kind::Text},
                                              {"Web", "url", Kind::Url},
                                              {"Highlight", "highlights", Kind::Each}};
    // One form for each job, made when it is first asked for.
    static std::map<int, EntryForm> forms;
    static QMutex mutex;
    const QMutexLocker locker(&mutex);
    auto it = forms.find(index);
    if (it == forms.end())
        it = forms.emplace(index, EntryForm{"work", index, nullptr, nullptr, true, labels}).first;
    return it->second;
}

const EntryForm OtherJobs{"work", 2, "name", "Company", true,
                          {{"Position", "position", Kind::Text},
                           {"Dates", nullptr, Kind::Dates},
                           {"Location", "location", Kind::Text},
                           {"Web", "url", Kind::Url},
                           {"Summary", "summary", Kind::Lines, "description"},
                           {"Highlight", "highlights", Kind::Each}}};
const EntryForm Volunteering{"volunteer", 0, "position", "Position", true,
                             {{"Organisation", "organization", Kind::Text},
                              {"Dates", nullptr, Kind::Dates},
                              {"Web", "url", Kind::Url},
                              {"Summary", "summary", Kind::Lines},
                              {"Highlight", "highlights", Kind::Each}}};
const EntryForm Awards{"awards", 0, "title", "Award", false,
                       {{"Awarder", "awarder", Kind::Text},
                        {"Date", "date", Kind::Date},
                        {"Summary", "summary", Kind::Lines}}};
const EntryForm Skills{"skills", 0, "name", "Skill", true,
                       {{"Level", "level", Kind::Text}, {"Keywords", "keywords", Kind::Keywords}}};
const EntryForm Interests{"interests", 0, "name", "Interest", true, {{"Keywords", "keywords", Kind::Keywords}}};

std::vector<const EntryForm *> formsOf(const Place &place)
{
    std::vector<const EntryForm *> forms;
    for (const Entries entries : place.entries) {
        switch (entries) {
        case Entries::None: break;
        case Entries::Job: forms.push_back(&jobForm(stepsOf(place.path).front().index)); break;
        case Entries::Jobs: forms.push_back(&OtherJobs); break;
        case Entries::Volunteering: forms.push_back(&Volunteering); break;
        case Entries::Awards: forms.push_back(&Awards); break;
        case Entries::Skills: forms.push_back(&Skills); break;
        case Entries::Interests: forms.push_back(&Interests); break;
        }
    }
    return forms;
}

QString labelPrefix(const char *label)
{
    return QLatin1String(label) + QStringLiteral(": ");
}

bool isWebAddress(const QString &text)
{
    static const QRegularExpression p(QStringLiteral("^https?://\\S+$"));
    return p.match(text).hasMatch();
}

// The label of the form that a line carries, and its text.
const Label *labelOf(const EntryForm &form, const QString &line, QString &text)
{
    for (const Label &l : form.labels) {
        const QString prefix = labelPrefix(l.label);
        if (!line.startsWith(prefix))
            continue;
        text = line.mid(prefix.size());
        if (l.kind == Kind::Url && !isWebAddress(text))
            continue;
        return &l;
    }
    // In an entry with a heading, a label alone is an empty line of its text: a summary's blank
    // line between paragraphs.
    for (const Label &l : form.labels) {
        if (form.heading && l.kind == Kind::Lines && line == labelPrefix(l.label).trimmed()) {
            text.clear();
            return &l;
        }
    }
    return nullptr;
}

// Whether a text written as a plain line would read as a labelled one.
bool readsAsLabelled(const QString &text, const std::vector<const EntryForm *> &forms)
{
    for (const EntryForm *f : forms) {
        if (f->headingLabel && text.startsWith(labelPrefix(f->headingLabel)))
            return true;
        for (const Label &l : f->labels)
            if (text.startsWith(labelPrefix(l.label)))
                return true;
    }
    return false;
}

} // namespace JsonResume
