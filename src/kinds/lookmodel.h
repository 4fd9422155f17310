#pragma once
// The pieces every kind's look model is made of: texts that are left out when empty, and memos as
// paragraphs and lists with their links. A model is plain data (maps, lists, texts, booleans);
// the looks' filler turns it into Mustache's.
#include "document/cvdocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace LookModel {

// The field's text without the spaces around it; empty when it holds nothing but spaces.
QString field(const CVDocument &document, FieldId id);
bool blank(const QString &text);
// A text for the template, or false, so that {{#name}} leaves out what is not there. Every key is
// always set: Mustache looks a missing name up in the enclosing parts.
QVariant textOrFalse(const QString &text);
// A run of text, a link where href is set.
QVariantMap span(const QString &text, const QString &href = {});
// The text cut into plain runs and links: e-mail addresses, web addresses.
QVariantList spans(const QString &text);
// A memo's part: its blocks (paragraphs and lists), or false when it holds nothing to print.
QVariant memoPart(const CVDocument &document, FieldId memo);
// A labelled fact ("Date of birth").
QVariantMap fact(const char *label, const QString &value);
inline QVariant objectOrFalse(const QVariantMap &object, bool present)
{
    return present ? QVariant(object) : QVariant(false);
}
// A part that is left out: false.
inline bool isFalse(const QVariant &part) { return part.typeId() == QMetaType::Bool && !part.toBool(); }

} // namespace LookModel

namespace LookText {
// The memo's paragraphs that hold more than spaces.
QStringList paragraphs(const CVDocument &document, FieldId memo);
// The telephone number as a tel: address: its digits, with a leading "+" kept.
QString telHref(const QString &number);
} // namespace LookText
