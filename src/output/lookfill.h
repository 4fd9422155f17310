#pragma once
// The looks of our own: Mustache templates filled from the document's fields as data (the model
// its kind makes), so that a part whose fields are empty is left out with its label, its words
// and its punctuation, and what the user typed prints as text. Build CV's placeholder lines (placeholders.h) are for the template
// the user may keep in the start folder.
#include "document/cvdocument.h"

#include <QString>
#include <QStringList>

// Whether a template is a look filled from the data: a look file that uses Mustache tags. The
// start folder's and the installed RSQTemplate.htm always keep Build's placeholder lines.
bool isFilledLook(const QString &templatePath, const QStringList &templateLines);

// The template filled from the document, its partials read from partsFolder (NAME.mustache);
// empty with *error set when the template or a part is not valid Mustache, or a part it names
// is missing.
QString fillLook(const QString &templateText, const CVDocument &document, QString *error,
                 const QString &partsFolder = {});

// Where a look's shared parts are: the folder "parts" beside the look's file.
QString lookPartsFolder(const QString &templatePath);

// The lines the CV is built of: the look filled from the document, or the template's
// placeholder lines replaced (substitutePlaceholders, which may throw EBuildTooLarge).
QStringList composeCv(const QString &templatePath, const QStringList &templateLines, const CVDocument &document,
                      QString *error);
