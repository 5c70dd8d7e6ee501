#include "daily/DailyActionsList.h"

#include <cctype>
#include <utility>

#include "daily/DailyActionsFile.h"
#include "settings/AppSettings.h"
#include "settings/StringTable.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

}  // namespace

CDailyActionsList::CDailyActionsList(CAppSettings& settings, CDailyActionsFile& file, const IDateTimeText& dateTime,
                                     std::function<void()> changed)
    : settings_(settings), file_(file), dateTime_(dateTime), changed_(std::move(changed)) {}

std::vector<std::string> CDailyActionsList::ActionNames() const {
    std::vector<std::string> names;
    settings_.ActionNameTable().ForEach(
        [&names](const std::string&, const std::string& name) { names.push_back(name); });
    return names;
}

const std::string& CDailyActionsList::FilePath() const { return file_.Path(); }

void CDailyActionsList::Fill() {
    rows_.clear();
    settings_.DailyActionTable().ForEach([this](const std::string& timeText, const std::string& value) {
        rows_.push_back(daily::SplitValue(timeText, value));
    });
}

std::error_code CDailyActionsList::Add(const std::string& actionName, const Moment& pickerTime,
                                       const std::string& comment) {
    rows_.push_back(DailyAction{dateTime_.FormatTime(pickerTime), actionName, Trimmed(comment)});
    return Save();
}

std::error_code CDailyActionsList::Delete(std::size_t row) {
    if (row >= rows_.size())
        return {};
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    const std::error_code saved = Save();
    Fill();
    return saved;
}

std::error_code CDailyActionsList::Save() {
    const std::error_code saved = file_.Save(rows_);
    // Also after a failed save: the table then holds what the file still holds.
    file_.LoadDailyActions(settings_.DailyActionTable());
    if (changed_)
        changed_();
    return saved;
}

}  // namespace quillmere
