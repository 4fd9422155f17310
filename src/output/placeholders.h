#pragma once
// Build's scan that replaces the template's placeholder lines, the kind's (DocumentKind::placeholders).
#include "document/cvdocument.h"

#include <QStringList>
#include <array>

// The composed text of a SingleValue or Referee placeholder.
QString composeReplacement(const Placeholder &placeholder, const CVDocument &document);
// The text with each "&" that does not begin a complete reference ("&name;", "&#N;", "&#xN;")
// written as "&amp;"; the user's markup and references go in as typed.
QString escapeLoneAmpersands(const QString &text);

// The scan gave up: its result would pass one of the build's bounds (bounds.h).
struct EBuildTooLarge {
    enum Bound { OutputBytes, ScanLines } bound;
};

// The template's lines with every placeholder line replaced by the document's text. A line is
// tested against the placeholders in table order, each test seeing what the tests before it left;
// lines taken from memos are scanned in their turn. A memo line that would expand a placeholder it
// was itself produced by is left as it is: expanding it would insert the same lines for ever.
// Runs in time linear in the size of the result. Memos that hold each other's placeholders still
// multiply their lines at every level, so the scan stops, throwing EBuildTooLarge, as soon as the
// result has more lines than Limits::MaxScanLines or more bytes (CR LF counted) than
// Limits::MaxOutputBytes.
QStringList substitutePlaceholders(const QStringList &templateLines, const CVDocument &document);
