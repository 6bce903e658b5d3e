// Saved games and replays: names and the reserved best replays, the
// description lines, and save -> list -> describe -> delete -> resume in a
// temporary working folder, over a headless application shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "controls/TextControls.h"
#include "engine/Animator.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/ListBoxInfo.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "results/ResultsScreens.h"
#include "results/RecordBookShell.h"
#include "results/SaveGameShells.h"
#include "results/SavedGamesPages.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellManager.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TestSupport.h"

namespace {

using savedgames::FileKind;

// ---- names ------------------------------------------------------------------------

struct NameCase {
    const char* name;
    bool safe;
    bool best;
    // Compared only for safe names; the refused ones leave it empty because no path is asked for
    // them.
    const char* gamePath;
};

class SaveNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveNames, SafetyBestReplaysAndPath) {
    const NameCase& c = GetParam();
    EXPECT_EQ(c.safe, savedgames::IsSafeSaveName(c.name)) << c.name;
    EXPECT_EQ(c.best, savedgames::IsBestReplayName(c.name)) << c.name;
    if (c.safe) EXPECT_STREQ(c.gamePath, savedgames::SavePath(c.name, FileKind::Game)) << c.name;
}

// The extension is added unless the name already ends in it, ignoring case: "game.KVS" stays,
// "notes.txt" becomes "notes.txt.kvs". Thirty-two characters pass and 33 fail. Two dots are
// refused as a whole name but not inside one, as in "x..y". Best-replay names match ignoring case
// and with or without ".rpl", but "Best Shots" is an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveNames,
    ::testing::Values(NameCase{"Round One", true, false, "Save\\Round One.kvs"},
                      NameCase{"game.KVS", true, false, "Save\\game.KVS"},
                      NameCase{"notes.txt", true, false, "Save\\notes.txt.kvs"},
                      NameCase{"", false, false, ""}, NameCase{"a/b", false, false, ""},
                      NameCase{"a\\b", false, false, ""}, NameCase{"..", false, false, ""},
                      NameCase{"x..y", true, false, "Save\\x..y.kvs"}, NameCase{"C:game", false, false, ""},
                      NameCase{"tab\there", false, false, ""},
                      NameCase{"12345678901234567890123456789012", true, false,
                               "Save\\12345678901234567890123456789012.kvs"},
                      NameCase{"123456789012345678901234567890123", false, false, ""},
                      NameCase{"Best Shot", true, true, "Save\\Best Shot.kvs"},
                      NameCase{"best shot", true, true, "Save\\best shot.kvs"},
                      NameCase{"BEST PUTT.rpl", true, true, "Save\\BEST PUTT.rpl.kvs"},
                      NameCase{"Best Shots", true, false, "Save\\Best Shots.kvs"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// ---- the description ------------------------------------------------------------

TEST(SavedGameDescription, TypeOfPlayTexts) {
    // The values 0, 16 and 255 have no text of their own and fall back to 24103; 16 lies just past
    // the last type with its own text in this table.
    struct Case {
        int type;
        unsigned text;
    } cases[] = {{0, 24103}, {1, 30042}, {7, 30044}, {13, 30047}, {14, 30045}, {15, 30080}, {16, 24103}, {255, 24103}};
    for (const Case& c : cases) EXPECT_EQ(c.text, savedgames::TypeOfPlayTextId(c.type)) << c.type;
}

// Records boxes and answers them at once. A box given by id leaves its id and an empty text, one
// given by text leaves id 0 and the text, so both lists grow together and the same index means the
// same box.
class AnsweringBoxLog : public CMessageManager {
public:
    int Show(const char* text, const char*, unsigned long type) override { return Note(0, text, type); }
    int Show(const char* text, unsigned long, unsigned long type) override { return Note(0, text, type); }
    int Show(unsigned long text, const char*, unsigned long type) override { return Note(text, "", type); }
    int Show(unsigned long text, unsigned long, unsigned long type) override { return Note(text, "", type); }
    int ShowBlocked(const char* text, unsigned long, unsigned long type) override { return Note(0, text, type); }
    int ShowBlocked(unsigned long text, unsigned long, unsigned long type) override { return Note(text, "", type); }
    int ShowBlocked(const char* text, const char*, unsigned long type) override { return Note(0, text, type); }
    int Note(unsigned long id, const char* text, unsigned long type) {
        ids.push_back(static_cast<int>(id));
        texts.push_back(text ? text : "");
        // The low four bits of a box type hold the button set; icon and other flags lie above
        // them. A yes/no box with a question icon is 0x24, and 0x24 & 0xF gives 4, which is
        // MB_YESNO. Boxes of other kinds get IDOK.
        return (type & 0xF) == MB_YESNO ? yesNo : IDOK;
    }
    // Leaves yesNo alone, so an answer chosen before or after clearing stays in force until a test
    // changes it.
    void Clear() {
        ids.clear();
        texts.clear();
    }
    std::vector<int> ids;
    std::vector<std::string> texts;
    int yesNo = IDYES;
};

// Save paths are relative to the working directory, so every test runs inside a temporary folder
// that has its own Save folder. Golfers, course and type of play are set up because the
// description lines and the saved files are built from them.
class SavedGames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
        // The old directory must be noted before the change, since TearDown needs it to go back.
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        ASSERT_TRUE(testing_support::OpenHeadlessWindow(frame, app, 1));
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
        settings->FlushSelectedPlayers();
        settings->GameType(PLAYGOLF_STANDARD);
        settings->UserMode(USERMODE_NORMAL);
        settings->TypeOfPlay(TOP_SKINS);
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(9);
        settings->SaveFile("");
        // Exactly one course is expected in the installed data. Its id goes into the settings,
        // which gives the description its course name.
        CCourseManager* courses = kernel.CourseManager();
        ASSERT_EQ(1, courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()));
        settings->CourseGuid(courses->GetCourseInfo(0)->GetGuid());
        for (const char* name : {"Ann", "Bob"}) {
            auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
            ref->GetPlayer()->SetName(name);
            settings->GetSelectedPlayers()->Add(ref);
        }
    }
    // Clears the flags and the file name that saving and resuming leave in the settings. The
    // working directory is restored last but still ahead of the fixture's destruction, so the
    // temporary folder is no longer in use when its object goes away.
    void TearDown() override {
        testing_support::CloseHeadlessWindow(app);
        settings->FlushSelectedPlayers();
        settings->SetInSaveShot(false);
        settings->SetLoadedGame(false);
        settings->SetGameJustLoaded(false);
        settings->SaveFile("");
        EXPECT_EQ(0, chdir(oldDir));
    }

    // Creates a shell under the application shell and starts it. The pointer returned is for
    // looking and calling only: tests close the shell through app.RemoveChild and do not delete it
    // themselves.
    template <class T>
    T* Open() {
        auto* s = new T(&app);
        app.AddChildAndStart(s);
        return s;
    }
    // The index picks the page that is open first: 0 is the saved games, 1 the replays and 2 the
    // overall statistics.
    CRecordBookShell* OpenBook(int first) {
        auto* book = new CRecordBookShell(&app, first);
        app.AddChildAndStart(book);
        return book;
    }
    // A frame of a shell as the application shell runs it.
    static void Frame(CShell* s) {
        platform::AdvanceFrame();
        s->PopState();
        s->Update();
    }
    // Takes forward slashes and goes straight to the file system, while the engine's names use
    // "Save\\"; the file layer brings both to the same file.
    bool Exists(const std::string& rel) const {
        struct stat st;
        return stat(dir.File(rel).c_str(), &st) == 0;
    }
    // Opening the stream truncates, so calling this for a file that exists replaces its contents.
    // That is how a good saved game is damaged later on.
    void Touch(const std::string& rel, const std::string& bytes = "") {
        std::ofstream(dir.File(rel), std::ios::binary) << bytes;
    }
    // Saves the engine settings under the name as the save-game dialog does.
    void SaveGameNamed(const char* name) {
        auto* dialog = Open<SaveGameShell>();
        dialog->SetName(name);
        // A failed assertion leaves only this helper, not the test that called it, and the dialog
        // then stays open.
        ASSERT_TRUE(dialog->OnOK()) << name;
        app.RemoveChild(dialog);
    }
    static std::string Line(unsigned id, const char* value) {
        return FormatString(id, {value}).str();
    }
    // Draws what is pending before it saves the frame buffer as a PNG. The picture goes to the
    // temporary folder unless VO_KEEP_SCREENSHOTS names another one. Only the writing is checked,
    // not the image.
    void Shot(const std::string& name) {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        platform::FrameBuffer& fb = frame.GetDisplayObject().GetFrameBuffer();
        std::string path = dir.File(name);
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(fb.SavePng(path));
    }

    // The order of these members matters: destruction runs backwards, so the folder goes last, the
    // box log outlives the kernel that holds its address, and the frame outlives the shell built
    // on it.
    testing_support::TempDir dir;
    char oldDir[4096] = {};
    AnsweringBoxLog boxes;
    CGolfKernel kernel;
    CMainFrame frame;
    CAppShell app{&frame};
    CGameSettings* settings = nullptr;
};

