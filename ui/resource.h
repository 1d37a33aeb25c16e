// Identifiers of the UI module's resources: dialog templates, their controls, bitmaps and
// the link cursor.
#pragma once

// The Compare dialog.
constexpr int IDD_NEW = 101;
constexpr int IDC_OLD_PATH = 1000;
constexpr int IDC_NEW_PATH = 1001;
constexpr int IDC_BROWSE_OLD = 1003;
constexpr int IDC_BROWSE_NEW = 1004;
constexpr int IDC_COPY_OLD = 1005;
constexpr int IDC_HELP_BUTTON = 1043;
constexpr int IDC_KIND_DETAILED = 1161;
constexpr int IDC_KIND_BASIC = 1162;

// The warning about many open drawings.
constexpr int IDD_MANY_DWGS = 146;
constexpr int IDC_DONT_WARN = 1153;
constexpr int IDC_MANY_TEXT = 1154;

// The About dialog.
constexpr int IDD_ABOUT = 106;
constexpr int IDC_ABOUT_VERSION = 1053;
constexpr int IDC_ABOUT_DATE = 1054;
constexpr int IDC_ABOUT_EMAIL = 1147;
constexpr int IDC_ABOUT_WEBSITE = 1148;
constexpr int IDB_ABOUT_PICTURE = 124;
constexpr int IDB_ABOUT_BANNER = 137;
constexpr int IDC_LINK_CURSOR = 144;
