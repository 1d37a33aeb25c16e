// The About dialog.
#include "clsDialogAbout.h"

#include "Shared/SH_product.h"
#include "UI_main.h"
#include "UI_resources.h"
#include "UI_util.h"
#include "resource.h"
#include "win/locale.h"

// Only F1 help is mapped; OK and Cancel keep CDialog's handling.
BEGIN_MESSAGE_MAP(clsDialogAbout, CDialog)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

clsDialogAbout::clsDialogAbout(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

void clsDialogAbout::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ABOUT_VERSION, m_version);
    DDX_Text(dx, IDC_ABOUT_DATE, m_releaseDate);
}

// CDialog::OnInitDialog already exchanges data once while both strings are still empty, so they
// are set afterwards and pushed to the controls again at the end.
BOOL clsDialogAbout::OnInitDialog() {
    CDialog::OnInitDialog();
    HCURSOR hand = LoadCursorW(UiModuleInstance(), MAKEINTRESOURCEW(IDC_LINK_CURSOR));
    for (auto [label, id] : {std::pair<CLabel*, int>{&m_email, IDC_ABOUT_EMAIL},
                             std::pair<CLabel*, int>{&m_website, IDC_ABOUT_WEBSITE}}) {
        // Each label is attached to its existing static control and made a link that shows the
        // hand cursor loaded from this module's resources.
        label->SubclassDlgItem(id, this);
        label->SetLink(TRUE).SetTextColor(0xFF0000).SetFontUnderline(TRUE).SetLinkCursor(hand);
    }

    // The release date at local midnight, in the user's short date form.
    SYSTEMTIME release{};
    release.wYear = MDLX_RELEASE_YEAR;
    release.wMonth = MDLX_RELEASE_MONTH;
    release.wDay = MDLX_RELEASE_DAY;
    // If GetDateFormatW fails, the buffer keeps its empty start and the date label stays blank.
    wchar_t date[50] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &release, nullptr, date, 50);
    m_version = MDLX_VERSION_TEXT;
    m_releaseDate = date;
    UpdateData(FALSE);
    return TRUE;
}

// Returning TRUE marks the help request as handled.
BOOL clsDialogAbout::OnHelpInfo(HELPINFO*) {
    ShowHelpTopic(MDLX_HELP_TOPIC(L"command-reference/about-mirandolex.html"));
    return TRUE;
}