TEST_F(SavedGames, DialogDescribesTheRunningGameWithoutAViewedGolfer) {
    // Any hole would do: the value is there to be overwritten when the dialog opens with no golfer
    // on view.
    settings->SetHoleNumber(7);
    auto* dialog = Open<SaveGameShell>();
    const char* course = settings->GetCourseInfo()->GetName();
    EXPECT_EQ(Line(29458, course), dialog->GetDescriptionLine(0).str());
    // No game on view: the hole range's text, and the stored hole forgotten.
    EXPECT_EQ(Line(29459, GetString(static_cast<UINT>(settings->GetHoleString()))), dialog->GetDescriptionLine(1).str());
    EXPECT_EQ(-1, settings->GetHoleNumber());
    // Text 30044 belongs to the skins game chosen in SetUp, and the "2" on the next line counts
    // Ann and Bob.
    EXPECT_EQ(Line(29460, GetString(30044)), dialog->GetDescriptionLine(2).str());
    EXPECT_EQ(Line(29461, "2"), dialog->GetDescriptionLine(3).str());
    Shot("save_game_dialog.png");
}

TEST_F(SavedGames, RecordBookFormShowsTheFilesOwnHole) {
    struct Case {
        int storedHole;
        std::string hole;
    } cases[] = {{4, "04"}, {12, "12"}, {-1, GetString(static_cast<UINT>(settings->GetHoleString())).str()}};
    for (const Case& c : cases) {
        settings->SetHoleNumber(c.storedHole);
        // Called directly, without a shell. With the stored source a hole is shown in two digits,
        // 4 as "04", and -1 falls back to the text of the hole range.
        std::vector<CString> lines =
            savedgames::DescriptionLines(SavedFilesTab::kLines, settings, savedgames::HoleSource::Stored);
        EXPECT_EQ(Line(26532, c.hole.c_str()), lines[1].str()) << c.storedHole;
        EXPECT_EQ(c.storedHole, settings->GetHoleNumber()) << "the record-book form writes nothing";
    }
}

