#pragma once

// The countdown dialog's template and controls, read by windres and by the dialog.
// Do It Now and Cancel are IDOK and IDCANCEL, so Enter, Escape and the close box reach them.
#define IDD_CONFIRMATION 400

#define IDC_CONFIRM_PROGRESS 1400
#define IDC_CONFIRM_STATUS 1401
#define IDC_CONFIRM_SECONDS 1402
#define IDC_CONFIRM_SPIN 1403
#define IDC_CONFIRM_SECONDS_LABEL 1404
