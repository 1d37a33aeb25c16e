// Identifiers of the calc module's resources: the progress dialog and its controls. The host
// program finds the dialog on the screen by them.
#pragma once

constexpr int IDD_PROGRESS = 141;
constexpr int IDC_PROGRESS_BAR = 1115;
constexpr int IDC_PROGRESS_TEXT = 1118;