TEST_F(SavedGames, SaveListDescribeDeleteAndResume) {
    // This hole does not reach "Round One": opening the dialog resets it to -1, so that file is
    // described by its hole range further down.
    settings->SetHoleNumber(3);
    {
        auto* dialog = Open<SaveGameShell>();
        dialog->SetName("  Round One ");
        ASSERT_TRUE(dialog->OnOK());
        EXPECT_STREQ("Round One", dialog->GetName()) << "the field shows the trimmed name";
        EXPECT_STREQ("Save\\Round One.kvs", settings->SaveFile(nullptr));
        app.RemoveChild(dialog);
    }
    EXPECT_TRUE(Exists("Save/Round One.kvs"));
    SaveGameNamed("Second");
    // A game saved while a golfer on hole 3 was on view.
    settings->SetHoleNumber(3);
    // Saved past the dialog on purpose, because the dialog would forget hole 3. "Third" is thus
    // the one game here that carries a hole of its own.
    ASSERT_TRUE(settings->SaveToFile("Save\\Third.kvs", true));
    SaveGameNamed("Fourth");
    Touch("Save/broken.kvs", "not a settings file");
    // A name the file layer would read as a path out of the folder.
    Touch("Save/..\\..\\outside.kvs");
    // A replay in the same folder, which the saved-games page must leave out.
    ASSERT_TRUE(settings->SaveToFile("Save\\clip.rpl", true));

    // Has to come before the book opens, since the page reads the folder while it starts and
    // reports the damaged file then.
    boxes.Clear();
    CErrorCommand::ResetDamagedFiles();
    CRecordBookShell* book = OpenBook(0);
    auto* page = dynamic_cast<SavedTab*>(book->GetPage(0));
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->IsActive());
    // Sorted here so that the test does not depend on the order in which the page lists the names.
    std::vector<CString> names = page->ListedNames();
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    ASSERT_EQ(4u, names.size());
    EXPECT_STREQ("Fourth", names[0]);
    EXPECT_STREQ("Round One", names[1]);
    EXPECT_STREQ("Second", names[2]);
    EXPECT_STREQ("Third", names[3]);
    EXPECT_TRUE(page->GetDeleteButton()->IsDisabled());
    // A damaged saved game is named once, set aside and left out of the list.
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("Save/broken.kvs\" is damaged")) << boxes.texts[0];
    EXPECT_NE(std::string::npos, boxes.texts[0].find(GetString(32182).str())) << boxes.texts[0];
    EXPECT_FALSE(Exists("Save/broken.kvs"));
    // Setting aside means renaming with ".bad" added; the bytes are kept as they were.
    EXPECT_EQ("not a settings file", testing_support::ReadFile(dir.File("Save/broken.kvs.bad")));

    // Selecting a line is not enough: the file is loaded when the page handles the posted select
    // code, hence the frame at the end. A name that is not listed leaves the selection as it was.
    auto choose = [&](const char* name) {
        std::vector<CString> listed = page->ListedNames();
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i] == name) page->GetListInfo()->SetSelection(static_cast<int>(i), true);
        page->PostState(SavedFilesTab::kCodeSelect);
        Frame(page);
    };

    // A saved game damaged after it was listed: named when chosen, set aside,
    // gone from the list, and nothing to resume.
    Touch("Save/Fourth.kvs", "VOGS cut short");
    boxes.Clear();
    choose("Fourth");
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("Save/Fourth.kvs\" is damaged")) << boxes.texts[0];
    EXPECT_TRUE(Exists("Save/Fourth.kvs.bad"));
    // Four names were listed and the damaged one is gone. The description falls back to its labels
    // with empty values, as with no game chosen.
    EXPECT_EQ(3u, page->ListedNames().size());
    EXPECT_EQ(Line(26534, ""), page->GetDescriptionLine(3).str());
    EXPECT_TRUE(page->GetResumeButton()->IsDisabled());
    EXPECT_FALSE(page->OnOK()) << "nothing loaded: nothing resumes";
    EXPECT_FALSE(settings->IsLoadedGame()) << "the flags wait for a loaded file";
    EXPECT_FALSE(settings->IsGameJustLoaded());

    // The saved games: their course, their own hole, their type and golfers.
    boxes.Clear();
    // Choosing loads the file into the engine settings, which is why the expected texts are read
    // from the settings after the choice.
    choose("Round One");
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Line(26532, GetString(static_cast<UINT>(settings->GetHoleString()))), page->GetDescriptionLine(1).str())
        << "saved with no golfer on view";
    choose("Third");
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Line(26531, settings->GetCourseInfo()->GetName()), page->GetDescriptionLine(0).str());
    EXPECT_EQ(Line(26532, "03"), page->GetDescriptionLine(1).str());
    EXPECT_EQ(Line(26533, GetString(30044)), page->GetDescriptionLine(2).str());
    EXPECT_EQ(Line(26534, "2"), page->GetDescriptionLine(3).str());
    Shot("record_book_saved_games.png");

    // Delete "Second", refused and then agreed.
    choose("Second");
    // The same selection is asked about twice. Refusing must leave the file and the selection
    // alone, or the second call would have nothing to delete.
    boxes.yesNo = IDNO;
    EXPECT_FALSE(page->DeleteSelected());
    EXPECT_TRUE(Exists("Save/Second.kvs"));
    boxes.yesNo = IDYES;
    EXPECT_TRUE(page->DeleteSelected());
    EXPECT_FALSE(Exists("Save/Second.kvs"));
    EXPECT_EQ(2u, page->ListedNames().size());
    // After the delete no line takes over the selection, so the description is emptied and Resume
    // goes dead until another game is chosen.
    EXPECT_EQ(-1, page->GetListInfo()->GetSelectedLine(0));
    EXPECT_TRUE(page->GetResumeButton()->IsDisabled());
    EXPECT_EQ(Line(26532, ""), page->GetDescriptionLine(1).str());

    // Resume: the flags, the engine's file and the record book's end.
    settings->SaveFile("");
    choose("Third");
    page->PostState(SavedFilesTab::kCodeResume);
    Frame(page);
    EXPECT_TRUE(settings->IsLoadedGame());
    EXPECT_TRUE(settings->IsGameJustLoaded());
    EXPECT_STREQ("Save\\Third.kvs", settings->SaveFile(nullptr));
    EXPECT_EQ(APPSHELL_LOAD_GAME_FILE, book->GetResult());
    EXPECT_EQ(-1, book->GetState());

    // Read into fresh settings, because the live ones already hold these values and would prove
    // nothing about the file.
    CGameSettings loaded;
    ASSERT_TRUE(loaded.LoadFromFile(settings->SaveFile(nullptr), true));
    EXPECT_EQ(TOP_SKINS, loaded.TypeOfPlay());
    EXPECT_EQ(3, loaded.GetHoleNumber());
    EXPECT_EQ((std::vector<std::string>{"Ann", "Bob"}), loaded.StoredSelection());
}

