#pragma once

#include <QString>
#include <QWidget>

namespace quillmere {

// Names a control for assistive technology after a caption the window shows beside it
// (its label, its group's title), without the caption's mnemonic marks. For the controls
// Qt finds no name for itself: lists (Qt names an edit after its buddy label, never an
// item view), and a field with no label of its own.
inline void NameAfter(QWidget& control, const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" shows one ampersand; a single one marks the next letter.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        name += caption[i];
    }
    control.setAccessibleName(name);
}

}  // namespace quillmere
