// The tip of the day and the installed software dialog: their templates, controls and the
// bulb, read by windres and by the dialogs.
#pragma once

#define IDD_TIP 113
#define IDD_INSTALLED_SOFTWARE 136

// The light bulb, and the hidden control that marks its place.
#define IDB_TIP_BULB 112
#define IDC_TIP_BULB 112

// The tip of the day.
#define IDC_TIP_TEXT 1003
#define IDC_TIP_FOOTER 1264
#define IDC_TIP_MORE 1266
#define IDC_TIP_HEADER 1267
#define IDC_TIP_STARTUP 2001
#define IDC_TIP_NEXT 2002
#define IDC_TIP_FRAME 2004

// The installed software dialog.
#define IDC_SOFTWARE_LIST 1035
#define IDC_SOFTWARE_EXPORT 1036