TEST_F(SavedGames, NamesWithDotsAreSavedListedAndResumedAndNamesThatLeaveTheFolderAreNot) {
    // Only a name that is "." or ".." as a whole is refused for its dots; "..." and "v2." are
    // ordinary names. Separators and the colon also give box 32150, while blanks trim to nothing
    // and give 29329.
    const struct {
        const char* typed;
        int box;  // 0: saved
    } typed[] = {
        {"Round 1..2", 0}, {"v2.", 0},        {"...", 0},       {"..", 32150}, {".", 32150},
        {"../up", 32150},  {"a\\b", 32150}, {"C:x", 32150},   {"  ", 29329},
    };
    auto* dialog = Open<SaveGameShell>();
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        dialog->SetName(c.typed);
        EXPECT_EQ(c.box == 0, dialog->OnOK());
        EXPECT_EQ(c.box == 0 ? std::vector<int>{} : std::vector<int>{c.box}, boxes.ids);
        // A successful save finishes the dialog, so the next name needs a new one. After a refusal
        // the same dialog is used again, which shows that it still works.
        if (c.box == 0) {
            app.RemoveChild(dialog);
            dialog = Open<SaveGameShell>();
        }
    }
    app.RemoveChild(dialog);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("Save")))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // The extension follows the name's own dots: "..." plus ".kvs" has four dots, and "v2." gives
    // "v2..kvs".
    EXPECT_EQ((std::vector<std::string>{"....kvs", "Round 1..2.kvs", "v2..kvs"}), files) << "only the saved names";
    // Files from elsewhere whose names would be "." and "..".
    Touch("Save/..kvs");
    Touch("Save/...kvs");

    CRecordBookShell* book = OpenBook(0);
    auto* page = dynamic_cast<SavedTab*>(book->GetPage(0));
    ASSERT_NE(nullptr, page);
    std::vector<std::string> listed;
    for (const CString& n : page->ListedNames()) listed.push_back(n.str());
    std::sort(listed.begin(), listed.end());
    // Cutting ".kvs" from the two added files would leave "." and "..", names the dialog itself
    // refuses, so the page must not list them.
    EXPECT_EQ((std::vector<std::string>{"...", "Round 1..2", "v2."}), listed);
    // The listed name resumes its game.
    std::vector<CString> names = page->ListedNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "Round 1..2") page->GetListInfo()->SetSelection(static_cast<int>(i), true);
    boxes.Clear();
    // The select code loads the game and must be handled before the resume code is posted, as
    // resuming needs a loaded file.
    page->PostState(SavedFilesTab::kCodeSelect);
    Frame(page);
    EXPECT_TRUE(boxes.ids.empty());
    EXPECT_EQ(Line(26534, "2"), page->GetDescriptionLine(3).str());
    page->PostState(SavedFilesTab::kCodeResume);
    Frame(page);
    EXPECT_STREQ("Save\\Round 1..2.kvs", settings->SaveFile(nullptr));
    EXPECT_EQ(APPSHELL_LOAD_GAME_FILE, book->GetResult());
}

