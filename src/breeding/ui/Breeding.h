#pragma once
// Breeding windows: the dam, the sire catalogue, the mating, the naming and the pedigree view.

#include "shell/Windows.h"

namespace pekorina::ui {

// The windows, for registerWindows.
WindowFactory damWindow();             // frmmKETO
WindowFactory sireCatalogueWindow();   // frmTT
WindowFactory sirePedigreeWindow();    // frmfKETO
WindowFactory namingWindow();          // frmNAME
WindowFactory pedigreeWindow();        // frmKETO
WindowFactory breedingReportWindow();  // frmYOSO

}  // namespace pekorina::ui
