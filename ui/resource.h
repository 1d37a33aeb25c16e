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

// The open-results dialog.
constexpr int IDD_OPEN = 140;
constexpr int IDC_OPEN_BROWSE = 1050;
constexpr int IDC_OPEN_OLD = 1112;
constexpr int IDC_OPEN_NEW = 1113;
constexpr int IDC_OPEN_COMBINED = 1114;
constexpr int IDC_OPEN_DIR = 1116;
constexpr int IDC_OPEN_SUMMARY = 1118;
constexpr int IDC_OPEN_TABLE = 1119;
constexpr int IDC_OPEN_SCAN = 1129;

// The status window.
constexpr int IDD_STATUS = 145;
constexpr int IDC_STATUS_TEXT = 1152;

// The preferences dialog.
constexpr int IDD_PREF = 105;
constexpr int IDC_PREF_PRECISION = 1002;
constexpr int IDC_PREF_NEAR_OLD = 1046;
constexpr int IDC_PREF_NEAR_NEW = 1047;
constexpr int IDC_PREF_IN_TEMP = 1048;
constexpr int IDC_PREF_ELSEWHERE = 1049;
constexpr int IDC_PREF_OUTPUT_BROWSE = 1050;
constexpr int IDC_PREF_OUTPUT_DIR = 1051;
constexpr int IDC_PREF_VARFILE = 1054;
constexpr int IDC_PREF_VARFILE_BROWSE = 1055;
constexpr int IDC_PREF_XDATA = 1089;
constexpr int IDC_PREF_HELP = 1090;
constexpr int IDC_PREF_DELETE_NEVER = 1092;
constexpr int IDC_PREF_VARFILE_EDIT = 1101;
constexpr int IDC_PREF_UNCHANGED = 1121;
constexpr int IDC_PREF_COLOR_ERASED = 1122;
constexpr int IDC_PREF_COLOR_CHANGED_OLD = 1123;
constexpr int IDC_PREF_COLOR_UNCHANGED_OLD = 1124;
constexpr int IDC_PREF_COLOR_ADDED = 1125;
constexpr int IDC_PREF_COLOR_CHANGED_NEW = 1126;
constexpr int IDC_PREF_COLOR_UNCHANGED_NEW = 1127;
constexpr int IDC_PREF_DELETE_AT_EXIT = 1131;
constexpr int IDC_PREF_DELETE_AT_ONCE = 1132;
constexpr int IDC_PREF_WARN_MANY = 1155;

// The two visibility dialogs: of a detailed result (six kinds) and of a basic one (two).
// The swatches are owner-drawn buttons painted in their kind's colour.
constexpr int IDD_VIS_COMB = 143;
constexpr int IDD_VIS_BASIC = 149;
constexpr int IDC_VIS_ERASED = 1134;
constexpr int IDC_VIS_CHANGED_OLD = 1135;
constexpr int IDC_VIS_UNCHANGED_OLD = 1136;
constexpr int IDC_VIS_ADDED = 1137;
constexpr int IDC_VIS_CHANGED_NEW = 1138;
constexpr int IDC_VIS_UNCHANGED_NEW = 1139;
constexpr int IDC_VIS_OLD_DRAWING = 1163;
constexpr int IDC_VIS_NEW_DRAWING = 1164;
constexpr int IDC_SWATCH_ADDED = 1140;
constexpr int IDC_SWATCH_CHANGED_NEW = 1141;
constexpr int IDC_SWATCH_UNCHANGED_NEW = 1142;
constexpr int IDC_SWATCH_CHANGED_OLD = 1143;
constexpr int IDC_SWATCH_ERASED = 1144;
constexpr int IDC_SWATCH_UNCHANGED_OLD = 1145;
constexpr int IDC_VIS_APPLY = 1151;
