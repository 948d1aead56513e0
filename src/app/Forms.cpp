// SPDX-License-Identifier: GPL-3.0-or-later
#include "Forms.h"

#include "FContactUs_.h"
#include "FMain_.h"
#include "UAbout.h"
#include "aids/FAsk_.h"
#include "classroom/FClass_.h"
#include "aids/FHelp_.h"
#include "aids/FKholase_.h"
#include "aids/FLeitner_AddEditFish_.h"
#include "aids/FLeitner_Main_.h"
#include "comprehension/FDarkChart_.h"
#include "comprehension/FDarkMain_.h"
#include "comprehension/FDarkTestQues_.h"
#include "comprehension/FDarkTest_.h"
#include "course/FKaheshMaksCheshmiMain_.h"
#include "course/FSPeedTestMainForm_.h"
#include "course/FSteps_.h"
#include "course/FTaghviatDidMain_.h"
#include "course/FTaghviatDid_.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"
#include "games/FBaziSoratCheshm_.h"
#include "games/FDiffTimes_.h"
#include "games/FJadvalMphasebatAdad_.h"
#include "games/FSodokoMain_.h"
#include "games/FTestQalat_.h"
#include "progress/FProgress_.h"
#include "library/FLibrary_.h"
#include "speed/FSpeedChart_.h"
#include "speed/FSpeedTest_.h"
#include "speed/FTamrinTondKhani_.h"

void CreateForms() {
    FMain = new TFMain();
    FDisplay = new TFDisplay();
    AboutForm = new TAboutForm();
    FSteps = new TFSteps();
    FWait = new TFWait();
    FSpeedTest = new TFSpeedTest();
    FSPeedTestMainForm = new TFSPeedTestMainForm();
    FSpeedChart = new TFSpeedChart();
    FDarkMain = new TFDarkMain();
    FDarkTest = new TFDarkTest();
    FTaghviatDidMain = new TFTaghviatDidMain();
    FTaghviatDid = new TFTaghviatDid();
    FDiffTimes = new TFDiffTimes();
    FJadvalMphasebatAdad = new TFJadvalMphasebatAdad();
    FBaziSoratCheshm = new TFBaziSoratCheshm();
    FDarkTestQues = new TFDarkTestQues();
    FDarkChart = new TFDarkChart();
    FTamrinTondKhani = new TFTamrinTondKhani();
    FKaheshMaksCheshmiMain = new TFKaheshMaksCheshmiMain();
    FSodokoMain = new TFSodokoMain();
    FLeitner_AddEditFish = new TFLeitner_AddEditFish();
    FLeitner_Main = new TFLeitner_Main();
    FAsk = new TFAsk();
    FContactUs = new TFContactUs();
    FHelp = new TFHelp();
    FKholase = new TFKholase();
    FTestQalat = new TFTestQalat();
    // Beyond the described windows: the teacher's, shown only in a class.
    FClass = new TFClass();
    FProgress = new TFProgress();
    FLibrary = new TFLibrary();
}