TEST_F(SavedGames, FailedDeleteIsReportedAndTheListKept) {
    SaveGameNamed("Keep");
    CRecordBookShell* book = OpenBook(0);
    auto* page = dynamic_cast<SavedTab*>(book->GetPage(0));
    ASSERT_NE(nullptr, page);
    page->GetListInfo()->SetSelection(0, true);
    page->PostState(SavedFilesTab::kCodeSelect);
    Frame(page);
    // The file goes behind the page's back, so the delete fails.
    ASSERT_EQ(0, std::remove(dir.File("Save/Keep.kvs").c_str()));
    boxes.Clear();
    EXPECT_FALSE(page->DeleteSelected());
    // The log answers yes by default, so the question comes first and the failure box second.
    ASSERT_EQ(2u, boxes.texts.size()) << "the question and the failure";
    EXPECT_NE(std::string::npos, boxes.texts[1].find("Keep.kvs"));
    EXPECT_EQ(1u, page->ListedNames().size()) << "the list is not silently refilled";
}

TEST_F(SavedGames, SavingOverAFileAsksOnce) {
    SaveGameNamed("Same");
    // Differs from the skins game already stored, so the type read back from the file tells
    // whether it was overwritten.
    settings->TypeOfPlay(TOP_SHOOTOUT);
    auto* dialog = Open<SaveGameShell>();
    // "same.KVS" is the same file to the file layer.
    for (int answer : {IDNO, IDYES}) {
        boxes.Clear();
        boxes.yesNo = answer;
        dialog->SetName("same.KVS");
        // Both answers go to the same dialog. A no returns false, leaves the file as it was and
        // keeps the dialog's commands live, so the name can be tried again with yes.
        EXPECT_EQ(answer == IDYES, dialog->OnOK());
        ASSERT_EQ(1u, boxes.ids.size());
        EXPECT_EQ(29462, boxes.ids[0]);
        EXPECT_TRUE(dialog->CommandsLive() || answer == IDYES);
        CGameSettings stored;
        ASSERT_TRUE(stored.LoadFromFile("Save\\Same.kvs", true));
        EXPECT_EQ(answer == IDYES ? TOP_SHOOTOUT : TOP_SKINS, stored.TypeOfPlay());
    }
}

