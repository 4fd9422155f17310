/*
 * Turns a CV into the nested map of texts, lists and booleans that a look is filled from. Three
 * helpers join several fields into one sentence or date, and lookModel() sets their results beside
 * the single fields and memos. A part with nothing to print is stored as false under its key, and
 * entries of a list are skipped when they are empty. The document is only read, and nothing is
 * kept between calls.
 */
#include "kinds/cv/cvlook.h"

#include "kinds/cv/cvkind.h"

using enum FieldId;
using namespace LookModel;

namespace LookText {

// Joins up to four fields into one sentence: "BA", "First", "History" and "Leeds" give "BA First
// in History at Leeds." With all four empty the result stays empty, without a lone full stop.
QString degree(const CVDocument &document)
{
    QStringList kind;
    for (const FieldId id : {Degree_edit, DegreeGrade_edit})
        if (const QString part = field(document, id); !part.isEmpty())
            kind << part;
    QString text = kind.join(QLatin1Char(' '));
    // The joining word is added only when text stands before it, so a subject alone gives
    // "History." and not " in History."
    if (const QString subject = field(document, Subject_edit); !subject.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" in ")) + subject;
    if (const QString uni = field(document, Uni_edit); !uni.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" at ")) + uni;
    return text.isEmpty() ? text : text + QLatin1Char('.');
}

// The number, "9", with grades "A" and "B" gives "9 GCSEs including Maths A and English B."; a
// Maths grade alone gives "GCSEs including Maths A."
QString gcses(const CVDocument &document)
{
    const QString number = field(document, GCSE_edit);
    const QString maths = field(document, Maths_edit);
    const QString english = field(document, English_edit);
    // This has to come first, because the text below begins with "GCSEs" even when no number was
    // given.
    if (number.isEmpty() && maths.isEmpty() && english.isEmpty())
        return {};
    QString text = number.isEmpty() ? QStringLiteral("GCSEs") : number + QStringLiteral(" GCSEs");
    QStringList grades;
    if (!maths.isEmpty())
        grades << QStringLiteral("Maths ") + maths;
    if (!english.isEmpty())
        grades << QStringLiteral("English ") + english;
    if (!grades.isEmpty())
        text += QStringLiteral(" including ") + grades.join(QStringLiteral(" and "));
    return text + QLatin1Char('.');
}

// All three parts or nothing: a date with a missing part, or one holding only "-", comes back
// empty. The parts are joined as typed, so "1", "2" and "1990" give "1-2-1990" without padding.
QString dateOfBirth(const CVDocument &document)
{
    const QString day = field(document, DOB_day_edit);
    const QString month = field(document, DOB_month_edit);
    const QString year = field(document, DOB_year_edit);
    if (day.isEmpty() || month.isEmpty() || year.isEmpty())
        return {};
    return day + QLatin1Char('-') + month + QLatin1Char('-') + year;
}

} // namespace LookText

