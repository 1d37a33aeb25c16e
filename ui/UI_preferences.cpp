// MDLX_UI_PRF: the preferences dialog filled from the settings store and written back after
// OK; and UI_PickColor, the host's colour dialog as the dialog's swatches ask it.
#include "UI_preferences.h"

#include <string>

#include "CTemporaryResourceOverride.h"
#include "Shared/SH_registry.h"
#include "UI_commands.h"
#include "UI_util.h"
#include "arx/lisp/lisp.h"
#include "clsDialogPref.h"
#include "win/window_messages.h"

namespace {

const wchar_t* const kUnit = L"UI_preferences";

// Reads every setting the dialog shows into its fields, in the store's order of the
// command. False after the first failure, reported with its own number.
bool ReadPreferences(clsDialogPref& d) {
    struct IntSetting {
        const wchar_t* name;
        int* field;
        int code;
    };
    const IntSetting first[] = {
        {L"AutoDelFile", &d.m_deleteMode, 13},
        {L"WarnManyDwgs", &d.m_warnManyDwgs, 14},
        {L"OutputLocationType", &d.m_outputLocation, 15},
    };
    for (const IntSetting& s : first)
        if (!SH_ReadInt(s.name, s.field)) return ReportInternalError(kUnit, s.code);
    if (!SH_ReadReal(L"LastPrecision", &d.m_precision)) return ReportInternalError(kUnit, 16);
    const IntSetting rest[] = {
        {L"CompareXdata", &d.m_compareXdata, 17},
        {L"ReportUnchanged", &d.m_reportUnchanged, 18},
        {L"ViewAddColor", &d.m_colorAdded, 21},
        {L"ViewChnColor", &d.m_colorChangedNew, 22},
        {L"ViewChoColor", &d.m_colorChangedOld, 23},
        {L"ViewDelColor", &d.m_colorErased, 24},
        {L"ViewUnnColor", &d.m_colorUnchangedNew, 25},
        {L"ViewUnoColor", &d.m_colorUnchangedOld, 26},
    };
    for (const IntSetting& s : rest)
        if (!SH_ReadInt(s.name, s.field)) return ReportInternalError(kUnit, s.code);
    std::wstring text;
    if (!SH_ReadString(L"OutputLocationDir", text)) return ReportInternalError(kUnit, 27);
    d.m_outputDir = text;
    if (!SH_ReadString(L"VarFile", text)) return ReportInternalError(kUnit, 28);
    d.m_varFile = text;
    return true;
}

// Writes the fields back in the command's order; the first failure stops the writing.
bool WritePreferences(const clsDialogPref& d) {
    if (!SH_WriteString(L"OutputLocationDir", d.m_outputDir)) return ReportInternalError(kUnit, 36);
    if (!SH_WriteString(L"VarFile", d.m_varFile)) return ReportInternalError(kUnit, 37);
    struct IntSetting {
        const wchar_t* name;
        int value;
        int code;
    };
    const IntSetting first[] = {
        {L"OutputLocationType", d.m_outputLocation, 38},
        {L"AutoDelFile", d.m_deleteMode, 39},
        {L"WarnManyDwgs", d.m_warnManyDwgs, 40},
    };
    for (const IntSetting& s : first)
        if (!SH_WriteInt(s.name, s.value)) return ReportInternalError(kUnit, s.code);
    if (!SH_WriteReal(L"LastPrecision", d.m_precision)) return ReportInternalError(kUnit, 41);
    const IntSetting rest[] = {
        {L"CompareXdata", d.m_compareXdata, 42},      {L"ReportUnchanged", d.m_reportUnchanged, 43},
        {L"ViewAddColor", d.m_colorAdded, 46},        {L"ViewChnColor", d.m_colorChangedNew, 47},
        {L"ViewChoColor", d.m_colorChangedOld, 48},   {L"ViewDelColor", d.m_colorErased, 49},
        {L"ViewUnnColor", d.m_colorUnchangedNew, 50}, {L"ViewUnoColor", d.m_colorUnchangedOld, 51},
    };
    for (const IntSetting& s : rest)
        if (!SH_WriteInt(s.name, s.value)) return ReportInternalError(kUnit, s.code);
    return true;
}

}  // namespace

void PreferencesCommand() {
    errorShown = false;
    CTemporaryResourceOverride resources;
    clsDialogPref dialog(CWnd::FromHandle(hAcadMainWindow));
    if (!ReadPreferences(dialog)) return;
    // A stored number that none of a group's buttons stands for shows no button checked;
    // unless the user checks one, the stored number is written back as it was.
    const int storedLocation = dialog.m_outputLocation;
    const int storedDeleteMode = dialog.m_deleteMode;

    const INT_PTR answer = dialog.DoModal();
    if (answer == IDCANCEL) return;
    if (answer != IDOK) {
        ReportInternalError(kUnit, 33);
        return;
    }
    if (dialog.m_outputLocation < 0) dialog.m_outputLocation = storedLocation;
    if (dialog.m_deleteMode < 0) dialog.m_deleteMode = storedDeleteMode;
    WritePreferences(dialog);
}

int UI_PickColor(int color) {
    resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, color, RTNIL, 0);
    if (!args) {
        ReportInternalError(kUnit, 59);
        return 0;
    }
    resbuf* result = nullptr;
    const int status = acedInvoke(args, &result);
    if (status != RTNORM) {
        acutRelRb(args);
        acutRelRb(result);
        ReportInternalError(kUnit, 60);
        return 0;
    }
    if (acutRelRb(args) != RTNORM) {
        acutRelRb(result);
        ReportInternalError(kUnit, 61);
        return 0;
    }
    // No value, or nil: the user cancelled.
    if (!result || result->restype == RTNIL) {
        acutRelRb(result);
        return color;
    }
    const int chosen =
        result->restype == RTLONG ? static_cast<int>(result->resval.rlong) : result->resval.rint;
    if (acutRelRb(result) != RTNORM) {
        ReportInternalError(kUnit, 65);
        return 0;
    }
    return chosen;
}
