#include "settings/FileMessages.h"

#include "settings/FileLoadResult.h"

namespace quillmere::file_messages {

std::string Reason(const std::error_code& why) {
    std::string text = why.message();
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

std::string LoadLogLine(const std::string& fileName, const FileLoadResult& load) {
    if (load.state == FileLoadResult::State::NotRead)
        return fileName + " could not be read (" + load.error.message() + "); it is left as it is";
    if (load.keptLines == 1)
        return fileName + ": 1 line could not be read and is kept unchanged";
    if (load.keptLines > 1)
        return fileName + ": " + std::to_string(load.keptLines) + " lines could not be read and are kept unchanged";
    return {};
}

std::string NotReadMessage(const std::string& contents, const std::string& changes, const std::string& path,
                           const std::error_code& why) {
    return "The " + contents + " could not be read from\n" + path + "\n" + Reason(why) +
           "\nThe file is left as it is: changes to " + changes + " are not saved to it while Quillmere runs.";
}

}  // namespace quillmere::file_messages
