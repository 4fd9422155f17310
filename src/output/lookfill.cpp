/*
 * Builds the lines of a CV from a template and the document's fields. composeCv sends a
 * placeholder template to substitutePlaceholders and any other to fillLook, which parses it, has
 * model turn the fields into a tree of Mustache data, and renders the two together. In that tree a
 * part with nothing to print is false, so its section disappears with its label. While rendering,
 * LookContext supplies the partials and records the first one it cannot supply; fillLook checks
 * that record afterwards and discards the text if it is set. The LookText functions word the
 * sentences that are made from several fields.
 */
#include "output/lookfill.h"

#include "output/placeholders.h"

#include "cvfile/linebuffer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

#include <kainjow/mustache.hpp>

namespace mustache = kainjow::mustache;
using enum FieldId;

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }

// A field holding only "-" is one the writer marked as not applicable (an exam their country
// does not have): it counts as filled for the section, and a look prints nothing for it.
bool notApplicable(const QString &text) { return text.trimmed() == QLatin1String("-"); }

// Decides for the whole model what counts as nothing to print: an empty text, spaces only, or a
// lone dash such as " - ".
bool blank(const QString &text) { return text.trimmed().isEmpty() || notApplicable(text); }

// The result is trimmed, and empty for a blank field, so callers need only isEmpty() and never see
// the "-" mark.
QString field(const CVDocument &document, FieldId id)
{
    const QString text = document.text(id);
    return blank(text) ? QString() : text.trimmed();
}

// A text for the template, or false, so that {{#name}} leaves out what is not there. Every key is
// always set: Mustache looks a missing name up in the enclosing parts.
mustache::data textOrFalse(const QString &text)
{
    return blank(text) ? mustache::data(false) : mustache::data(utf8(text));
}

// Markup the program writes and every look shares: text with its links, and paragraphs with
// their lists.
const char *const TextPartial = "{{#spans}}{{#href}}<a href=\"{{href}}\">{{t}}</a>{{/href}}"
                                "{{^href}}{{t}}{{/href}}{{/spans}}";
// The text partial is used here at two levels: in a plain block it prints the block's own spans,
// in a list those of each item. The key names must match the ones that blocks and textItem set.
const char *const ParagraphsPartial =
    "{{#blocks}}{{^isList}}<p class=\"para\">{{>text}}</p>\n{{/isList}}"
    "{{#isList}}<ul class=\"bullets\">\n{{#items}}<li>{{>text}}</li>\n{{/items}}</ul>\n{{/isList}}{{/blocks}}";

// A run of text without a link gets href false, which selects the {{^href}} branch of TextPartial.
mustache::data span(const QString &text, const QString &href = {})
{
    mustache::data s;
    s.set("t", utf8(text));
    s.set("href", href.isEmpty() ? mustache::data(false) : mustache::data(utf8(href)));
    return s;
}

// The text cut into plain runs and links: e-mail addresses, web addresses.
mustache::data spans(const QString &text)
{
    // The mail alternative is tried first and needs a dot after the "@", so "a@b" stays plain
    // text. A web address runs on to the next white space, angle bracket or double quote, which is
    // why punctuation has to be cut off its end below.
    static const QRegularExpression link(
        QStringLiteral(R"((?<mail>[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)|(?<web>(?:https?://|www\.)[^\s<>"]+))"));
    mustache::data list(mustache::data::type::list);
    // The end of what has been put in the list so far. Text between this point and the next link
    // becomes a plain run, so no character is lost or printed twice.
    qsizetype at = 0;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString found = m.captured();
        qsizetype start = m.capturedStart();
        // A full stop or a bracket after an address belongs to the sentence.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]'").contains(found.back()))
            found.chop(1);
        if (found.isEmpty() || start < at)
            continue;
        if (start > at)
            list.push_back(span(text.mid(at, start - at)));
        QString href;
        if (!m.captured(u"mail").isEmpty())
            href = QStringLiteral("mailto:") + found;
        else
            href = found.startsWith(QLatin1String("www.")) ? QStringLiteral("https://") + found : found;
        list.push_back(span(found, href));
        // Counted from the shortened match, so the punctuation cut from it is printed with the
        // plain text that follows.
        at = start + found.size();
    }
    if (at < text.size())
        list.push_back(span(text.mid(at)));
    return list;
}

