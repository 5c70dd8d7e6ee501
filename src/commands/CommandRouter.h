#pragma once

#include <functional>
#include <map>
#include <utility>

namespace quillmere {

// What a command shows before its menu opens and at idle.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    // Checked as one of a group (a radio mark) rather than with a tick.
    bool radio = false;
    // A toggle: it keeps its place for a check mark while unchecked too.
    bool checkable = false;
};

// Routes command ids to their handlers, each with an optional update rule that sets its
// state. A command without a handler shows disabled and runs nothing. The frames of both
// guis keep one, so every feature registers its commands the same way on either.
class CCommandRouter {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandState&)>;
    // Told of a command whose handler came or went: a gui whose keys reach only enabled
    // commands enables them at once.
    using Listener = std::function<void(int id)>;

    void SetCommandHandler(int id, Handler handler, UpdateRule update = nullptr);
    void RemoveCommandHandler(int id);
    bool HasHandler(int id) const;
    // The state the command shows now: disabled without a handler, else as its rule says.
    CommandState State(int id) const;
    // Runs the command as a menu choice would; false when it has no handler or is disabled.
    bool Run(int id) const;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

private:
    struct Route {
        Handler handler;
        UpdateRule update;
    };
    void Changed(int id) const;

    std::map<int, Route> routes_;
    Listener listener_;
};

}  // namespace quillmere
