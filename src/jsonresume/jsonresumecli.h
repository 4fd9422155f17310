#pragma once
// The command line's two commands that need no window: a CV file written as a JSON Resume, and a
// JSON Resume written as a CV file. Each returns the exit status, 0 on success, and tells on err
// what went wrong.
#include <QIODevice>
#include <QString>
#include <QTextStream>

// An empty jsonPath writes to standard output.
int exportJsonCommand(const QString &rsqPath, const QString &jsonPath, QTextStream &err);
int exportJsonCommand(const QString &rsqPath, QIODevice &out, QTextStream &err);
// What the file holds that no field takes is told on err; the CV file is written all the same.
int importJsonCommand(const QString &jsonPath, const QString &rsqPath, QTextStream &err);
