#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace quillmere {

// An up-down control bound to an edit: its arrows, and the arrow keys in the edit, set
// the edit's integer one step up or down within low..high. The edit keeps whatever text
// the user types; reading it is its dialog's business. The arrows are named name + "Up"
// and name + "Down" for tests.
class CUpDown : public QWidget {
public:
    CUpDown(QLineEdit& buddy, int low, int high, const char* name, QWidget* parent)
        : QWidget(parent), buddy_(buddy), low_(low), high_(high) {
        setObjectName(QLatin1String(name));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const auto& [arrow, step, suffix] :
             {std::tuple{Qt::UpArrow, 1, "Up"}, std::tuple{Qt::DownArrow, -1, "Down"}}) {
            auto* button = new QToolButton(this);
            button->setObjectName(QLatin1String(name) + QLatin1String(suffix));
            button->setArrowType(arrow);
            button->setAutoRepeat(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedSize(16, 11);
            layout->addWidget(button);
            connect(button, &QToolButton::clicked, this, [this, step = step] { Step(step); });
        }
        buddy_.installEventFilter(this);
    }

    // A text that is no number steps from low.
    void Step(int step) {
        bool read = false;
        const long long value = buddy_.text().trimmed().toInt(&read);
        const long long next = std::clamp<long long>(read ? value + step : low_, low_, high_);
        buddy_.setText(QString::number(next));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &buddy_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit& buddy_;
    const int low_;
    const int high_;
};

}  // namespace quillmere
