#include "app/SchedulerApp.h"

int main(int argc, char** argv) {
    if (const auto status = quillmere::CSchedulerApp::HandOffToRunningCopy(argc, argv))
        return *status;
    quillmere::CSchedulerApp::ExitCleanlyWithoutDisplay();
    quillmere::CSchedulerApp app(argc, argv);
    if (!app.Startup())
        return app.HandOffStatus();
    return app.Run();
}
