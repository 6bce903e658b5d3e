// The create-game form: the host names the network game and chooses its four
// multiplayer options before the game setup. OK stores the name and choices
// as defaults and sends the options to the transport; Back returns to the
// lobby, storing the defaults except in the case BackSaves refuses.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/FwdBkScreen.h"

class AnimatedText;
class CEditTextShell;
class ComboBoxShell;
class ShowAnimate;
class TextInfo;
class ComboBoxInfo;

enum CreateGameCode {
    CREATEGAME_NAME = 2925,
    CREATEGAME_ABILITY = 2927,
    CREATEGAME_CONTROL = 2928,
    CREATEGAME_TEES = 2929,
    CREATEGAME_OBSERVERS = 2930,
};

class CCreateGameShell : public CFwdBkScreenAnim {
public:
    static constexpr int kHelpTopic = 15;
    static constexpr size_t kNameBytes = 33;
    static constexpr size_t kNameChars = kNameBytes - 1;
    static constexpr int kOptions = 4;
    // Indexes of the four options: ability, control method, tees, observers.
    using Choices = std::array<int32_t, kOptions>;
    static constexpr Choices kDefaultChoices = {0, 0, 0, 1};
    static constexpr std::array<int, kOptions> kChoiceCounts = {6, 5, 6, 2};

    explicit CCreateGameShell(CGolfShell* owner);
    ~CCreateGameShell() override;

    void Start() override;
    bool OnOK() override;
    bool OnBack() override;
    bool OnKey(const KeyInput* input) override;
    int GetHelpId(const POINT* pt, int defaultTopic) override;

    void LoadDefaults();
    void SaveDefaults();
    void SendMultiplayerOptions();

    // Back stores the defaults except for control method 4 with an ability other than 1.
    static bool BackSaves(int controlMethod, int ability) { return !(controlMethod == 4 && ability != 1); }
    // Stored choices with each index checked against its list; a bad one keeps its default.
    static Choices CheckedChoices(const Choices& stored);

    Choices GetChoices() const;
    void SetChoice(int option, int index);
    std::string GetName() const;
    CEditTextShell* GetNameField() const { return nameField; }
    ComboBoxShell* GetList(int option) const { return option >= 0 && option < kOptions ? lists[option] : nullptr; }

private:
    TextInfo* Own(TextInfo* info);

    char gameName[kNameBytes] = {};
    ShowAnimate* panel = nullptr;
    AnimatedText* formTitle = nullptr;
    AnimatedText* labels[1 + kOptions] = {};
    CEditTextShell* nameField = nullptr;
    ComboBoxShell* lists[kOptions] = {};
    std::vector<std::unique_ptr<TextInfo>> records;
};
