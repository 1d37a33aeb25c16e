// The handlers of the UI module's commands and AutoLISP functions, by the unit that holds
// them. UI_main registers them.
#pragma once

// AutoLISP functions: each answers false when it failed (an internal error was reported).
bool NewCompareJob();  // MDLX_UI_NEW (UI_new)
bool AlertText();      // MDLX_UI_ALERT (UI_main)
bool ReturnVersion();  // MDLX_UI_VRS (UI_main)
bool CompareXdata();   // MDLX_UI_XDATA (UI_main)

// Commands, by the unit that holds them.
void OpenResultsNew();   // MDLX_UI_OPENNEW (UI_open)
void OpenResultsOpen();  // MDLX_UI_OPENOPEN (UI_open)
void PreferencesCommand();  // MDLX_UI_PRF (UI_preferences)
void HelpCommand();
void TipsCommand();
void AboutCommand();
void UpdatesCommand();
void TableReportCommand();
void SummaryReportCommand();
void VisibilityCommand();    // MDLX_UI_VIS (UI_Visibility)
void BasicCompareCommand();  // MDLX_UI_FAST (UI_fast)
