#pragma once

#include <string>
#include <system_error>

#include "settings/FileError.h"
#include "settings/FileMessages.h"

// The texts of the daily actions dialog, shown alike by both programs.
namespace quillmere::daily::texts {

inline constexpr char kTitle[] = "Quillmere : Add, View or Delete Daily Actions";
inline constexpr char kCreateGroup[] = "Create Actions to be Executed Daily";
inline constexpr char kSelectActionLabel[] = "&Select Action :";
inline constexpr char kDefineTimeLabel[] = "&Define Time :";
inline constexpr char kCommentLabel[] = "&Comment :";
inline constexpr char kAddButton[] = "&Add Action";
inline constexpr char kViewGroup[] = "View / Delete Daily Actions";
// A doubled ampersand shows one.
inline constexpr char kDeleteNote[] =
    "&Note : Select Action from the List above && Click on Delete Button to Delete Daily Action.";
inline constexpr char kDeleteButton[] = "&Delete Action";
inline constexpr char kTimeNowLabel[] = "Time Now :";

// The list's columns, in order, with their widths.
struct Column {
    const char* title;
    int width;
};
inline constexpr Column kColumns[] = {{"Sr No", 50}, {"Action", 200}, {"Time", 200}, {"Comment", 200}};

inline constexpr char kNoActionChosen[] = "Please Select Action to be performed Daily from the ComboBox to continue.";
inline constexpr char kNoRowSelected[] =
    "Please Select Daily Action from above List to Delete and then press the Delete Button again.";
inline constexpr char kConfirmDelete[] = "Are you sure you wish to delete the selected daily action?";

// A file that is there but could not be read at the start: nothing is saved over it.
inline std::string LoadFailureMessage(const std::string& path, const std::error_code& why) {
    return file_messages::NotReadMessage("daily actions", "the daily actions", path, why);
}

// A change that could not be written: the daily actions in effect are still those of the
// file, and the list goes back to showing them.
inline std::string SaveFailureMessage(const std::string& path, const std::error_code& why) {
    const std::string head = "The daily actions could not be saved to\n" + path + "\n" + file_messages::Reason(why);
    if (why == FileError::NotRead)
        return head + "\nNo change made here is in effect or saved while Quillmere cannot read the file.";
    return head + "\nThe change is not in effect: the list shows the daily actions as the file holds them.";
}

}  // namespace quillmere::daily::texts