mustache::data textItem(const QString &text)
{
    mustache::data item;
    item.set("spans", spans(text));
    return item;
}

// A paragraph that begins with one of the list marks is an item of a list.
bool listItem(const QString &paragraph, QString *rest, bool *starred)
{
    // Trimming comes first, so an indented mark is still found, while a paragraph of only "- "
    // shrinks to "-" and is no list item. The space in each mark keeps "-5" an ordinary paragraph.
    const QString text = paragraph.trimmed();
    for (const QString &mark : {QStringLiteral("- "), QStringLiteral("* "), QStringLiteral("\u2022 ")}) {
        if (text.startsWith(mark)) {
            *rest = text.mid(mark.size()).trimmed();
            *starred = mark.startsWith(QLatin1Char('*'));
            return true;
        }
    }
    return false;
}

// The memo's paragraphs as blocks: a paragraph, or a list of the items that follow each other.
// A paragraph "* one * two * three", as the job description's hint asks for, is three items.
mustache::data blocks(const QStringList &paragraphs)
{
    mustache::data list(mustache::data::type::list);
    mustache::data items(mustache::data::type::list);
    // Turns the items gathered so far into one list block and starts a new gathering. With no
    // items it does nothing, so plain paragraphs in a row do not get empty lists between them.
    const auto closeList = [&] {
        if (items.is_empty_list())
            return;
        mustache::data block;
        block.set("isList", true);
        block.set("spans", mustache::data(mustache::data::type::list));
        block.set("items", items);
        list.push_back(block);
        items = mustache::data(mustache::data::type::list);
    };
    for (const QString &paragraph : paragraphs) {
        QString rest;
        bool starred = false;
        if (listItem(paragraph, &rest, &starred)) {
            // Only a paragraph marked with a star is split: "* one * two" has the rest "one * two"
            // and gives two items, while "- 3 * 4" stays one item with its star.
            const QStringList parts = starred ? rest.split(QStringLiteral(" * ")) : QStringList{rest};
            // Blank parts are dropped, so "* one * - * two" gives two items.
            for (const QString &part : parts)
                if (!blank(part))
                    items.push_back(textItem(part.trimmed()));
            continue;
        }
        // The open list has to go in before this paragraph, or the paragraph would print ahead of
        // items that come before it in the memo.
        closeList();
        mustache::data block;
        block.set("isList", false);
        block.set("spans", spans(paragraph.trimmed()));
        block.set("items", mustache::data(mustache::data::type::list));
        list.push_back(block);
    }
    // A memo that ends in a list has no later paragraph to close it.
    closeList();
    return list;
}

// A memo's part: its blocks, or false when it holds nothing to print.
mustache::data memoPart(const CVDocument &document, FieldId memo)
{
    // Blank paragraphs are already gone here, so a memo of empty lines or a lone "-" gives false
    // and its section is left out.
    const QStringList paragraphs = LookText::paragraphs(document, memo);
    if (paragraphs.isEmpty())
        return false;
    mustache::data part;
    part.set("blocks", blocks(paragraphs));
    return part;
}

mustache::data fact(const char *label, const QString &value)
{
    mustache::data f;
    f.set("label", label);
    f.set("value", utf8(value));
    return f;
}

// Mustache shows the section of an object even if the lists inside it are empty, so a part without
// content must be replaced by false to hide its heading.
mustache::data objectOrFalse(const mustache::data &object, bool present) { return present ? object : false; }

