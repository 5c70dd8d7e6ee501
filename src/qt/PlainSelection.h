#pragma once

#include <QAbstractItemView>
#include <QEvent>
#include <QObject>
#include <QPalette>

namespace quillmere {

// Keeps a list's selection as plain to see when the list does not have the focus: its
// inactive highlight is its active one. Kept so when the palette changes while the
// program runs (the desktop switched to a dark theme), which would otherwise leave the
// list with the old theme's highlight. Belongs to the list.
class CPlainSelection : public QObject {
public:
    explicit CPlainSelection(QAbstractItemView& view) : QObject(&view), view_(view) {
        Apply();
        view_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &view_ && event->type() == QEvent::PaletteChange)
            Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply() {
        QPalette palette = view_.palette();
        bool changed = false;
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
            const QBrush active = palette.brush(QPalette::Active, role);
            if (palette.brush(QPalette::Inactive, role) != active) {
                palette.setBrush(QPalette::Inactive, role, active);
                changed = true;
            }
        }
        // Setting the palette changes it once more; then there is nothing left to set.
        if (changed)
            view_.setPalette(palette);
    }

    QAbstractItemView& view_;
};

}  // namespace quillmere
