#pragma once

#include <string>

#include "accessories/Tip.h"
#include "accessories/TipsFile.h"

namespace quillmere {

class CAppSettings;
class IFileSystem;

// What the tip of the day dialog decides: opening the tips file where the last showing
// stopped (from its first tip again once the file has changed), the tip on show, the
// next one, and the position and the start-up choice kept in the settings.
class CTipOfTheDay {
public:
    enum class Trouble { None, ReadingFile };

    // Reads the settings, opens the tips file and loads the next tip.
    CTipOfTheDay(CAppSettings& settings, const IFileSystem& files, const std::string& tipsPath);
    // Keeps the position just after the last tip read, for the next showing.
    ~CTipOfTheDay();
    CTipOfTheDay(const CTipOfTheDay&) = delete;
    CTipOfTheDay& operator=(const CTipOfTheDay&) = delete;

    bool ShowAtStartUp() const { return showAtStartUp_; }
    // The start-up choice as stored, before anything is read.
    static bool ShowAtStartUp(const CAppSettings& settings);
    const Tip& Current() const { return tip_; }
    // "Next Tip" has something to show: the file is open and holds a tip line.
    bool CanShowNext() const { return file_.IsOpen() && hasTips_; }

    // Loads the next tip, from the start again after the last one.
    void Next();

    // Set when the stored position could not be reached; the caller says so once.
    Trouble TakeTrouble();

    // "Close": the check box's state becomes the start-up choice.
    void SaveShowAtStartUp(bool show);

private:
    void Load();

    CAppSettings& settings_;
    CTipsFile file_;
    Tip tip_;
    bool showAtStartUp_ = true;
    bool hasTips_ = false;
    Trouble trouble_ = Trouble::None;
};

}  // namespace quillmere