// Keys as the main window routes them to the open dialog: the name field
// takes the first letters typed, Enter saves, Escape cancels.
TEST_F(SavedGames, NameFieldHasTheKeysFromTheStartEnterSavesEscapeCancels) {
    // Sends a key through the main frame instead of to the dialog, so that the routing and the
    // field's initial focus are tested too.
    auto key = [&](UINT message, uint32_t code) {
        KeyInput in{message, 0, code};
        frame.RouteKeyInput(&in);
    };
    struct Row {
        bool replay;
        const char* typed;
        int last;
        const char* file;
        bool saved;
    };
    const Row rows[] = {
        {false, "Mine", VK_RETURN, "Save/Mine.kvs", true},
        {true, "Clip", VK_RETURN, "Save/Clip.rpl", true},
        {false, "Gone", VK_ESCAPE, "Save/Gone.kvs", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        boxes.Clear();
        CShell* dialog = r.replay ? static_cast<CShell*>(Open<SaveShotShell>()) : Open<SaveGameShell>();
        // A letter's key code is its upper-case character, while WM_CHAR carries the letter as
        // typed: for "i" the key events carry 0x49 and the character 0x69. The cast to unsigned
        // char is there because toupper is undefined for negative values.
        for (const char* c = r.typed; *c; ++c) {
            key(WM_KEYDOWN, static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c))));
            key(WM_CHAR, static_cast<uint32_t>(*c));
            key(WM_KEYUP, static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c))));
        }
        EXPECT_STREQ(r.typed, static_cast<SaveRestoreShell*>(dialog)->GetName());
        // Enter and Escape have the same number as key and as character. The character and the key
        // release arrive after the dialog has acted on the press, and must neither save again nor
        // open a box.
        key(WM_KEYDOWN, static_cast<uint32_t>(r.last));
        key(WM_CHAR, static_cast<uint32_t>(r.last));
        key(WM_KEYUP, static_cast<uint32_t>(r.last));
        EXPECT_EQ(r.saved, Exists(r.file));
        EXPECT_TRUE(boxes.ids.empty());
        // Closing is carried out by the application shell's updates, not inside the key handler.
        // Afterwards the pointer serves only as an address to search for and must not be followed.
        for (int i = 0; i < 3; ++i) app.Update();
        EXPECT_EQ(nullptr, app.GetChildren()->Find(dialog)) << "the dialog closed";
        EXPECT_EQ(nullptr, CShellManager().GetTopModal());
    }
}

