#pragma once

// A dark theme's palette, as a desktop gives it to Qt: light text on dark grounds, every
// role of every group set, and no colour of a light theme among them.

#include <QColor>
#include <QPalette>

namespace quillmere::test {

inline QPalette DarkPalette() {
    QPalette palette;
    struct Role {
        QPalette::ColorRole role;
        QColor colour;
    };
    const Role roles[] = {
        {QPalette::Window, QColor(45, 45, 48)},
        {QPalette::WindowText, QColor(222, 222, 222)},
        {QPalette::Base, QColor(30, 30, 32)},
        {QPalette::AlternateBase, QColor(40, 40, 44)},
        {QPalette::Text, QColor(230, 230, 230)},
        {QPalette::Button, QColor(55, 55, 60)},
        {QPalette::ButtonText, QColor(222, 222, 222)},
        {QPalette::BrightText, QColor(255, 90, 90)},
        {QPalette::Light, QColor(75, 75, 80)},
        {QPalette::Midlight, QColor(62, 62, 66)},
        {QPalette::Mid, QColor(38, 38, 40)},
        {QPalette::Dark, QColor(22, 22, 24)},
        {QPalette::Shadow, QColor(0, 0, 0)},
        {QPalette::Highlight, QColor(40, 90, 160)},
        {QPalette::HighlightedText, QColor(250, 250, 250)},
        {QPalette::ToolTipBase, QColor(60, 60, 40)},
        {QPalette::ToolTipText, QColor(235, 235, 220)},
        {QPalette::PlaceholderText, QColor(140, 140, 140)},
        {QPalette::Link, QColor(110, 160, 240)},
        {QPalette::LinkVisited, QColor(170, 130, 230)},
    };
    for (const Role& each : roles)
        palette.setColor(each.role, each.colour);
    // A window without the focus shows its selection paler, as desktops do.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(60, 70, 90));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(200, 200, 200));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    return palette;
}

}  // namespace quillmere::test
