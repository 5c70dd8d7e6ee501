#include "frame/ResizableState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "frame/WindowPlacementText.h"
#include "settings/AppSettings.h"

namespace quillmere {
namespace {

// Far beyond any screen, yet small enough that QRect's arithmetic cannot overflow.
constexpr long long kCoordinateLimit = 1 << 24;

int Bounded(long long value) { return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)); }

// How far apart two rectangles are along one axis; 0 when they overlap on it.
long long Gap(int aStart, int aEnd, int bStart, int bEnd) {
    return std::max({0LL, static_cast<long long>(bStart) - aEnd, static_cast<long long>(aStart) - bEnd});
}

// The primary screen's area first, so that it wins a tie.
QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}

}  // namespace

CResizableState::CResizableState(CAppSettings& settings, Setting placement)
    : settings_(settings), placement_(placement) {}

CResizableState::~CResizableState() = default;

bool CResizableState::SavePlacement() {
    QWidget* window = GetPlacementWindow();
    if (!window)
        return false;
    // A maximized or minimized window stores the rectangle it returns to.
    QRect normal = window->normalGeometry();
    if (!normal.isValid())
        normal = window->geometry();

    CWindowPlacementText::Values values;
    values.left = normal.x();
    values.top = normal.y();
    values.right = normal.x() + normal.width();
    values.bottom = normal.y() + normal.height();
    if (window->isMinimized())
        values.showCommand = CWindowPlacementText::kShowMinimized;
    else if (window->isMaximized())
        values.showCommand = CWindowPlacementText::kShowMaximized;
    else
        values.showCommand = CWindowPlacementText::kShowNormal;
    values.flags = 0;
    return settings_.SetString(placement_, CWindowPlacementText::Format(values));
}

bool CResizableState::LoadPlacement() {
    const std::string text = settings_.GetString(placement_);
    if (text.empty())
        return false;
    QWidget* window = GetPlacementWindow();
    if (!window)
        return false;
    const std::optional<CWindowPlacementText::Values> values = CWindowPlacementText::Parse(text);
    if (!values)
        return false;
    const long long width = static_cast<long long>(values->right) - values->left;
    const long long height = static_cast<long long>(values->bottom) - values->top;
    if (width <= 0 || height <= 0)
        return false;

    const QRect stored(Bounded(values->left), Bounded(values->top), Bounded(width), Bounded(height));
    const QRect rect = FitOntoScreens(stored, ScreenAreas());

    // The rectangle is set in the normal state, so that a maximized window keeps it as
    // the place it returns to.
    const Qt::WindowStates sizeStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    window->setWindowState(window->windowState() & ~sizeStates);
    window->setGeometry(rect);
    if (values->showCommand == CWindowPlacementText::kShowMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    else if (values->showCommand == CWindowPlacementText::kShowMinimized)
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    return true;
}

QRect CResizableState::FitOntoScreens(const QRect& stored, const QList<QRect>& areas) {
    if (areas.isEmpty())
        return stored;
    const auto meetsAnArea = [&areas](const QRect& rect) {
        return std::any_of(areas.begin(), areas.end(), [&rect](const QRect& area) { return area.intersects(rect); });
    };
    if (!meetsAnArea(stored))
        return MoveIntoNearest(stored, areas);

    // A window costs memory by its size: one larger than all the screens together (a
    // corrupt or hand-edited value) is cut to them, and that is what the next exit saves.
    QRect bounds;
    for (const QRect& area : areas)
        bounds |= area;
    QRect rect = stored;
    if (rect.width() > bounds.width()) {
        rect.setX(bounds.x());
        rect.setWidth(bounds.width());
    }
    if (rect.height() > bounds.height()) {
        rect.setY(bounds.y());
        rect.setHeight(bounds.height());
    }
    return meetsAnArea(rect) ? rect : MoveIntoNearest(rect, areas);
}

QRect CResizableState::MoveIntoNearest(const QRect& rect, const QList<QRect>& areas) {
    qsizetype nearest = 0;
    long long nearestDistance = LLONG_MAX;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QRect& a = areas[i];
        const long long dx = Gap(rect.left(), rect.right(), a.left(), a.right());
        const long long dy = Gap(rect.top(), rect.bottom(), a.top(), a.bottom());
        const long long distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    const QRect& area = areas[nearest];
    const int width = std::min(rect.width(), area.width());
    const int height = std::min(rect.height(), area.height());
    const int x = std::clamp(rect.x(), area.x(), area.x() + area.width() - width);
    const int y = std::clamp(rect.y(), area.y(), area.y() + area.height() - height);
    return QRect(x, y, width, height);
}

}  // namespace quillmere