TEST_F(SavedGames, ReplayDialogKeepsTheBestReplays) {
    // These two must exist for the test to show that the list hides them and that a refused save
    // leaves them in place.
    for (const char* f : {"Best Shot.rpl", "Best Putt.rpl"})
        ASSERT_TRUE(settings->SaveToFile((std::string("Save\\") + f).c_str(), true));
    {
        // A replay recorded on hole 6.
        settings->SetHoleNumber(6);
        ASSERT_TRUE(settings->SaveToFile("Save\\mine.rpl", true));
    }
    auto* dialog = Open<SaveShotShell>();
    EXPECT_TRUE(settings->IsInSaveShot());
    ListBoxInfo* list = dialog->GetFileList()->GetListInfo();
    ASSERT_EQ(1, list->LineCount()) << "the best replays are hidden";
    EXPECT_STREQ("mine", list->Line(0));
    // Choosing it copies its name and describes the replay with its own hole.
    list->SetSelection(0, true);
    // Called directly, so no posted code and no frame is needed here, unlike on the record-book
    // pages.
    dialog->OnSelectFile();
    EXPECT_STREQ("mine", dialog->GetName());
    EXPECT_EQ(Line(29459, "06"), dialog->GetDescriptionLine(1).str());

    // The reserved names are caught in any case and with or without the extension. They share box
    // 29329 with the blank name, while "../escape" gets 32150.
    struct Case {
        const char* name;
        int box;  // a reserved or empty name asks for a name; one that leaves the folder says why
    } refused[] = {{"Best Shot", 29329},     {"best shot", 29329}, {"BEST PUTT.RPL", 29329},
                   {"Best Putt.rpl", 29329}, {"../escape", 32150}, {"  ", 29329}};
    for (const Case& c : refused) {
        boxes.Clear();
        dialog->SetName(c.name);
        EXPECT_FALSE(dialog->OnOK()) << c.name;
        ASSERT_EQ(1u, boxes.ids.size()) << c.name;
        EXPECT_EQ(c.box, boxes.ids[0]) << c.name;
        EXPECT_TRUE(settings->IsInSaveShot()) << "the dialog stays open: " << c.name;
    }
    EXPECT_TRUE(Exists("Save/Best Shot.rpl")) << "left untouched";

    // Two values that saving a replay could disturb: the running game's file name and its season
    // type. Both must be unchanged in the live settings, while the replay file itself holds the
    // standard type.
    settings->SaveFile("Save\\running.kvs");
    settings->GameType(PLAYGOLF_SEASON);
    boxes.Clear();
    dialog->SetName("Great Chip");
    EXPECT_TRUE(dialog->OnOK());
    EXPECT_FALSE(settings->IsInSaveShot());
    EXPECT_STREQ("Save\\running.kvs", settings->SaveFile(nullptr)) << "a replay keeps the game's own file name";
    EXPECT_EQ(PLAYGOLF_SEASON, settings->GameType());
    CGameSettings replay;
    ASSERT_TRUE(replay.LoadFromFile("Save\\Great Chip.rpl", true));
    EXPECT_EQ(PLAYGOLF_STANDARD, replay.GameType()) << "a season game's replay is a standard game";
    EXPECT_EQ(USERMODE_NORMAL, replay.UserMode());
}

