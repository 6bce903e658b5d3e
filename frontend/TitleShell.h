// The title screen: a full-screen picture with the installed version in the
// lower right corner; after 4.5 s the demonstration round starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/DialogScreen.h"

class AnimatedText;
class TextInfo;

class TitleShell : public CDialogScreen {
public:
    static constexpr int kBackground = 1003;
    static constexpr uint32_t kShowMs = 4500;
    static constexpr int kWaiting = 101;
    static constexpr const char* kVersionFile = "Bin\\VO2003.ini";
    static constexpr const char* kDefaultVersion = "Oct 28 2002";
    static constexpr unsigned kVersionSize = 32;

    explicit TitleShell(CGolfShell* owner);
    ~TitleShell() override;

    void Start() override;
    bool Update() override;

    // The version text of "Bin\VO2003.ini" under the install folder.
    static std::string ReadVersion();
    AnimatedText* GetVersionText() const { return versionText; }

private:
    uint32_t startTime = 0;
    std::unique_ptr<TextInfo> versionInfo;
    AnimatedText* versionText = nullptr;
};
