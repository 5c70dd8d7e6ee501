#include "platform/linux/PlatformModule.h"

#include <QFileInfo>
#include <QLibrary>

namespace quillmere {

QString CPlatformModule::PathOf(const char* fileName) {
    // The program's own file, symbolic links resolved, also before the application object.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(program).absolutePath() + QLatin1Char('/') + QLatin1String(QUILLMERE_MODULE_DIR) +
           QLatin1Char('/') + QLatin1String(fileName);
}

void* CPlatformModule::Resolve(const QString& path, const char* symbol) {
    // Never unloaded: the libraries it brings keep objects of their own for the whole run.
    QLibrary module(path);
    return reinterpret_cast<void*>(module.resolve(symbol));
}

}  // namespace quillmere