TEST_F(SavedGames, ReplaysPageListsTheBestReplaysFirst) {
    // Six files, of which the saved game is not a replay, so five are listed. The best replays are
    // created between the others, so their place at the top comes from the page and not from the
    // order of creation.
    for (const char* f : {"a.rpl", "Best Putt.rpl", "b.rpl", "Best Shot.rpl", "c.rpl", "game.kvs"})
        ASSERT_TRUE(settings->SaveToFile((std::string("Save\\") + f).c_str(), true));
    CRecordBookShell* book = OpenBook(1);
    auto* page = dynamic_cast<ReplaysTab*>(book->GetPage(1));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(1, book->GetCurrentIndex());
    EXPECT_TRUE(page->IsActive());
    EXPECT_FALSE(book->GetPage(0)->IsActive());
    std::vector<CString> names = page->ListedNames();
    ASSERT_EQ(5u, names.size());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(savedgames::IsBestReplayName(names[i])) << names[i];
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(savedgames::IsBestReplayName(names[i])) << names[i];
    EXPECT_EQ(1, page->GetLineList()->GetSeparatorLine());
    EXPECT_EQ(-1, page->GetListInfo()->GetSelectedLine(0));
    Shot("record_book_replays.png");
}

TEST_F(SavedGames, EmptyFolderAndTheTabs) {
    CRecordBookShell* book = OpenBook(0);
    auto* replays = dynamic_cast<ReplaysTab*>(book->GetPage(1));
    ASSERT_NE(nullptr, replays);
    EXPECT_TRUE(replays->ListedNames().empty());
    // With no replays there is nothing to separate, and -1 says so.
    EXPECT_EQ(-1, replays->GetLineList()->GetSeparatorLine());
    EXPECT_EQ(12152, book->GetTabPictureBitmap());
    // The picture ids follow the tab index from 12152 on, except that tabs 3 and 4 are swapped.
    // Tab 4 comes twice to show that choosing the open tab again changes nothing.
    struct Case {
        int tab;
        int picture;
    } cases[] = {{3, 12156}, {4, 12155}, {4, 12155}, {2, 12154}, {1, 12153}};
    for (const Case& c : cases) {
        book->PostState(CRecordBookShell::kFirstTabCode + c.tab);
        Frame(book);
        EXPECT_EQ(c.tab, book->GetCurrentIndex());
        EXPECT_EQ(c.picture, book->GetTabPictureBitmap());
        // Exactly one page may be active after each change, so all of them are looked at, not just
        // the new one.
        for (int i = 0; i < CRecordBookShell::kPages; ++i) EXPECT_EQ(i == c.tab, book->GetPage(i)->IsActive()) << i;
    }
    // The name is global and would otherwise carry over to the next book, so closing the book has
    // to empty it.
    g_strRecordBookPlayer = "Ann";
    app.RemoveChild(book);
    EXPECT_TRUE(g_strRecordBookPlayer.IsEmpty());
}

TEST_F(SavedGames, StatisticsFirstInTheFrontEndLeadsBackToTheGolfers) {
    app.ResetFrontEndFlags();
    g_strRecordBookPlayer = "Ann";
    CRecordBookShell* book = OpenBook(2);
    // The way back is set as soon as the book opens on page 2 in the front end, before any button
    // is used. The saved-games and replays tabs are disabled in this mode.
    EXPECT_EQ(APPSHELL_WHOS_PLAYING, book->GetResult());
    EXPECT_EQ(2, book->GetCurrentIndex());
    EXPECT_TRUE(book->GetTabButton(0)->IsDisabled());
    EXPECT_TRUE(book->GetTabButton(1)->IsDisabled());
    EXPECT_FALSE(book->GetTabButton(2)->IsDisabled());
    auto* overall = dynamic_cast<OverallTab*>(book->GetPage(2));
    ASSERT_NE(nullptr, overall);
    EXPECT_STREQ("Ann", overall->GetPlayerName());

    // Set by hand so that its clearing by OK can be seen; OK also closes the book, shown by the
    // state -1.
    settings->SetGameJustLoaded(true);
    book->PostState(DLGCMD_OK);
    Frame(book);
    EXPECT_FALSE(settings->IsGameJustLoaded());
    EXPECT_EQ(-1, book->GetState());
}

}  // namespace
