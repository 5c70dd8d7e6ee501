// The daily actions dialog and the hibernate-and-resume dialog: their templates and
// controls, read by windres and by the dialogs.
#pragma once

#define IDD_HIBERNATE_RESUME 137
#define IDD_DAILY_ACTIONS 139

// The daily actions dialog.
#define IDC_DAILY_ACTION 1065
#define IDC_DAILY_TIME 1066
#define IDC_DAILY_ADD 1067
#define IDC_DAILY_LIST 1068
#define IDC_DAILY_COMMENT 1069
#define IDC_DAILY_DELETE 1070
#define IDC_DAILY_TIME_NOW 1071

// The hibernate-and-resume dialog.
#define IDC_RESUME_AT 1006
#define IDC_RESUME_HOURS_LABEL 1011
#define IDC_RESUME_MINUTES_LABEL 1012
#define IDC_RESUME_DATE_LABEL 1013
#define IDC_RESUME_AFTER 1057
#define IDC_RESUME_HOURS 1058
#define IDC_RESUME_MINUTES 1059
#define IDC_RESUME_MINUTES_SPIN 1060
#define IDC_RESUME_HOURS_SPIN 1061
#define IDC_RESUME_DATE 1062
#define IDC_RESUME_TIME 1063
#define IDC_RESUME_NOTE 1064
