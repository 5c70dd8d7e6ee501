#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

namespace quillmere::test {

// Once a modal dialog of that kind is open, runs the step on it (as the user would act).
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> step) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            step(*dialog);
        }
    });
    poll->start(10);
}

}  // namespace quillmere::test
