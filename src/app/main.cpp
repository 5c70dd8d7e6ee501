#include "app/SchedulerApp.h"

int main(int argc, char** argv) {
    if (quillmere::CSchedulerApp::HandOffToRunningCopy(argc, argv))
        return 0;
    quillmere::CSchedulerApp::ExitCleanlyWithoutDisplay();
    quillmere::CSchedulerApp app(argc, argv);
    if (!app.Startup())
        return 0;
    return app.Run();
}
