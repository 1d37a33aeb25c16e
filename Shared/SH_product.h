// The product's own texts, in one place for both modules: name, version and the maker's
// addresses (placeholders in the reserved example domain).
#pragma once

#define MDLX_PRODUCT_NAME L"Mirandolex"
#define MDLX_PRODUCT_YEAR L"2018"
#define MDLX_VERSION_TEXT L"7.30"
#define MDLX_SUPPORT_EMAIL L"support@example.com"
#define MDLX_WEB_SITE L"https://www.example.com/"

// The internal-error text: %s the source unit, %d the failing check.
#define MDLX_INTERNAL_ERROR_FORMAT                                                  \
    L"Mirandolex encountered an internal error.\n\nFile   \t: %s\nVersion\t: " \
    MDLX_VERSION_TEXT L"\nLine   \t: %d\nPlease contact " MDLX_SUPPORT_EMAIL         \
    L" to get this error solved."
