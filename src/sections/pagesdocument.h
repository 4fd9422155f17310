#pragma once
// The CV document as the six section pages hold it: their fields are the document. A page is made
// when a field of it is first written; until then every field of its section is empty.
#include "document/cvdocument.h"
#include "kinds/cv/cvkind.h"

#include <array>
#include <functional>

class SectionPage;

class PagesDocument : public CVDocument {
public:
    using Pages = std::array<SectionPage *, SectionCount>;
    // `made` holds the pages made so far, null for the others; `make` makes the section's page, or
    // gives the one made before.
    PagesDocument(const Pages &made, std::function<SectionPage *(Section)> make)
        : m_made(made), m_make(std::move(make))
    {
    }

    const DocumentKind &kind() const override { return cvKind(); }
    QString text(FieldId id) const override;
    QStringList lines(FieldId id) const override;
    void setText(FieldId id, const QString &text) override;
    void appendLine(FieldId id, const QString &line) override;
    void appendLines(FieldId id, const LineList &lines) override;
    void clear(FieldId id) override;
    bool isEmpty(FieldId id) const override;
    QStringList paragraphs(FieldId id) const override;

private:
    // The page of the field's section, or null while none was made.
    SectionPage *madePage(FieldId id) const { return m_made[static_cast<int>(kind().field(id).section)]; }
    // The page of the field's section, made now if need be.
    SectionPage *page(FieldId id) { return m_make(kind().field(id).section); }

    const Pages &m_made;
    std::function<SectionPage *(Section)> m_make;
};
