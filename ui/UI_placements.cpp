// The saved window placements of the visibility dialogs.
#include "UI_placements.h"

WINDOWPLACEMENT visCombPlacement{};
WINDOWPLACEMENT visBasicPlacement{};

void ResetVisibilityPlacements() {
    visCombPlacement = WINDOWPLACEMENT{};
    visBasicPlacement = WINDOWPLACEMENT{};
}
