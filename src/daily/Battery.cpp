#include "daily/Battery.h"

namespace quillmere {

CBattery::CBattery(IPowerStatus& source) : source_(source) { Refresh(); }

bool CBattery::Refresh() {
    PowerStatusRecord record;
    valid_ = source_.Read(record);
    record_ = valid_ ? record : PowerStatusRecord();
    return valid_;
}

std::string PowerStatusNote(int acLineStatus) {
    switch (acLineStatus) {
    case 0:
        return "Note : Computer is Battery Powered. Resume Operation Might Require Connection with Electricity to "
               "Work.";
    case 1: return "Note : Computer is Connected to Electricity which is required for Resume Operation to Work.";
    case PowerStatusRecord::kUnknown:
        return "Note : Power Status Unknown. Resume Operation Might Require Connection with Electricity to Work.";
    default: return std::string();
    }
}

}  // namespace quillmere
