#pragma once

#include <QDialog>
#include <QObject>
#include <QPushButton>
#include <QString>

namespace quillmere {

// The OK (default) and Cancel buttons a dialog ends with, named "ok" and "cancel" for
// tests: Enter presses OK, Cancel rejects. The caller lays them out.
struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

template <typename Dialog>
OkCancelButtons MakeOkCancelButtons(Dialog* dialog, void (Dialog::*onOk)()) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

}  // namespace quillmere
