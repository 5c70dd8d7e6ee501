#pragma once

#include <ctime>
#include <string>

namespace quillmere {

// The last-modification time of a file, in local time, in the C library's ctime form
// without its line feed ("Fri Dec 17 10:00:00 2010"); empty when it cannot be taken.
std::string FileTimeStamp(const std::string& path);

// A local time in that form.
std::string CtimeText(const std::tm& local);

}  // namespace quillmere
