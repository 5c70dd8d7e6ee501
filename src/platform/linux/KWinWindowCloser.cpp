#include "platform/linux/KWinWindowCloser.h"

#include <atomic>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include "platform/linux/DBusErrorCodes.h"
#include "platform/linux/RunningCopyFolder.h"
#include "qt/LocalText.h"

namespace quillmere {
namespace {

constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScriptingInterface = "org.kde.kwin.Scripting";
constexpr const char* kScriptInterface = "org.kde.kwin.Script";

// Plasma 5 puts a loaded script at /<id>, Plasma 6 at /Scripting/Script<id>.
QStringList ScriptPaths(int id) {
    return {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)};
}

// Each run's own name: KWin forgets an unloaded script only later, and refuses to load a
// second one under a name it still holds.
QString NextPluginName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("quillmere-close-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
}

// Plasma 5 lists the windows with clientList() and gives their class, name and desktop
// file name as byte arrays (an ArrayBuffer here); Plasma 6 lists them with windowList() and
// gives strings.
constexpr const char* kScriptBody = R"(
(function () {
    function text(value) {
        if (typeof value === "string")
            return value;
        if (value instanceof ArrayBuffer) {
            var bytes = new Uint8Array(value), result = "";
            for (var i = 0; i < bytes.length; ++i)
                result += String.fromCharCode(bytes[i]);
            return result;
        }
        return value === undefined || value === null ? "" : String(value);
    }
    function matches(window) {
        var ids = [window.resourceClass, window.resourceName, window.desktopFileName];
        for (var i = 0; i < ids.length; ++i) {
            if (names.indexOf(text(ids[i]).toLowerCase()) >= 0)
                return true;
        }
        return false;
    }
    var windows = typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();
    for (var i = 0; i < windows.length; ++i) {
        if (!windows[i].transient && matches(windows[i]))
            windows[i].closeWindow();
    }
})();
)";

}  // namespace

QByteArray CKWinWindowCloser::Script(const std::vector<std::string>& classNames) {
    QJsonArray names;
    for (const std::string& name : classNames)
        names.append(FromLocal(name).toLower());
    return QByteArrayLiteral("// Quillmere: asks these windows to close, as their close boxes would.\nvar names = ") +
           QJsonDocument(names).toJson(QJsonDocument::Compact) + ';' + kScriptBody;
}

RequestOutcome CKWinWindowCloser::CloseAll(const std::vector<std::string>& classNames) const {
    const QString folder = CRunningCopyFolder::Find(false);
    if (folder.isEmpty())
        return RequestOutcome::Refused(dbuserror::kAccessDenied,
                                       "There is no private folder for the window manager's script.");
    // Made new with mode 0600, removed when this ends: KWin has read it by then, as its
    // answer to run comes once the script has run.
    QTemporaryFile file(folder + QStringLiteral("/Quillmere-close-XXXXXX.js"));
    const QByteArray script = Script(classNames);
    if (!file.open() || file.write(script) != script.size() || !file.flush())
        return RequestOutcome::Refused(dbuserror::kGeneralFailure,
                                       "The window manager's script cannot be written: " + ToLocal(file.errorString()));
    file.close();

    const QString scripting = QLatin1String(kScriptingInterface);
    const QString pluginName = NextPluginName();
    const CSessionService::Reply loaded = kwin_.Call(QLatin1String(kScriptingPath), scripting,
                                                     QStringLiteral("loadScript"), {file.fileName(), pluginName});
    if (!loaded.outcome.Taken())
        return loaded.outcome;
    // Without an answer (the program is ending) nothing more is asked.
    if (loaded.arguments.isEmpty())
        return {};
    const int id = loaded.arguments.first().toInt();
    if (id < 0)
        return RequestOutcome::Refused(dbuserror::kGeneralFailure, "KWin would not load the program's script.");

    CSessionService::Reply ran;
    for (const QString& path : ScriptPaths(id)) {
        ran = kwin_.Call(path, QLatin1String(kScriptInterface), QStringLiteral("run"));
        if (!ran.lacksRequest)
            break;
    }
    kwin_.Call(QLatin1String(kScriptingPath), scripting, QStringLiteral("unloadScript"), {pluginName});
    return ran.outcome;
}

}  // namespace quillmere
