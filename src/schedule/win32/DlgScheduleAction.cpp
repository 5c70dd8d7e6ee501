#include "schedule/win32/DlgScheduleAction.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

#include "schedule/SoundFileFolder.h"
#include "schedule/win32/ScheduleResources.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"
#include "settings/StringTable.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"
#include "system/ISoundPlayer.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

constexpr int kMaxHours = CScheduleActionController::kMaxHours;
constexpr int kMaxMinutes = CScheduleActionController::kMaxMinutes;
// The program's icon, from the frame's resources.
constexpr int kProgramIcon = 128;

// Sunday first, as ScheduleChoice keeps the skip days.
constexpr int kSkipBoxes[7] = {IDC_SKIP_SUNDAY,   IDC_SKIP_MONDAY, IDC_SKIP_TUESDAY, IDC_SKIP_WEDNESDAY,
                               IDC_SKIP_THURSDAY, IDC_SKIP_FRIDAY, IDC_SKIP_SATURDAY};
// The index of a button is its TimingKind number (After 0, At 1, Range 2); CheckedKind and
// SetTimingKind convert by position, so this order must follow the enum.
constexpr int kKindButtons[3] = {IDC_AFTER, IDC_AT, IDC_RANGE};
constexpr int kAfterControls[] = {IDC_HOURS_LABEL,   IDC_HOURS_SPIN, IDC_HOURS,
                                  IDC_MINUTES_LABEL, IDC_MINUTES,    IDC_MINUTES_SPIN};
constexpr int kAtControls[] = {IDC_DATE_LABEL, IDC_AT_DATE, IDC_AT_TIME};
constexpr int kRangeControls[] = {IDC_FROM_LABEL, IDC_RANGE_FROM,     IDC_TO_LABEL,
                                  IDC_RANGE_TO,   IDC_RANGE_AT_LABEL, IDC_RANGE_TIME};

}  // namespace

CDlgScheduleAction::CDlgScheduleAction(const Services& services)
    : CDialog(IDD_SCHEDULE_ACTION),
      services_(services),
      controller_(static_cast<IScheduleActionDialog&>(*this), services.settings, services.clock) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void CDlgScheduleAction::EditEntry(const ScheduledAction& entry) {
    editedCode_ = entry.code;
    controller_.EditEntry(entry);
}

bool CDlgScheduleAction::OnInitDialog() {
    // The remembered choices.
    SetItemText(IDC_WAV_FILE, services_.settings.GetString(Setting::WavFile));
    SetChecked(IDC_PLAY_WAV, services_.settings.GetInt(Setting::RunWav) != 0);
    const std::array<int, 7> skipDays = services_.settings.GetSkipDays();
    for (std::size_t i = 0; i < skipDays.size(); ++i)
        SetChecked(kSkipBoxes[i], skipDays[i] != 0);

    const Moment now = services_.clock.Now();
    for (int id : {IDC_AT_DATE, IDC_AT_TIME, IDC_RANGE_FROM, IDC_RANGE_TO, IDC_RANGE_TIME})
        SetPickerTime(id, now);
    SetItemText(IDC_HOURS, "0");
    SetItemText(IDC_MINUTES, "0");
    SendMessageA(Item(IDC_HOURS_SPIN), UDM_SETRANGE32, 0, kMaxHours);
    SendMessageA(Item(IDC_MINUTES_SPIN), UDM_SETRANGE32, 0, kMaxMinutes);

    // "%d)\t%s" in the table's order, each line's data its code.
    const HWND list = Item(IDC_ACTION_LIST);
    int position = 0;
    int editedLine = -1;
    services_.names.ForEach([&](const std::string& key, const std::string& name) {
        ++position;
        const std::string line = std::to_string(position) + ")\t" + name;
        const auto index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        const int code = std::atoi(key.c_str());
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), code);
        if (editedCode_ && *editedCode_ == code)
            editedLine = static_cast<int>(index);
    });
    SelectListLine(IsEditing() ? editedLine : services_.settings.GetSelectedAction());
    SetTimingKind(TimingKindFromInt(services_.settings.GetSelectedActionType()));
    if (IsEditing()) {
        const EditOpening& opening = controller_.Opening();
        if (opening.kind != TimingKind::None)
            SetTimingKind(opening.kind);
        SetPickerTime(IDC_AT_DATE, opening.atMoment);
        SetPickerTime(IDC_AT_TIME, opening.atMoment);
        SetItemText(IDC_HOURS, std::to_string(opening.hours));
        SetItemText(IDC_MINUTES, std::to_string(opening.minutes));
    }
    ApplyEnablingRules();

    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // The line stays empty for the first second, then follows the clock.
    SetTimer(Handle(), kClockTimer, 1000, nullptr);
    const std::string caption = std::string(kAppTitle) + (IsEditing() ? " - Edit Action" : " - Add Action");
    SetWindowTextA(Handle(), caption.c_str());

    // The list first: it is where a choice starts.
    SetFocus(list);
    return false;
}

void CDlgScheduleAction::SelectListLine(int position) {
    const HWND list = Item(IDC_ACTION_LIST);
    // A stored position beyond the list selects nothing.
    if (position < 0 || position >= static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)))
        return;
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(position), 0);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

int CDlgScheduleAction::SelectedLine() const {
    const auto line = SendMessageA(Item(IDC_ACTION_LIST), LB_GETCURSEL, 0, 0);
    return line == LB_ERR ? -1 : static_cast<int>(line);
}