// Builds the tree that the looks and their parts read. The key names are a contract with those
// files: a name that Mustache cannot find prints as nothing and raises no error, so a key renamed
// here must be renamed there too.
mustache::data model(const CVDocument &document)
{
    mustache::data m;
    const QString name = field(document, Name_edit);
    m.set("name", textOrFalse(name));

    const mustache::data address = memoPart(document, Address_memo);
    m.set("address", address);
    const QString phone = field(document, Phone_edit);
    // Stays false without a phone number and otherwise becomes an object holding a single span, so
    // that a look can print it with the same text partial as a paragraph.
    mustache::data phonePart(false);
    if (!phone.isEmpty()) {
        phonePart = mustache::data();
        mustache::data list(mustache::data::type::list);
        const QString tel = LookText::telHref(phone);
        list.push_back(span(phone, tel.isEmpty() ? QString() : QStringLiteral("tel:") + tel));
        phonePart.set("spans", list);
    }
    m.set("phone", phonePart);
    // True when there is an address or a phone number, so that markup around both can be left out
    // when neither is there.
    m.set("contact", !address.is_false() || !phonePart.is_false());

    m.set("objective", memoPart(document, Objective_memo));
    m.set("profile", memoPart(document, Profile_memo));

    // The facts print in the order they are added, and a blank one adds no entry, so no label
    // stands without a value.
    mustache::data facts(mustache::data::type::list);
    if (const QString dob = LookText::dateOfBirth(document); !dob.isEmpty())
        facts.push_back(fact("Date of birth", dob));
    if (const QString marital = field(document, Marital_edit); !marital.isEmpty())
        facts.push_back(fact("Marital status", marital));
    if (const QString driving = field(document, Driving_edit); !driving.isEmpty())
        facts.push_back(fact("Driving licence", driving));
    mustache::data personal;
    personal.set("facts", facts);
    m.set("personal", objectOrFalse(personal, !facts.is_empty_list()));
    m.set("skills", memoPart(document, Computer_memo));

    mustache::data schools(mustache::data::type::list);
    {
        // University and school entries carry the same keys, those that do not apply being false,
        // so one piece of markup can print either.
        mustache::data higher;
        const QString when = field(document, HighDate_edit);
        const QString heading = LookText::degree(document);
        const mustache::data subjects = memoPart(document, Studied_memo);
        higher.set("when", textOrFalse(when));
        higher.set("heading", textOrFalse(heading));
        higher.set("subjects", subjects);
        higher.set("alevels", false);
        higher.set("gcses", false);
        // This entry is added before any other, so if it is added at all it is the first.
        higher.set("lead", true);
        if (!when.isEmpty() || !heading.isEmpty() || !subjects.is_false())
            schools.push_back(higher);
        mustache::data standard;
        const QString since = field(document, StandardDate_edit);
        const QString school = field(document, School_edit);
        const QString alevels = field(document, Alevels_edit);
        const QString gcses = LookText::gcses(document);
        standard.set("when", textOrFalse(since));
        standard.set("heading", textOrFalse(school));
        standard.set("subjects", false);
        standard.set("alevels", textOrFalse(alevels));
        standard.set("gcses", textOrFalse(gcses));
        // Must be worked out before this entry is added: the list is still empty only if there was
        // no higher education, and then the school entry leads the section.
        standard.set("lead", schools.is_empty_list());
        if (!since.isEmpty() || !school.isEmpty() || !alevels.isEmpty() || !gcses.isEmpty())
            schools.push_back(standard);
    }
    mustache::data education;
    education.set("entries", schools);
    m.set("education", objectOrFalse(education, !schools.is_empty_list()));

    mustache::data jobs(mustache::data::type::list);
    const struct {
        FieldId date, company, title, description;
    } jobFields[] = {{Date1_edit, Experience_Name1_edit, JobTitle1_edit, Job1_memo},
                     {Date2_edit, Experience_Name2_edit, JobTitle2_edit, Job2_memo}};
    for (const auto &f : jobFields) {
        const QString when = field(document, f.date);
        const QString company = field(document, f.company);
        const QString title = field(document, f.title);
        const mustache::data description = memoPart(document, f.description);
        // A job counts as soon as one of its four fields has content. If the first job is blank,
        // the second becomes the first entry and takes the lead.
        if (when.isEmpty() && company.isEmpty() && title.isEmpty() && description.is_false())
            continue;
        mustache::data job;
        job.set("when", textOrFalse(when));
        job.set("company", textOrFalse(company));
        job.set("jobTitle", textOrFalse(title));
        // True only with both a company and a title, for markup that belongs between the two.
        job.set("both", !company.isEmpty() && !title.isEmpty());
        job.set("description", description);
        // The section's heading goes with its first entry, so that no page ends with it.
        job.set("lead", jobs.is_empty_list());
        jobs.push_back(job);
    }
    const mustache::data other = memoPart(document, Other_memo);
    mustache::data employment;
    employment.set("entries", jobs);
    employment.set("other", other);
    // Without any job the other employment text is the first thing in the section, so it has to
    // bring the heading.
    employment.set("otherLeads", jobs.is_empty_list());
    m.set("employment", objectOrFalse(employment, !jobs.is_empty_list() || !other.is_false()));

    m.set("interests", memoPart(document, Interests_memo));
    m.set("positions", memoPart(document, Positions_memo));

    mustache::data referees(mustache::data::type::list);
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
        mustache::data referee;
        referee.set("label", f.label);
        referee.set("refereeName", utf8(refereeName));
        referee.set("refereeAddress", memoPart(document, f.address));
        referees.push_back(referee);
    }
    mustache::data references;
    references.set("referees", referees);
    m.set("references", objectOrFalse(references, !referees.is_empty_list()));

    return m;
}

