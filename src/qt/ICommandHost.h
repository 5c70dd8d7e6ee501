#pragma once

#include <functional>

class QAction;
class QWidget;

namespace quillmere {

class CCommandRouter;

// The main window as its views and dialogs see it: the commands they put in its menus and
// toolbar, its clock's refresh, and whether it is closing. The main frame implements it, so the feature windows
// need not know the frame.
class ICommandHost {
public:
    using Handler = std::function<void()>;

    virtual ~ICommandHost() = default;
    // Every command's handler and update rule (commands/CommandRouter.h). A command without
    // a handler stays disabled.
    virtual CCommandRouter& Commands() = 0;
    // Runs a command as a menu choice would; false when it has no handler or is disabled.
    virtual bool RunCommand(int id) = 0;
    virtual void UpdateCommand(int id) = 0;
    // The command's action in the menus and toolbar; null for an id the frame has none for.
    virtual QAction* CommandAction(int id) const = 0;
    // What the frame's clock runs every second.
    virtual void SetRefreshHandler(Handler refresh) = 0;
    virtual bool IsClosing() const = 0;
    // The window itself, so that a view can tell when it is gone.
    virtual QWidget* CommandWindow() = 0;
};

}  // namespace quillmere