bool CDlgScheduleAction::Checked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CDlgScheduleAction::SetChecked(int id, bool checked) {
    SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// None is a real result: no button is checked when the stored kind was none and the user has not
// picked one.
TimingKind CDlgScheduleAction::CheckedKind() const {
    for (int i = 0; i < 3; ++i) {
        if (Checked(kKindButtons[i]))
            return static_cast<TimingKind>(i);
    }
    return TimingKind::None;
}

// BM_SETCHECK does not clear the other buttons of a group, so each of the three is set. None is
// -1, matches no index and clears them all.
void CDlgScheduleAction::SetTimingKind(TimingKind kind) {
    for (int i = 0; i < 3; ++i)
        SetChecked(kKindButtons[i], static_cast<int>(kind) == i);
}

// With no kind checked, all four groups are disabled. The radio buttons are in none of the arrays,
// so a kind can still be picked.
void CDlgScheduleAction::ApplyEnablingRules() {
    const TimingKind kind = CheckedKind();
    for (int id : kAfterControls)
        EnableWindow(Item(id), kind == TimingKind::After);
    for (int id : kAtControls)
        EnableWindow(Item(id), kind == TimingKind::At);
    for (int id : kRangeControls)
        EnableWindow(Item(id), kind == TimingKind::Range);
    for (int id : kSkipBoxes)
        EnableWindow(Item(id), kind == TimingKind::Range);
}

void CDlgScheduleAction::OnCommand(int id, int notifyCode) {
    switch (id) {
    case IDC_AFTER:
    case IDC_AT:
    case IDC_RANGE:
        // Buttons can send other notifications under the same id, such as focus changes; a click
        // alone changes the kind.
        if (notifyCode == BN_CLICKED)
            ApplyEnablingRules();
        break;
    case IDC_BROWSE: OnBrowse(); break;
    case IDC_PLAY: OnPlay(); break;
    case IDOK: OnOk(); break;
    case IDCANCEL:
        KillTimer(Handle(), kClockTimer);
        End(IDCANCEL);
        break;
    default: break;
    }
}

void CDlgScheduleAction::OnTimer(UINT_PTR /*timerId*/) {
    SetItemText(IDC_CURRENT_TIME, "Current Time : " + services_.dateTime.FormatDateTime(services_.clock.Now()));
}

bool CDlgScheduleAction::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, INT_PTR* /*result*/) {
    // Covers an end that passes through neither OK nor Cancel; killing a timer that is already
    // gone does no harm.
    if (message == WM_DESTROY)
        KillTimer(Handle(), kClockTimer);
    return false;
}

namespace {

int DelayBoxId(IScheduleActionDialog::DelayBox box) {
    return box == IScheduleActionDialog::DelayBox::Hours ? IDC_HOURS : IDC_MINUTES;
}

}  // namespace

std::string CDlgScheduleAction::DelayText(DelayBox box) const { return ItemText(DelayBoxId(box)); }

void CDlgScheduleAction::FocusDelay(DelayBox box) {
    SetFocus(Item(DelayBoxId(box)));
    SendMessageA(Item(DelayBoxId(box)), EM_SETSEL, 0, -1);
}

void CDlgScheduleAction::FocusActionList() { SetFocus(Item(IDC_ACTION_LIST)); }

void CDlgScheduleAction::ReadChoice(ScheduleChoice& choice) const {
    const int line = SelectedLine();
    if (line >= 0) {
        choice.listPosition = line;
        choice.code =
            static_cast<ActionCode>(SendMessageA(Item(IDC_ACTION_LIST), LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
    }
    choice.atDate = PickerTime(IDC_AT_DATE);
    choice.atTime = PickerTime(IDC_AT_TIME);
    choice.rangeFrom = PickerTime(IDC_RANGE_FROM);
    choice.rangeTo = PickerTime(IDC_RANGE_TO);
    choice.rangeTime = PickerTime(IDC_RANGE_TIME);
    for (std::size_t i = 0; i < choice.skipDays.size(); ++i)
        choice.skipDays[i] = Checked(kSkipBoxes[i]);
    choice.wavFile = ItemText(IDC_WAV_FILE);
    choice.playWav = Checked(IDC_PLAY_WAV);
}

void CDlgScheduleAction::OnOk() {
    if (!controller_.Confirm())
        return;
    accepted_ = true;
    KillTimer(Handle(), kClockTimer);
    End(IDOK);
}

std::optional<std::string> CDlgScheduleAction::ChooseSoundFile(const std::string& folder) {
    std::vector<char> path(MAX_PATH * 4, '\0');
    OPENFILENAMEA open{};
    open.lStructSize = sizeof(open);
    open.hwndOwner = Handle();
    open.lpstrFilter = "Audio File(*.wav)\0*.wav\0\0";
    open.lpstrFile = path.data();
    open.nMaxFile = static_cast<DWORD>(path.size());
    open.lpstrTitle = "Select File";
    open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    open.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameA(&open))
        return std::nullopt;
    return std::string(path.data());
}

void CDlgScheduleAction::OnBrowse() {
    char home[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, home)))
        home[0] = '\0';
    const std::string folder = SoundFileFolder(ItemText(IDC_WAV_FILE), home, [](const std::string& candidate) {
        const DWORD attributes = GetFileAttributesA(candidate.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    });
    // Nothing is stored before OK.
    if (const std::optional<std::string> path = ChooseSoundFile(folder))
        SetItemText(IDC_WAV_FILE, *path);
}

void CDlgScheduleAction::OnPlay() {
    // The file in the field, chosen a moment ago or not: the user tries what OK would keep.
    const std::string path = ItemText(IDC_WAV_FILE);
    if (!path.empty())
        services_.sound.PlayFileAsync(path);
}

void CDlgScheduleAction::ShowMessage(const std::string& text) { CMessageBox::Inform(Handle(), text); }

}  // namespace quillmere::win32