// A part is a short piece of markup; anything larger is not one.
constexpr qint64 MostPartBytes = 256 * 1024;

// The partials a look names: the program's own ("text", "paragraphs"), then the files of the
// look's parts folder, one a section or a repeated block, which every look shares so that a
// change to a section reaches each of them. A part is read when it is first named; one that is
// missing or cannot be read is remembered, for the look must not print without its section.
class LookContext : public mustache::context<std::string> {
public:
    // The context keeps the pointer to the data, not a copy, so the data must outlive it. The two
    // built-in partials are entered at once and so win over files of the same name in the parts
    // folder.
    LookContext(const mustache::data *data, QString partsFolder)
        : mustache::context<std::string>(data), m_folder(std::move(partsFolder))
    {
        m_parts.emplace("text", mustache::data(std::string(TextPartial)));
        m_parts.emplace("paragraphs", mustache::data(std::string(ParagraphsPartial)));
    }

    // Called by the renderer for each partial it meets. The pointer returned must stay valid while
    // nested partials add more entries, which std::map ensures because inserting does not move
    // existing elements. The function is const in the base class, hence the mutable cache.
    const mustache::data *get_partial(const std::string &name) const override
    {
        if (const auto it = m_parts.find(name); it != m_parts.end())
            return &it->second;
        const QString part = QString::fromStdString(name);
        // A part's name is one file name inside the parts folder, never a path.
        if (m_folder.isEmpty() || part.isEmpty() || part.contains(QLatin1Char('/')) || part.startsWith(QLatin1Char('.'))) {
            // An empty folder, the default in fillLook, makes every partial but the two built-in
            // ones count as missing.
            noteMissing(part);
            return nullptr;
        }
        try {
            LineBuffer lines;
            lines.LoadFromFile(m_folder + QLatin1Char('/') + part + QStringLiteral(".mustache"), MostPartBytes);
            QString text = lines.lines().join(QLatin1Char('\n'));
            // The part's last line break is the file's, not the look's: a part used inside a
            // line leaves that line whole.
            return &m_parts.emplace(name, mustache::data(utf8(text))).first->second;
        } catch (const EFileError &) {
            noteMissing(part);
            return nullptr;
        }
    }

    const QString &missing() const { return m_missing; }

private:
    void noteMissing(const QString &part) const
    {
        // Keeps only the first name, the one the error message will give.
        if (m_missing.isEmpty())
            m_missing = part;
    }

    QString m_folder;
    mutable std::map<std::string, mustache::data> m_parts;
    mutable QString m_missing;
};

// Escapes every "&", even one that begins a reference, so a typed "&eacute;" prints exactly as
// typed; "Q&A <b>" becomes "Q&amp;A &lt;b&gt;". The double quote matters because TextPartial puts
// links inside href="...". Working byte by byte is sound for UTF-8, where the bytes of longer
// characters never equal these four.
std::string escapeText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

namespace LookText {

// Joins whatever parts there are. "BSc", "First", "Physics" and "Leeds" give "BSc First in Physics
// at Leeds."; the words "in" and "at" appear only if something stands before them, so the
// university alone gives "Leeds."
QString degree(const CVDocument &document)
{
    QStringList kind;
    for (const FieldId id : {Degree_edit, DegreeGrade_edit})
        if (const QString part = field(document, id); !part.isEmpty())
            kind << part;
    QString text = kind.join(QLatin1Char(' '));
    if (const QString subject = field(document, Subject_edit); !subject.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" in ")) + subject;
    if (const QString uni = field(document, Uni_edit); !uni.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" at ")) + uni;
    return text.isEmpty() ? text : text + QLatin1Char('.');
}

