#include "accessories/win32/TipDlg.h"

#include "accessories/TipTexts.h"
#include "accessories/win32/AccessoriesResources.h"
#include "settings/AppSettings.h"

namespace quillmere::win32 {
namespace {

constexpr COLORREF kPureWhite = RGB(255, 255, 255);
// The tip's white area lies this far inside its etched frame.
constexpr int kAreaInset = 6;

bool IsTipText(int id) { return id == IDC_TIP_HEADER || id == IDC_TIP_TEXT || id == IDC_TIP_FOOTER; }

}  // namespace

CTipDlg::CTipDlg(const Services& services)
    : CDialog(IDD_TIP),
      tips_(services.settings, services.files, services.settings.GetTipsFilePath()),
      tell_(services.tell) {
    ReportTrouble();
}

CTipDlg::~CTipDlg() {
    // The header's window is gone by now: nothing uses the font any more.
    if (headerFont_)
        DeleteObject(headerFont_);
}

bool CTipDlg::OnInitDialog() {
    ShowTip();
    CheckDlgButton(Handle(), IDC_TIP_STARTUP, tips_.ShowAtStartUp() ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(Item(IDC_TIP_NEXT), tips_.CanShowNext());
    // The help button stays hidden: there is no help file to show the topic in.
    EnableWindow(Item(IDC_TIP_MORE), tips_.Current().helpTopic != 0);

    // The header in Arial, half as large again as the dialog's font and bold.
    LOGFONTA font{};
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    if (!dialogFont || !GetObjectA(dialogFont, sizeof font, &font))
        font.lfHeight = -11;
    font.lfHeight = font.lfHeight * 3 / 2;
    font.lfWidth = 0;
    font.lfWeight = FW_BOLD;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    headerFont_ = CreateFontIndirectA(&font);
    if (headerFont_)
        SendMessageA(Item(IDC_TIP_HEADER), WM_SETFONT, reinterpret_cast<WPARAM>(headerFont_), FALSE);
    return true;
}

void CTipDlg::ShowTip() {
    const Tip& tip = tips_.Current();
    SetItemText(IDC_TIP_HEADER, tip.header);
    SetItemText(IDC_TIP_TEXT, tip.text);
    SetItemText(IDC_TIP_FOOTER, tip.footer);
}

void CTipDlg::ReportTrouble() {
    if (tips_.TakeTrouble() != CTipOfTheDay::Trouble::None && tell_)
        tell_(tips::texts::kTroubleReading);
}

void CTipDlg::OnCommand(int id, int /*notifyCode*/) {
    switch (id) {
    case IDOK: {
        // Only "Close" keeps the choice; Escape and the close box leave it as it was.
        const bool show = IsDlgButtonChecked(Handle(), IDC_TIP_STARTUP) == BST_CHECKED;
        End(IDOK);
        tips_.SaveShowAtStartUp(show);
        break;
    }
    case IDCANCEL: End(IDCANCEL); break;
    case IDC_TIP_NEXT:
        tips_.Next();
        ReportTrouble();
        ShowTip();
        break;
    default: break;
    }
}

bool CTipDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(Handle(), &paint);
        Paint(dc);
        EndPaint(Handle(), &paint);
        *result = 0;
        return true;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        *result = 0;
        return true;
    case WM_CTLCOLORSTATIC:
        if (!IsTipText(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))))
            return false;
        SetBkColor(reinterpret_cast<HDC>(wParam), kPureWhite);
        *result = reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
        return true;
    default: return false;
    }
}

RECT CTipDlg::ClientRectOf(int id) const {
    RECT rect{};
    GetWindowRect(Item(id), &rect);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CTipDlg::Paint(HDC dc) const {
    RECT area = ClientRectOf(IDC_TIP_FRAME);
    InflateRect(&area, -kAreaInset, -kAreaInset);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    const auto bulb = static_cast<HBITMAP>(
        LoadImageA(ResourceModule(), MAKEINTRESOURCEA(IDB_TIP_BULB), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!bulb)
        return;
    BITMAP size{};
    GetObjectA(bulb, sizeof size, &size);
    const RECT place = ClientRectOf(IDC_TIP_BULB);
    const HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    const RECT strip{area.left, area.top, place.left + size.bmWidth, area.bottom};
    FillRect(dc, &strip, shadow);

    // The bulb's white background takes the strip's colour; the gleam on its glass, which
    // the glass closes in, stays white.
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(memory, bulb);
    const HGDIOBJ oldBrush = SelectObject(memory, shadow);
    ExtFloodFill(memory, 0, 0, kPureWhite, FLOODFILLSURFACE);
    BitBlt(dc, place.left, place.top, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBrush);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bulb);
}

}  // namespace quillmere::win32
