#pragma once

#include <string>
#include <vector>

#include <QString>

#include "harness/TestEnvironment.h"

namespace quillmere::test {

// KDE's global accelerator service (org.kde.kglobalaccel, /kglobalaccel,
// org.kde.KGlobalAccel) as a python-dbusmock peer on the environment's session bus, which
// it needs started. It answers as kglobalaccel does: doRegister makes the component's
// object (/component/<name>), setShortcut gives back the keys it was given, 0 for one in
// the taken list (held by another action), and unRegister forgets the action.
class KGlobalAccelPeer {
public:
    explicit KGlobalAccelPeer(TestEnvironment& env);

    // The Qt key codes other actions hold from now on.
    void Taking(const std::vector<int>& keys) const;
    // The peer's answer to setShortcut becomes this D-Bus error.
    void FailingWith(const QString& errorName) const;
    // Every call received, "method(arg, arg)": string lists and key lists joined with '|'.
    std::vector<std::string> Calls() const;
    // Polls until a call of the method is received; false after timeoutMs.
    bool WaitForCall(const std::string& method, int timeoutMs = 10000) const;
    void ClearCalls() const { mock_.ClearCalls(); }
    // The component tells of a press of one of its actions: globalShortcutPressed from
    // /component/quillmere, as KDE sends it.
    void Press(const QString& component, const QString& action) const;

private:
    QString address_;
    MockPeer mock_;
};

}  // namespace quillmere::test
