// The congratulation shown over the trophy case when the golfer has just
// completed the last career level: a picture and a close button.
#pragma once

#include <memory>

#include "shell/DialogScreen.h"

class CareerWidgets;
class CPushButtonShell;

class PassedCareerShell : public CDialogScreen {
public:
    static constexpr int kClose = 31546;

    explicit PassedCareerShell(CGolfShell* owner);
    ~PassedCareerShell() override;

    void Start() override;
    bool Update() override;

    CPushButtonShell* GetCloseButton() const { return closeButton; }

private:
    std::unique_ptr<CareerWidgets> widgets;
    CPushButtonShell* closeButton = nullptr;
};
