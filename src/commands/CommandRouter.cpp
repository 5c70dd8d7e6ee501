#include "commands/CommandRouter.h"

namespace quillmere {

void CCommandRouter::SetCommandHandler(int id, Handler handler, UpdateRule update) {
    if (!handler) {
        RemoveCommandHandler(id);
        return;
    }
    routes_[id] = Route{std::move(handler), std::move(update)};
    Changed(id);
}

void CCommandRouter::RemoveCommandHandler(int id) {
    if (routes_.erase(id) != 0)
        Changed(id);
}

void CCommandRouter::Changed(int id) const {
    if (listener_)
        listener_(id);
}

bool CCommandRouter::HasHandler(int id) const { return routes_.count(id) != 0; }

CommandState CCommandRouter::State(int id) const {
    CommandState state;
    const auto it = routes_.find(id);
    if (it == routes_.end()) {
        state.enabled = false;
        return state;
    }
    if (it->second.update)
        it->second.update(state);
    return state;
}

bool CCommandRouter::Run(int id) const {
    const auto it = routes_.find(id);
    if (it == routes_.end() || !State(id).enabled)
        return false;
    // A copy: the handler may replace its own route (a view that goes away).
    const Handler handler = it->second.handler;
    handler();
    return true;
}

}  // namespace quillmere
