// The main window's resources; read by windres and by C++.
#pragma once

// The program's icon and the toolbar's button pictures. The menu and the accelerators are
// built from the command table at run time, so their texts live once.
#define IDR_MAINFRAME 128
// The tray icon's menu: "Show" (its default item), a separator, "Exit".
#define IDR_TRAYMENU 130
#define IDD_ABOUTBOX 100

// String table: the application title.
#define IDS_APP_TITLE 57344

// The tray menu's commands (the command table's numbers).
#define ID_TRAY_SHOW 32787
#define ID_TRAY_EXIT 32788

// Controls of the About box.
#define IDC_ABOUT_ICON 1000
#define IDC_ABOUT_TEXT 1001
