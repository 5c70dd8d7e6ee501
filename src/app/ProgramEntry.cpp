#include "app/SchedulerApp.h"

// The whole program, in the module that main loads once no running copy has taken the
// start (see app/ProgramModule.h).
extern "C" __attribute__((visibility("default"))) int quillmere_run_program(int* argc, char** argv) {
    quillmere::CSchedulerApp::ExitCleanlyWithoutDisplay();
    quillmere::CSchedulerApp app(*argc, argv);
    if (!app.Startup())
        return app.HandOffStatus();
    return app.Run();
}
