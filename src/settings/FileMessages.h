#pragma once

#include <string>
#include <system_error>

namespace quillmere {

struct FileLoadResult;

// The log lines and notices about the program's list files, in one shape for all of them.
namespace file_messages {

// The system's reason as a sentence.
std::string Reason(const std::error_code& why);

// The action log's line for a load, naming the file by its name; empty when there is
// nothing to tell.
std::string LoadLogLine(const std::string& fileName, const FileLoadResult& load);

// The user's notice of a file that is there but could not be read: what it holds (as
// "The <contents> could not be read from"), where, why, and that changes to <changes>
// are not saved over it.
std::string NotReadMessage(const std::string& contents, const std::string& changes, const std::string& path,
                           const std::error_code& why);

}  // namespace file_messages
}  // namespace quillmere
