// The desktop shortcut dialog and the hot keys dialog: their templates and controls, read
// by windres and by the dialogs. The hot key controls' ids are also the ids the hot keys
// are registered under (the core's hot key table).
#pragma once

#define IDD_SELECT_FUNCTION 134
#define IDD_SYSTEM_WIDE_KEYS 135

// The desktop shortcut dialog.
#define IDC_SELECT_FUNCTION_LIST 1030
#define IDC_SELECT_FUNCTION_CONFIRM 1037

// The hot keys dialog: each hot key control and its "Clr" button.
#define IDC_HOTKEY_MONITOR_OFF 1007
#define IDC_HOTKEY_STANDBY 1008
#define IDC_HOTKEY_HIBERNATE 1009
#define IDC_HOTKEY_HANGUP 1010
#define IDC_HOTKEY_MONITOR_OFF_CLEAR 1012
#define IDC_HOTKEY_PROXY 1013
#define IDC_HOTKEY_PROXY_CLEAR 1014
#define IDC_HOTKEY_SHUTDOWN 1015
#define IDC_HOTKEY_SHUTDOWN_CLEAR 1016
#define IDC_HOTKEY_LOGOFF 1017
#define IDC_HOTKEY_LOGOFF_CLEAR 1018
#define IDC_HOTKEY_SHUTDOWN_BRUTE 1019
#define IDC_HOTKEY_SHUTDOWN_BRUTE_CLEAR 1020
#define IDC_HOTKEY_RESTART 1021
#define IDC_HOTKEY_RESTART_CLEAR 1022
#define IDC_HOTKEY_CLOSE_IE 1023
#define IDC_HOTKEY_CLOSE_IE_CLEAR 1024
#define IDC_HOTKEY_STANDBY_CLEAR 1025
#define IDC_HOTKEY_HIBERNATE_CLEAR 1026
#define IDC_HOTKEY_RESTART_BRUTE 1027
#define IDC_HOTKEY_HANGUP_CLEAR 1028
#define IDC_HOTKEY_RESTART_BRUTE_CLEAR 1029
#define IDC_HOTKEY_LOGOFF_BRUTE 1030
#define IDC_HOTKEY_LOGOFF_BRUTE_CLEAR 1031
#define IDC_HOTKEY_CREATE_SHORTCUT 1033
