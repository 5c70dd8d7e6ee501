#include "app/SchedulerApp.h"

int main(int argc, char** argv) {
    quillmere::CSchedulerApp app(argc, argv);
    if (!app.Startup())
        return 0;
    return app.Run();
}
