// PLACEHOLDER: the player editor's interface as its tabs use it (the closing
// flag, the purse line, the computer-ability tab button and the owner the
// purchase popup gets), until the editor screen itself lands. Not opened by
// the application (it opens CPlayerSettingsPlaceholder); tests host the tabs
// in it.
#pragma once

#include "engine/AnimatedText.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/mfc_string.h"
#include "shell/FwdBkScreen.h"

class CPlayerSettingsShell : public CFwdBkScreenAnim {
public:
    explicit CPlayerSettingsShell(CGolfShell* app)
        : CFwdBkScreenAnim(app, 1175, 1180, 1185, 29377, RECT{0, 0, 800, 600}), ownerShell(app) {}
    ~CPlayerSettingsShell() override {
        if (purseLine) {
            DropAnimation(purseLine);
            delete purseLine;
        }
        delete purseInfo;
    }

    void Start() override { ShowStandard(kDefaultButton); }

    void SetComputerAbilityTabEnabled(bool on) { computerTabEnabled = on; }
    bool IsComputerAbilityTabEnabled() const { return computerTabEnabled; }
    // Rewrites the purse line.
    void UpdatePurseText(unsigned int purse) {
        shownPurse = purse;
        CString money;
        PrintAmericanMoney(money, purse);
        if (!purseInfo) {
            purseInfo = new TextInfo("", CRect(480, 170, 700, 188), 14, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                                     0xFFFFFF, TextInfo::kNoColor);
            purseInfo->SetFont(14, "Arial", false, false, -1);
            purseLine = new AnimatedText(purseInfo);
            purseLine->AutoDelete(false);
            purseLine->SetSortOrder(12);
            StartAnimation(purseLine);
        }
        purseLine->SetText(static_cast<const char*>(money));
    }
    unsigned GetShownPurse() const { return shownPurse; }
    bool IsClosing() const { return closing; }
    void SetClosing(bool on) { closing = on; }
    CGolfShell* GetOwnerShell() const { return ownerShell; }

private:
    bool closing = false;
    CGolfShell* ownerShell;
    bool computerTabEnabled = false;
    unsigned shownPurse = 0;
    TextInfo* purseInfo = nullptr;
    AnimatedText* purseLine = nullptr;
};
