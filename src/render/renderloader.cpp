#include "render/renderloader.h"

#include "desktop/datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <unistd.h>

// Qt's global share context, which the engine's compositor and the preview's view share textures
// through. QtGui exports the setter for exactly this use (the engine declares it the same way).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

const QString PluginBaseName = QStringLiteral("libresmora_render.so");

CvRenderer *g_renderer = nullptr;
QString g_failure;
bool g_tried = false;

void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

// The first of the candidates that holds fileName as a file, else empty.
QString firstHolding(const QStringList &folders, const QString &fileName)
{
    for (const QString &folder : folders)
        if (QFileInfo(folder + QLatin1Char('/') + fileName).isFile())
            return folder;
    return {};
}

QString folderList(const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown << QDir::toNativeSeparators(folder);
    return shown.join(QStringLiteral(", "));
}

} // namespace

QString engineStartProblem()
{
#if defined(Q_OS_MACOS)
    // The engine's helper lives inside its framework bundle there.
    return {};
#else
    // The folders the engine itself searches, in its order; a variable the user set is the only
    // place it looks.
#  if defined(Q_OS_WIN)
    const QString processName = QStringLiteral("QtWebEngineProcess.exe");
#  else
    const QString processName = QStringLiteral("QtWebEngineProcess");
#  endif
    const QString appDir = QCoreApplication::applicationDirPath();
    if (const QString set = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"); !set.isEmpty()) {
        if (!QFileInfo(set).isFile())
            return QStringLiteral("The web engine's helper program %1 was not found (QTWEBENGINEPROCESS_PATH).")
                .arg(QDir::toNativeSeparators(set));
    } else {
        const QStringList folders = {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath),
                                     QLibraryInfo::path(QLibraryInfo::BinariesPath), appDir};
        if (firstHolding(folders, processName).isEmpty())
            return QStringLiteral("The web engine's helper program %1 was not found in %2.")
                .arg(processName, folderList(folders));
    }
    const QString resources = QStringLiteral("qtwebengine_resources.pak");
    QStringList folders;
    if (const QString set = qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH"); !set.isEmpty()) {
        folders << set;
    } else {
        const QString data = QLibraryInfo::path(QLibraryInfo::DataPath);
        folders << data + QStringLiteral("/resources") << data << appDir
                << QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName();
    }
    if (firstHolding(folders, resources).isEmpty())
        return QStringLiteral("The web engine's resources %1 were not found in %2.")
            .arg(resources, folderList(folders));
    return {};
#endif
}

namespace {
// An installed program has its data folder beside it; a build folder has none.
bool installedIn(const QString &exeDir) { return QFileInfo(dataFoldersBeside(exeDir).constFirst()).isDir(); }
bool g_packageMissing = false;
const QString PackageMissingText = QStringLiteral("The package resmora-render is not installed.");
} // namespace

QStringList renderPluginFolders(const QString &exeDir)
{
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../lib/resmora/plugins"));
    // Installed, the plugin is where its package puts it and nowhere else.
    if (installedIn(exeDir))
        return {installed};
    return {installed, QDir::cleanPath(exeDir + QStringLiteral("/lib/resmora/plugins"))};
}

QString renderPluginAdvice(const QString &exeDir)
{
    if (!installedIn(exeDir))
        return {};
    return QStringLiteral("Install the package resmora-render, which holds it.");
}

bool renderPackageMissing() { return g_packageMissing; }

QString engineFailureText(const QString &what, const QString &error)
{
    if (g_packageMissing) {
        // The heading says it already.
        QString rest = error;
        rest.remove(PackageMissingText + QLatin1Char(' '));
        return what + QStringLiteral(": The Package resmora-render Is Not Installed. ") + rest;
    }
    return what + QStringLiteral(": The Web Engine Did Not Start. ") + error;
}

void prepareEngineEnvironment(const QString &platformName)
{
    if (::geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
}

void ensureShareContext()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || QOpenGLContext::globalShareContext())
        return;
    // Made here, on first use, instead of by an application attribute at start: creating an OpenGL
    // context costs every start a tenth of a second or more, and most starts never preview. No
    // OpenGL context exists before this one (the main window paints in software), so every
    // context made later shares with it as well as with one made at start.
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    const bool created = context->create();
    qt_gl_set_global_share_context(context);
    // Without OpenGL (no GLX nor EGL) the engine already draws its pages in software, but the
    // preview's view would still ask for OpenGL and crash the program: it draws in software too.
    if (!created)
        setDefault("QT_QUICK_BACKEND", "software");
}

CvRenderer *loadRenderer(QString *error, const QStringList &folders, const QString &advice)
{
    if (g_tried) {
        if (!g_renderer)
            *error = g_failure;
        return g_renderer;
    }
    g_tried = true;
    // An installed program without its plugin (the package resmora alone) lacks the engine too:
    // the package to install is what the user can put right, so it is told first.
    const QString folder = firstHolding(folders, PluginBaseName);
    const QString missing = QStringLiteral("The renderer %1 was not found in %2.").arg(PluginBaseName, folderList(folders));
    if (folder.isEmpty() && !advice.isEmpty()) {
        g_packageMissing = true;
        g_failure = PackageMissingText + QLatin1Char(' ') + missing + QLatin1Char(' ') + advice;
        *error = g_failure;
        return nullptr;
    }
    if (const QString problem = engineStartProblem(); !problem.isEmpty()) {
        g_failure = problem;
        *error = g_failure;
        return nullptr;
    }
    if (folder.isEmpty()) {
        g_failure = missing;
        *error = g_failure;
        return nullptr;
    }
    const QString path = folder + QLatin1Char('/') + PluginBaseName;
    // Before the engine's library is loaded: on loading it makes a share context of its own, and
    // warns, when it finds none.
    ensureShareContext();
    // Never unloaded: the engine's threads live until the program ends.
    auto *loader = new QPluginLoader(path, QCoreApplication::instance());
    QObject *instance = loader->instance();
    g_renderer = qobject_cast<CvRenderer *>(instance);
    if (!g_renderer) {
        g_failure = QStringLiteral("The renderer %1 could not be loaded: %2").arg(path, loader->errorString());
        *error = g_failure;
    }
    return g_renderer;
}

CvRenderer *loadRenderer(QString *error)
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    return loadRenderer(error, renderPluginFolders(exeDir), renderPluginAdvice(exeDir));
}

CvRenderer *loadedRenderer() { return g_renderer; }
