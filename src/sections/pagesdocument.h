#pragma once
// The CV document as the six section pages hold it: their fields are the document.
#include "document/cvdocument.h"

#include <array>

class TSectionPage;

class PagesDocument : public CVDocument {
public:
    void setPages(const std::array<TSectionPage *, SectionCount> &pages) { m_pages = pages; }

    QString text(FieldId id) const override;
    QStringList lines(FieldId id) const override;
    void setText(FieldId id, const QString &text) override;
    void appendLine(FieldId id, const QString &line) override;
    void appendLines(FieldId id, const LineList &lines) override;
    void clear(FieldId id) override;
    bool isEmpty(FieldId id) const override;
    QStringList paragraphs(FieldId id) const override;

private:
    TSectionPage *page(FieldId id) const { return m_pages[static_cast<int>(fieldDef(id).section)]; }
    std::array<TSectionPage *, SectionCount> m_pages{};
};
