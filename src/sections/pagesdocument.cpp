#include "sections/pagesdocument.h"

#include "sections/sectionpage.h"
#include "widgets/textfields.h"

QString PagesDocument::text(FieldId id) const
{
    const SectionPage *page = madePage(id);
    if (!page)
        return QString();
    return isMemo(id) ? page->memo(id)->text() : page->edit(id)->text();
}

QStringList PagesDocument::lines(FieldId id) const
{
    const SectionPage *page = madePage(id);
    if (!page)
        return isMemo(id) ? QStringList() : QStringList{QString()};
    return isMemo(id) ? page->memo(id)->displayedLines() : QStringList{page->edit(id)->text()};
}

void PagesDocument::setText(FieldId id, const QString &text)
{
    if (isMemo(id))
        page(id)->memo(id)->placeText(text);
    else
        page(id)->edit(id)->placeText(text);
}

void PagesDocument::appendLine(FieldId id, const QString &line)
{
    if (isMemo(id))
        page(id)->memo(id)->appendLine(line);
    else
        page(id)->edit(id)->placeText(line);
}

void PagesDocument::appendLines(FieldId id, const LineList &lines)
{
    if (isMemo(id))
        page(id)->memo(id)->appendLines(lines);
    else
        CVDocument::appendLines(id, lines);
}

void PagesDocument::clear(FieldId id)
{
    // A page not made yet has nothing to clear.
    if (!madePage(id))
        return;
    if (isMemo(id))
        page(id)->memo(id)->placeText(QString());
    else
        page(id)->edit(id)->placeText(QString());
}

bool PagesDocument::isEmpty(FieldId id) const
{
    const SectionPage *page = madePage(id);
    if (!page)
        return true;
    return isMemo(id) ? page->memo(id)->isEmptyText() : page->edit(id)->text().isEmpty();
}

QStringList PagesDocument::paragraphs(FieldId id) const
{
    if (!isMemo(id) || !madePage(id))
        return CVDocument::paragraphs(id);
    // The memo's blocks are what the writer typed between line breaks. A CV file placed its saved
    // lines as blocks, so a block that ends in a space, or that was broken at a hyphen because it
    // filled the box, still runs on into the next one.
    const TMemo *memo = madePage(id)->memo(id);
    return joinWrappedLines(hardLines(memo->text()), [memo](const QString &line, const QString &next) {
        return memo->wrapsBetween(line, next);
    });
}
