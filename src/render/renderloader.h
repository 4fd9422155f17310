#pragma once
// Finds and loads the render plugin on first use. Needs QtCore only: the main program links no
// part of the web engine.
#include "render/cvrenderer.h"

#include <QStringList>

// The folders the plugin is looked for in, for a program in exeDir: only <prefix>/lib/resmora/plugins
// beside <prefix>/bin when installed (its data folder beside it); else that folder and
// lib/resmora/plugins inside the build folder.
QStringList renderPluginFolders(const QString &exeDir);

// What to do about a plugin that is missing, for a program in exeDir: an installed program (its data
// folder beside it) names the package that holds the plugin. Empty for a build folder.
QString renderPluginAdvice(const QString &exeDir);

// True once loadRenderer() found an installed program without its render package.
bool renderPackageMissing();
// The box for a command that needs the renderer when loading it failed with error: what could not
// be done, then why: the render package not installed, or the web engine not started.
QString engineFailureText(const QString &what, const QString &error);

// Sets what the engine reads from the environment when it starts, unless the user set it: its
// sandbox off only when running as root (Chromium's sandbox refuses root), and software rendering
// on a platform without a screen. Call before the first loadRenderer().
void prepareEngineEnvironment(const QString &platformName);

// What keeps the engine from starting that can be seen before it is loaded: its helper program
// or its resources missing from every folder the engine searches (the engine would end the whole
// program on finding so). Empty when both are there.
QString engineStartProblem();

// Qt's global OpenGL share context, made on first use of the engine rather than at start; loadRenderer()
// calls it. Does nothing without a GUI application or when one exists.
void ensureShareContext();

// The renderer, loaded the first time; nullptr with *error saying what failed when the plugin is
// not in folders (followed by advice), the engine's files are missing, or the plugin cannot be
// loaded. Later calls answer the same renderer or the same failure.
CvRenderer *loadRenderer(QString *error, const QStringList &folders, const QString &advice = {});
// The same from the running program's folders.
CvRenderer *loadRenderer(QString *error);
// The renderer when it was loaded already, else nullptr; loads nothing.
CvRenderer *loadedRenderer();
