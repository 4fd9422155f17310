#include "renderloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <unistd.h>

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

} // namespace

QStringList renderPluginFolders(const QString &exeDir)
{
    return {QDir::cleanPath(exeDir + QStringLiteral("/../lib/resmora/plugins")),
            QDir::cleanPath(exeDir + QStringLiteral("/lib/resmora/plugins"))};
}

void prepareEngineEnvironment(const QString &platformName)
{
    if (::geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
}

CvRenderer *loadRenderer(QString *error, const QStringList &folders)
{
    if (g_tried) {
        if (!g_renderer)
            *error = g_failure;
        return g_renderer;
    }
    g_tried = true;
    QString path;
    for (const QString &folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + PluginBaseName;
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        g_failure = QStringLiteral("The renderer %1 was not found in %2.")
                        .arg(PluginBaseName, folders.join(QStringLiteral(", ")));
        *error = g_failure;
        return nullptr;
    }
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
    return loadRenderer(error, renderPluginFolders(QCoreApplication::applicationDirPath()));
}

CvRenderer *loadedRenderer() { return g_renderer; }
