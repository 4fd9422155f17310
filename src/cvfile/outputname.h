#pragma once
// What the files made from a CV file are called: Build's HTML, the PDF and the JSON Resume are
// all named by this one rule, so that they lie side by side under one name.
#include <QString>

namespace OutputName {

// The CV file's name with its extension changed to extension (".htm", ".pdf", ".json") and its
// folder dropped; "Untitled" with the extension for a CV without a file. The extension is the text
// from the name's last "." on ("name." has the extension "."); a name without a "." gets the
// extension added. A "." in a folder's name is no extension, and a hidden file's whole name is its
// extension (".rsq" gives ".htm"), as Build CV always named it.
QString fileName(const QString &cvPath, const QString &extension);

// The same name in the CV file's own folder; empty for a CV without a file.
QString besideCV(const QString &cvPath, const QString &extension);

} // namespace OutputName
