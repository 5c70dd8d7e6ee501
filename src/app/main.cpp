#include "app/HandOff.h"
#include "app/ProgramModule.h"

int main(int argc, char** argv) {
    if (const auto status = quillmere::HandOffToRunningCopy(argc, argv))
        return *status;
    return quillmere::RunProgramModule(argc, argv);
}
