#pragma once

#include <QList>
#include <QRect>

#include "settings/SettingsKeys.h"

class QWidget;

namespace quillmere {

class CAppSettings;

// Keeps a top-level window's place between runs: its normal rectangle and its show
// state, as the text setting of the settings table that the window names.
//
// The rectangle is the window's client area (QWidget::normalGeometry / setGeometry,
// without the window manager's frame) in virtual-desktop coordinates: the frame is not
// known before a window is first shown, so only the client area comes back exactly.
class CResizableState {
public:
    // placement is the text row of the settings table that holds this window's place.
    CResizableState(CAppSettings& settings, Setting placement);

    // The window whose placement is saved and restored; null saves and loads nothing.
    virtual QWidget* GetPlacementWindow() = 0;
    virtual ~CResizableState();

    CResizableState(const CResizableState&) = delete;
    CResizableState& operator=(const CResizableState&) = delete;

    // Writes the window's placement; false when there is no window or the store fails.
    bool SavePlacement();

    // Gives the window the stored normal rectangle and show state, before or after it is
    // shown. A missing or malformed value, or an empty rectangle, leaves the window as it
    // is and returns false. The rectangle is first fitted to the screens.
    bool LoadPlacement();

    // A rectangle that meets one of the areas stays where it is, except that along a side
    // longer than the rectangle holding all the areas it is cut to that one. A rectangle
    // that meets none is moved the least way into the nearest area (the first on a tie),
    // keeping its size where it fits and cut to the area where it does not.
    static QRect FitOntoScreens(const QRect& stored, const QList<QRect>& areas);

private:
    static QRect MoveIntoNearest(const QRect& rect, const QList<QRect>& areas);

    CAppSettings& settings_;
    Setting placement_;
};

}  // namespace quillmere
