#include "accessories/TipOfTheDay.h"

#include <climits>

#include "accessories/TipTexts.h"
#include "settings/AppSettings.h"

namespace quillmere {

CTipOfTheDay::CTipOfTheDay(CAppSettings& settings, const IFileSystem& files, const std::string& tipsPath)
    : settings_(settings), file_(files) {
    showAtStartUp_ = ShowAtStartUp(settings_);
    long long position = settings_.GetInt(Setting::TipFilePos);

    if (file_.Open(tipsPath)) {
        tip_.header = tips::texts::kMissingHeader;
        tip_.text = tips::texts::kMissingFile;
        return;
    }
    const std::string stamp = file_.TimeStamp();
    if (stamp != settings_.GetString(Setting::TipTimeStamp)) {
        settings_.SetString(Setting::TipTimeStamp, stamp);
        position = 0;
    }
    if (!file_.Seek(position)) {
        trouble_ = Trouble::ReadingFile;
        // Start from the first tip rather than show an empty dialog.
        file_.Seek(0);
    }
    Load();
}

bool CTipOfTheDay::ShowAtStartUp(const CAppSettings& settings) { return settings.GetInt(Setting::TipStartUp) == 0; }

CTipOfTheDay::~CTipOfTheDay() {
    if (!file_.IsOpen())
        return;
    const auto position = file_.Position();
    settings_.SetInt(Setting::TipFilePos,
                     position < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(position) : 0);
}

void CTipOfTheDay::Next() {
    if (file_.IsOpen())
        Load();
}

CTipOfTheDay::Trouble CTipOfTheDay::TakeTrouble() {
    const Trouble trouble = trouble_;
    trouble_ = Trouble::None;
    return trouble;
}

void CTipOfTheDay::SaveShowAtStartUp(bool show) {
    showAtStartUp_ = show;
    settings_.SetInt(Setting::TipStartUp, show ? 0 : 1);
}

void CTipOfTheDay::Load() {
    const std::optional<std::string> line = file_.NextTipLine();
    hasTips_ = line.has_value();
    if (!line) {
        tip_ = Tip();
        tip_.header = tips::texts::kMissingHeader;
        tip_.text = tips::texts::kNoTips;
        return;
    }
    tip_ = Tip::FromLine(*line);
}

}  // namespace quillmere
