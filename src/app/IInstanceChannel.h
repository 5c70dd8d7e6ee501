#pragma once

namespace quillmere {

// The second start's side of the single running copy: find it and hand it a request.
class IInstanceChannel {
public:
    virtual ~IInstanceChannel() = default;
    // True when a copy of the program already serves this user.
    virtual bool FindRunningCopy() = 0;
    // Shows and activates the running copy's main window.
    virtual void ShowRunningCopy() = 0;
    // Asks the running copy to open its daily actions; does not wait.
    virtual void PostDailyActions() = 0;
    // Asks the running copy to run a code and waits until its handler has returned.
    virtual bool SendRunAction(int code) = 0;
};

}  // namespace quillmere

namespace quillmere {

// The running copy's side: what a second start can ask of it.
class IInstanceRequests {
public:
    virtual ~IInstanceRequests() = default;
    virtual void OnShowRequest() = 0;
    virtual void OnDailyActionsRequest() = 0;
    // Returns once the action's routine has returned; the second start waits for that.
    virtual void OnRunActionRequest(unsigned code) = 0;
};

}  // namespace quillmere