namespace CvKind {

// Fills the map section by section. Texts read through field() are already trimmed, and empty for
// blanks or a lone "-", so plain isEmpty() tests decide here what is present; memo parts are
// tested with isFalse() instead.
QVariantMap lookModel(const CVDocument &document)
{
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    QVariantMap m;
    const QString name = field(document, Name_edit);
    m.insert(key("name"), textOrFalse(name));

    const QVariant address = memoPart(document, Address_memo);
    m.insert(key("address"), address);
    const QString phone = field(document, Phone_edit);
    QVariant phonePart(false);
    if (!phone.isEmpty()) {
        // telHref() gives an empty text below three characters, so "12" is printed as plain text,
        // while "12 34" is shown as typed and linked to "tel:1234".
        const QString tel = LookText::telHref(phone);
        QVariantMap part;
        part.insert(key("spans"), QVariantList{span(phone, tel.isEmpty() ? QString() : QStringLiteral("tel:") + tel)});
        phonePart = part;
    }
    m.insert(key("phone"), phonePart);
    // True when at least one of the two is there, so a look can test the pair once.
    m.insert(key("contact"), !isFalse(address) || !isFalse(phonePart));

    m.insert(key("objective"), memoPart(document, Objective_memo));
    m.insert(key("profile"), memoPart(document, Profile_memo));

    QVariantList facts;
    if (const QString dob = LookText::dateOfBirth(document); !dob.isEmpty())
        facts.push_back(fact("Date of birth", dob));
    if (const QString marital = field(document, Marital_edit); !marital.isEmpty())
        facts.push_back(fact("Marital status", marital));
    if (const QString driving = field(document, Driving_edit); !driving.isEmpty())
        facts.push_back(fact("Driving licence", driving));
    QVariantMap personal;
    personal.insert(key("facts"), facts);
    // With no facts the whole part becomes false, not a map with an empty list.
    m.insert(key("personal"), objectOrFalse(personal, !facts.isEmpty()));
    m.insert(key("skills"), memoPart(document, Computer_memo));

    QVariantList schools;
    {
        QVariantMap higher;
        const QString when = field(document, HighDate_edit);
        const QString heading = LookText::degree(document);
        const QVariant subjects = memoPart(document, Studied_memo);
        higher.insert(key("when"), textOrFalse(when));
        higher.insert(key("heading"), textOrFalse(heading));
        higher.insert(key("subjects"), subjects);
        // Both kinds of school entry carry the same keys; those that do not apply are set to
        // false.
        higher.insert(key("alevels"), false);
        higher.insert(key("gcses"), false);
        // This entry can be true without a test, since nothing is put into the list before it.
        higher.insert(key("lead"), true);
        // The entry's own values are tested, not the map, which is never empty because of its
        // fixed keys.
        if (!when.isEmpty() || !heading.isEmpty() || !isFalse(subjects))
            schools.push_back(higher);
        QVariantMap standard;
        const QString since = field(document, StandardDate_edit);
        const QString school = field(document, School_edit);
        const QString alevels = field(document, Alevels_edit);
        const QString gcses = LookText::gcses(document);
        standard.insert(key("when"), textOrFalse(since));
        standard.insert(key("heading"), textOrFalse(school));
        standard.insert(key("subjects"), false);
        standard.insert(key("alevels"), textOrFalse(alevels));
        standard.insert(key("gcses"), textOrFalse(gcses));
        // Must be read before this entry is appended: it is true only when the higher education
        // entry was left out, so exactly one entry leads.
        standard.insert(key("lead"), schools.isEmpty());
        if (!since.isEmpty() || !school.isEmpty() || !alevels.isEmpty() || !gcses.isEmpty())
            schools.push_back(standard);
    }
    QVariantMap education;
    education.insert(key("entries"), schools);
    m.insert(key("education"), objectOrFalse(education, !schools.isEmpty()));

    QVariantList jobs;
    const struct {
        FieldId date, company, title, description;
    } jobFields[] = {{Date1_edit, Experience_Name1_edit, JobTitle1_edit, Job1_memo},
                     {Date2_edit, Experience_Name2_edit, JobTitle2_edit, Job2_memo}};
    for (const auto &f : jobFields) {
        const QString when = field(document, f.date);
        const QString company = field(document, f.company);
        const QString title = field(document, f.title);
        const QVariant description = memoPart(document, f.description);
        // An empty job is skipped before its lead flag is set, so if only the second job is filled
        // it becomes the first entry and leads.
        if (when.isEmpty() && company.isEmpty() && title.isEmpty() && isFalse(description))
            continue;
        QVariantMap job;
        job.insert(key("when"), textOrFalse(when));
        job.insert(key("company"), textOrFalse(company));
        job.insert(key("jobTitle"), textOrFalse(title));
        // Tells a look whether it has two names to set apart or just one.
        job.insert(key("both"), !company.isEmpty() && !title.isEmpty());
        job.insert(key("description"), description);
        // The section's heading goes with its first entry, so that no page ends with it.
        job.insert(key("lead"), jobs.isEmpty());
        jobs.push_back(job);
    }
    const QVariant other = memoPart(document, Other_memo);
    QVariantMap employment;
    employment.insert(key("entries"), jobs);
    employment.insert(key("other"), other);
    // Without jobs the other text is the first thing in the section and takes the lead itself. The
    // flag is also true when that text is missing, but then the whole section is false.
    employment.insert(key("otherLeads"), jobs.isEmpty());
    m.insert(key("employment"), objectOrFalse(employment, !jobs.isEmpty() || !isFalse(other)));

    m.insert(key("interests"), memoPart(document, Interests_memo));
    m.insert(key("positions"), memoPart(document, Positions_memo));

    QVariantList referees;
    const struct {
        const char *label;
        FieldId name, address;
    } refereeFields[] = {{"Academic referee", References_Name1_edit, Address1_memo},
                         {"Employment referee", References_Name2_edit, Address2_memo}};
    for (const auto &f : refereeFields) {
        // A referee is someone: without a name the address alone says nothing.
        const QString refereeName = field(document, f.name);
        if (refereeName.isEmpty())
            continue;
        QVariantMap referee;
        referee.insert(key("label"), key(f.label));
        referee.insert(key("refereeName"), refereeName);
        // A missing address becomes false and the referee stays in the list.
        referee.insert(key("refereeAddress"), memoPart(document, f.address));
        referees.push_back(referee);
    }
    QVariantMap references;
    references.insert(key("referees"), referees);
    m.insert(key("references"), objectOrFalse(references, !referees.isEmpty()));

    return m;
}

} // namespace CvKind
