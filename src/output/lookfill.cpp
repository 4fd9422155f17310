#include "output/lookfill.h"

#include "output/placeholders.h"

#include "cvfile/linebuffer.h"

#include <QDir>
#include <QFileInfo>

#include <map>

#include <kainjow/mustache.hpp>

namespace mustache = kainjow::mustache;

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }

// The kind's model as Mustache data: maps, lists, texts (UTF-8) and booleans.
mustache::data toData(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return mustache::data(value.toBool());
    case QMetaType::QVariantMap: {
        mustache::data object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.set(utf8(it.key()), toData(it.value()));
        return object;
    }
    case QMetaType::QVariantList: {
        mustache::data list(mustache::data::type::list);
        for (const QVariant &item : value.toList())
            list.push_back(toData(item));
        return list;
    }
    default:
        return mustache::data(utf8(value.toString()));
    }
}

// Markup the program writes and every look shares: text with its links, and paragraphs with
// their lists.
const char *const TextPartial = "{{#spans}}{{#href}}<a href=\"{{href}}\">{{t}}</a>{{/href}}"
                                "{{^href}}{{t}}{{/href}}{{/spans}}";
const char *const ParagraphsPartial =
    "{{#blocks}}{{^isList}}<p class=\"para\">{{>text}}</p>\n{{/isList}}"
    "{{#isList}}<ul class=\"bullets\">\n{{#items}}<li>{{>text}}</li>\n{{/items}}</ul>\n{{/isList}}{{/blocks}}";

// A part is a short piece of markup; anything larger is not one.
constexpr qint64 MostPartBytes = 256 * 1024;

// The partials a look names: the program's own ("text", "paragraphs"), then the files of the
// look's parts folder, one a section or a repeated block, which every look shares so that a
// change to a section reaches each of them. A part is read when it is first named; one that is
// missing or cannot be read is remembered, for the look must not print without its section.
class LookContext : public mustache::context<std::string> {
public:
    LookContext(const mustache::data *data, QString partsFolder)
        : mustache::context<std::string>(data), m_folder(std::move(partsFolder))
    {
        m_parts.emplace("text", mustache::data(std::string(TextPartial)));
        m_parts.emplace("paragraphs", mustache::data(std::string(ParagraphsPartial)));
    }

    const mustache::data *get_partial(const std::string &name) const override
    {
        if (const auto it = m_parts.find(name); it != m_parts.end())
            return &it->second;
        const QString part = QString::fromStdString(name);
        // A part's name is one file name inside the parts folder, never a path.
        if (m_folder.isEmpty() || part.isEmpty() || part.contains(QLatin1Char('/')) || part.startsWith(QLatin1Char('.'))) {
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
        if (m_missing.isEmpty())
            m_missing = part;
    }

    QString m_folder;
    mutable std::map<std::string, mustache::data> m_parts;
    mutable QString m_missing;
};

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


bool isFilledLook(const QString &templatePath, const QStringList &templateLines)
{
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
    look.set_custom_escape(escapeText);
    if (!look.is_valid()) {
        *error = QStringLiteral("The look's template is not valid: %1.").arg(QString::fromStdString(look.error_message()));
        return {};
    }
    const mustache::data data = toData(document.kind().lookModel(document));
    LookContext context(&data, partsFolder);
    const std::string filled = look.render(context);
    if (!look.is_valid()) {
        *error = QStringLiteral("The look's template is not valid: %1.").arg(QString::fromStdString(look.error_message()));
        return {};
    }
    if (!context.missing().isEmpty()) {
        *error = QStringLiteral("The look's part \"%1\" is missing from %2.")
                     .arg(context.missing(), QDir::toNativeSeparators(partsFolder));
        return {};
    }
    return QString::fromStdString(filled);
}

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
    if (filled.isEmpty())
        return {};
    return filled.split(QLatin1Char('\n'));
}
