// The product's own texts, in one place for both modules: name, version and the maker's
// addresses (placeholders in the reserved example domain).
#pragma once

#define MDLX_PRODUCT_NAME L"Mirandolex"
#define MDLX_PRODUCT_YEAR L"2018"
#define MDLX_VERSION_TEXT L"7.30"
#define MDLX_SUPPORT_EMAIL L"support@example.com"
// The maker's web site, without a trailing separator.
#define MDLX_WEB_SITE L"https://www.example.com"
// The update page's address: the web site, then "/updates?" and the query.
#define MDLX_UPDATE_PAGE_FORMAT L"%s/updates?%s"
// The query the update page is asked with: the module's release name and the version.
#define MDLX_UPDATE_QUERY_FORMAT L"p=%s&v=%s"
#define MDLX_UPDATE_MODULE_NAME L"mdlx2018_uix64.arx"
// The release date of this version (local midnight), shown by the About dialog.
#define MDLX_RELEASE_YEAR 2017
#define MDLX_RELEASE_MONTH 4
#define MDLX_RELEASE_DAY 1

// The captions of the modules' message boxes: user-facing errors, and everything else.
#define MDLX_ERROR_CAPTION L"Mirandolex error"
#define MDLX_MESSAGE_CAPTION L"Mirandolex"

// The internal-error text: %s the source unit, %d the failing check.
#define MDLX_INTERNAL_ERROR_FORMAT \
    L"Mirandolex encountered an internal error.\n\nFile   \t: %s\nVersion\t: " \
    MDLX_VERSION_TEXT L"\nLine   \t: %d\nPlease contact " MDLX_SUPPORT_EMAIL         \
    L" to get this error solved."