// With "9", "A" and "B" the text is "9 GCSEs including Maths A and English B."; with only the
// maths grade it is "GCSEs including Maths A."
QString gcses(const CVDocument &document)
{
    const QString number = field(document, GCSE_edit);
    const QString maths = field(document, Maths_edit);
    const QString english = field(document, English_edit);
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

// All three parts or nothing, as a date with a gap would mislead. The parts are joined as typed,
// so "4", "7" and "1990" give "4-7-1990".
QString dateOfBirth(const CVDocument &document)
{
    const QString day = field(document, DOB_day_edit);
    const QString month = field(document, DOB_month_edit);
    const QString year = field(document, DOB_year_edit);
    if (day.isEmpty() || month.isEmpty() || year.isEmpty())
        return {};
    return day + QLatin1Char('-') + month + QLatin1Char('-') + year;
}

// Drops blank paragraphs but leaves the others untrimmed; blocks trims them.
QStringList paragraphs(const CVDocument &document, FieldId memo)
{
    QStringList result;
    for (const QString &paragraph : document.paragraphs(memo))
        if (!blank(paragraph))
            result << paragraph;
    return result;
}

// Keeps the digits and a plus sign that comes before any of them: "+44 (20) 12" gives "+442012".
// Fewer than three characters, the plus included, give an empty text, and the phone then prints
// without a link.
QString telHref(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('+') && digits.isEmpty())
            digits += c;
    }
    return digits.size() >= 3 ? digits : QString();
}

} // namespace LookText

bool isFilledLook(const QString &templatePath, const QStringList &templateLines)
{
    // The name is tested before the content, so a template of this name keeps its placeholder
    // lines even if "{{" occurs in it.
    if (QFileInfo(templatePath).fileName() == QLatin1String("RSQTemplate.htm"))
        return false;
    for (const QString &line : templateLines)
        if (line.contains(QLatin1String("{{")))
            return true;
    return false;
}

QString fillLook(const QString &templateText, const CVDocument &document, QString *error, const QString &partsFolder)
{
    mustache::mustache look(utf8(templateText));
    // Set before rendering, so that values in double braces go through escapeText.
    look.set_custom_escape(escapeText);
    if (!look.is_valid()) {
        *error = QStringLiteral("The look's template is not valid: %1.").arg(QString::fromStdString(look.error_message()));
        return {};
    }
    const mustache::data data = model(document);
    // Declared after the data it points to, so it is also destroyed first.
    LookContext context(&data, partsFolder);
    const std::string filled = look.render(context);
    // Checked a second time because a partial is parsed only during rendering, and a syntax error
    // in it shows up on the look here.
    if (!look.is_valid()) {
        *error = QStringLiteral("The look's template is not valid: %1.").arg(QString::fromStdString(look.error_message()));
        return {};
    }
    // Rendering carries on past a partial it did not get, so the text looks complete although a
    // section is absent; it is dropped in favour of the error.
    if (!context.missing().isEmpty()) {
        *error = QStringLiteral("The look's part \"%1\" is missing from %2.")
                     .arg(context.missing(), QDir::toNativeSeparators(partsFolder));
        return {};
    }
    return QString::fromStdString(filled);
}

// For "/data/looks/classic.htm" this is "/data/looks/parts".
QString lookPartsFolder(const QString &templatePath)
{
    return QFileInfo(templatePath).absolutePath() + QStringLiteral("/parts");
}

QStringList composeCv(const QString &templatePath, const QStringList &templateLines, const CVDocument &document,
                      QString *error)
{
    if (!isFilledLook(templatePath, templateLines))
        return substitutePlaceholders(templateLines, document);
    const QString filled =
        fillLook(templateLines.join(QLatin1Char('\n')), document, error, lookPartsFolder(templatePath));
    // Splitting an empty text would give a list with one empty line, so failure is passed on as an
    // empty list instead. Only this branch writes *error; the placeholder branch leaves it
    // untouched.
    if (filled.isEmpty())
        return {};
    return filled.split(QLatin1Char('\n'));
}
