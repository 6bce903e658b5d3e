// The player editor over copies of the demo golfers: tab switching, the
// preview's model and clothing steps, the human / computer switch with its
// ability files, and what the accept writes for the golfer's name and looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls/CycleText.h"
#include "controls/TextControls.h"
#include "engine/Animate.h"
#include "engine/AnimFrame.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolferBody.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/registry.h"
#include "players/AppearanceTab.h"
#include "players/ControlSwitch.h"
#include "players/PlayerEditSlot.h"
#include "players/PlayerSettingsShell.h"
#include "tests/players/GolferScreenFixture.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"


namespace {

// Drives the player editor without a user: tests send it numeric codes through GotoState, then
// compare the golfer in edit slot 0, the message boxes gathered in boxes, and the files under
// root. The fixture object holds no edit state of its own. The edit lives in PlayerEditSlot, which
// outlasts a single handle, so a test that opens the editor more than once has to clear the slots
// in between.
class EditorTest : public GolferInstallFixture {
protected:
    EditorTest() : GolferInstallFixture(IDOK) {}

    void SetUp() override {
        // A fatal assertion inside OpenInstall returns only from that helper; the macro makes
        // SetUp stop too, so no test runs on a half-made install. The golfer lists are flushed and
        // loaded only after it, so that they come from this install's files.
        ASSERT_NO_FATAL_FAILURE(OpenInstall({"Data/Career"}, {"Data/Ability"}));
        settings->FlushSelectedPlayers();
        settings->LoadAvailablePlayers();
        AnswerBoxes();
    }

    // Compares names exactly, case included, so "ALEX" does not find "Alex". The result points
    // into the settings' own list and is null when no name matches.
    PlayerReference* Find(const char* name) {
        PlayerReference::Array* a = settings->GetAvailablePlayers();
        for (int i = 0; i < a->GetSize(); ++i)
            if (std::string(a->GetAt(i)->GetPlayer()->GetName()) == name) return a->GetAt(i);
        return nullptr;
    }
    // Opens slot 0 on the golfer (null: a new golfer) and the editor on it.
    CPlayerSettingsShell* Edit(const char* name) {
        // The shell is given only the app, so the golfer has to be in the slot before the shell is
        // built. The handle is a local, yet what it opened stays open after it is gone: Golfer()
        // reads the same slot through a new handle.
        PlayerEditSlot slot;
        // A name that Find does not know also arrives here as null and opens a new golfer instead
        // of failing, so callers must pass names the install holds.
        slot.Open(name ? Find(name) : nullptr, 0, false);
        slot.SetReturnState(106);
        auto* s = new CPlayerSettingsShell(&app);
        app.AddChildAndStart(s);
        s->Update();
        return s;
    }
    // Asks the slot again on each call. Tests use this after a model step or a switch between
    // human and computer instead of keeping an older pointer.
    CPlayer* Golfer() { return PlayerEditSlot().SetSlot(0).GetPlayer()->GetPlayer(); }
    // Replaces the file with exactly size bytes; binary mode keeps the lengths that the ability
    // file tests depend on. The parent folder must exist already, because the stream does not
    // create it and nothing here reports a failed open.
    void Write(const std::string& rel, const void* data, size_t size) {
        std::ofstream f(root + "/" + rel, std::ios::binary | std::ios::trunc);
        f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Reads the file into a fresh reference, apart from the settings' list, so a check on the
    // result shows what reached the disk and not what is still in memory. Gives null when the load
    // fails; otherwise the caller owns the result.
    static std::unique_ptr<PlayerReference> Load(const std::string& path) {
        auto ref = std::make_unique<PlayerReference>();
        return ref->LoadFile(path.c_str()) ? std::move(ref) : nullptr;
    }
    static unsigned short Frame(ShowAnimate* a) { return a->GetFrame()->CFrame(); }

};

// One shell goes through all the rows, so each row starts from the tab the row before left. The
// first row's code comes again at the end, which shows that its pictures return after the other
// tabs. The codes do not follow the tab order: 29321 is tab 1, 29322 is tab 0 and 29323 is tab 2.
TEST_F(EditorTest, TabCodesSwitchPagePicturesAndPreview) {
    CPlayerSettingsShell* s = Edit("Alex");
    ASSERT_NE(s->GetPreviewBody(), nullptr);
    struct Case {
        int code, index, third, fourth;
        bool preview;
    };
    const Case cases[] = {
        {29322, 0, 1629, 1633, false},
        {29323, 2, 1630, 1634, false},
        {29321, 1, 1628, 1632, true},
        {29322, 0, 1629, 1633, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        s->GotoState(c.code);
        EXPECT_EQ(s->GetCurrentTab(), c.index);
        EXPECT_EQ(Frame(s->GetPicture(2)), c.third);
        EXPECT_EQ(Frame(s->GetPicture(3)), c.fourth);
        EXPECT_EQ(s->GetAppearancePage()->IsActive(), c.index == 1);
        EXPECT_EQ(s->GetComputerPage()->IsActive(), c.index == 2);
        // The preview body exists on every tab; what changes is whether it is attached to an
        // animator. Only the row for tab 1 expects one.
        EXPECT_EQ(s->GetPreviewBody()->GetAnimator() != nullptr, c.preview);
    }
    // No career golfer: no attributes page; the computer tab is off for a human.
    EXPECT_EQ(s->GetAttributesPage(), nullptr);
    // The loop reached tab 2 by its code all the same: the disabled state blocks the button, not
    // GotoState.
    EXPECT_TRUE(s->GetTabButton(2)->IsDisabled());
}

// The panel's two parts adjoin and hold the page's two parts on every tab;
// the heading lies on the panel clear of the page, the tab buttons on the
// page, and the status line ends left of OK (x 609).
TEST_F(EditorTest, PanelPicturesFrameTheScreen) {
    CPlayerSettingsShell* s = Edit("Alex");
    for (int code : {29321, 29322, 29323}) {
        SCOPED_TRACE(code);
        s->GotoState(code);
        // Pictures 0 and 1 are the panel's halves, 2 and 3 the page's parts. The rectangles are
        // read again for each tab because the page parts change their frames with it.
        CRect r[4];
        for (int i = 0; i < 4; ++i) r[i] = s->GetPicture(i)->GetFrame()->GetRect();
        EXPECT_EQ(r[0].right, r[1].left) << "the panel's parts adjoin";
        EXPECT_EQ(r[0].top, r[1].top);
        EXPECT_EQ(r[0].bottom, r[1].bottom);
        CRect panel;
        panel.UnionRect(&r[0], &r[1]);
        for (int i : {2, 3}) {
            CRect on;
            // An intersection equals the rectangle itself only when that rectangle lies wholly
            // inside the other, so this tests containment and not mere overlap.
            on.IntersectRect(&r[i], &panel);
            EXPECT_EQ(on, r[i]) << "page part " << i << " on the panel";
        }
        // Fixed screen coordinates, as left, top, right, bottom. The heading has to fit in the
        // left half of the panel alone, not just in the two halves together.
        const CRect heading(137, 157, 482, 183);
        CRect inside, cut;
        inside.IntersectRect(&heading, &r[0]);
        EXPECT_EQ(inside, heading) << "the heading on the panel";
        // IntersectRect gives false when the two rectangles share no area, so here the false
        // result is the one wanted.
        EXPECT_FALSE(cut.IntersectRect(&heading, &r[2])) << "no page edge through the heading";
        const CRect tabs(138, 192, 446, 213);
        inside.IntersectRect(&tabs, &r[2]);
        EXPECT_EQ(inside, tabs) << "the tab buttons on the page";
    }
    ASSERT_NE(s->GetStatusText(), nullptr);
    EXPECT_LE(s->GetStatusText()->GetTextInfo()->GetRect().right, 609);
}

// The steps build on each other: back from index 0 to the last model, forward to 0 again, then on
// from 0 to the female model. An added step in the middle would shift where the later ones land.
TEST_F(EditorTest, ModelStepsWrapClearTheBodyTableAndNameTheRole) {
    CPlayerSettingsShell* s = Edit(nullptr);
    const auto& models = s->GetModels();
    ASSERT_GE(models.size(), 3u);
    EXPECT_STREQ(models[0]->name, "GenericMale");
    EXPECT_EQ(s->GetCurrentModelIndex(), 0);
    CAppearanceEditorTab* page = s->GetAppearancePage();
    EXPECT_EQ(std::string(page->GetRoleText()), "Custom Male Golfer");
    EXPECT_TRUE(page->IsRowEnabled(CAppearanceEditorTab::kFaceHair));

    tagGolferBody* body = Golfer()->GetBodyTable();
    // Puts non-zero values in the table first. Without them the zero checks after the step would
    // pass even if the step cleared nothing.
    body->parts[0] = 3;
    body->glove = 2;
    page->GotoState(107);  // back from the head: the last model
    EXPECT_EQ(s->GetCurrentModelIndex(), static_cast<int>(models.size()) - 1);
    // The table is fetched again after the step, so the checks do not rest on a pointer taken
    // before the model changed.
    body = Golfer()->GetBodyTable();
    EXPECT_EQ(body->parts[0], 0);
    EXPECT_EQ(body->glove, 0);
    // Which model comes last depends on the installed list, so the checks on a stock model's rows
    // run only when the last one is stock. Such a model keeps the model, shirt and shoes rows and
    // loses the six rows for custom looks.
    const bool lastIsStock = s->IsStockModel();
    if (lastIsStock) {
        EXPECT_EQ(std::string(page->GetRoleText()), "Pro Golfer");
        for (int row : {CAppearanceEditorTab::kHairColor, CAppearanceEditorTab::kBody, CAppearanceEditorTab::kFace,
                        CAppearanceEditorTab::kHat, CAppearanceEditorTab::kGlove, CAppearanceEditorTab::kFaceHair})
            EXPECT_FALSE(page->IsRowEnabled(row)) << row;
        for (int row : {CAppearanceEditorTab::kModel, CAppearanceEditorTab::kShirt, CAppearanceEditorTab::kShoes})
            EXPECT_TRUE(page->IsRowEnabled(row)) << row;
    }
    page->GotoState(108);  // forward past the last: the head again
    EXPECT_EQ(s->GetCurrentModelIndex(), 0);

    // The female custom model: face hair and body off, other custom rows on.
    int female = -1;
    for (size_t i = 0; i < models.size(); ++i)
        if (strcasecmp(models[i]->name, "GenericFemale") == 0) female = static_cast<int>(i);
    ASSERT_GE(female, 0);
    // The page stands at index 0 here, so stepping forward exactly female times lands on that
    // entry; at index 1, for example, one step is enough.
    for (int i = 0; i < female; ++i) page->GotoState(108);
    EXPECT_EQ(std::string(page->GetRoleText()), "Custom Female Golfer");
    EXPECT_TRUE(Golfer()->GetBodyTable()->flags & GOLFERBODY_FEMALE);
    EXPECT_FALSE(page->IsRowEnabled(CAppearanceEditorTab::kFaceHair));
    EXPECT_FALSE(page->IsRowEnabled(CAppearanceEditorTab::kBody));
    EXPECT_TRUE(page->IsRowEnabled(CAppearanceEditorTab::kFace));
}

// The preview draws the record's looks: each face (its skin), hair colour
// and the female build change the figure on the screen; the record's own
// parts reach the model without a rebuild. Stepping back brings the same
// picture again.
// The golfer's own model opens: a name given as a path names its last part,
// and a name the list does not hold opens the custom model of the build.
TEST_F(EditorTest, AGolferOpensOnItsOwnModel) {
    // The rows cover a plain match, a match in another case, a path whose last part is a stock
    // model, and a path to a custom one. "Golfer" is in no list entry, so the female flag decides
    // and GenericFemale opens.
    struct Case {
        const char* modelName;
        bool female;
        const char* opens;
        bool custom;
    } cases[] = {{"GenericMale", false, "GenericMale", true},  {"genericfemale", true, "GenericFemale", true},
                 {"Golfer\\Brask", false, "Brask", false},    {"Golfer", true, "GenericFemale", true},
                 {"Golfer\\GenericFemale", true, "GenericFemale", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelName);
        PlayerReference* morgan = Find("Morgan");
        ASSERT_NE(morgan, nullptr);
        // Changes the golfer in the settings' list, in memory only. Edit finds that same entry by
        // name, so the editor opens with these values although no file was written.
        morgan->GetPlayer()->SetModelName(c.modelName);
        tagGolferBody* table = morgan->GetPlayer()->GetBodyTable();
        // Clears both build bits before setting one, so the table never carries male and female
        // together; the other flags, such as the left-handed one, stay as they were.
        table->flags = (table->flags & ~(GOLFERBODY_MALE | GOLFERBODY_FEMALE)) |
                       (c.female ? GOLFERBODY_FEMALE : GOLFERBODY_MALE);
        CPlayerSettingsShell* s = Edit("Morgan");
        EXPECT_EQ(std::string(s->GetCurrentModelName()), c.opens);
        EXPECT_EQ(s->IsStockModel(), !c.custom);
        EXPECT_EQ(s->GetAppearancePage()->IsRowEnabled(CAppearanceEditorTab::kHairColor), c.custom);
        // Removes the editor and then resets the slots, so that the next row can open slot 0
        // afresh.
        app.RemoveAllChildren();
        PlayerEditSlot::ResetAll();
    }
}

TEST_F(EditorTest, PreviewShowsTheSkinHairAndBuildChosen) {
    CPlayerSettingsShell* s = Edit(nullptr);
    s->GotoState(29321);  // the appearance tab: the preview stands
    CAppearanceEditorTab* page = s->GetAppearancePage();
    Animator* animator = CAnimationCommand().GetAnimator();
    // The intro motion ends first: the pictures differ only by the looks.
    if (BodyC* b = s->GetPreviewBody()) b->SetUpdatable(nullptr);
    // Draws the current state and returns a copy of the pixels. The copy matters: the next draw
    // changes the picture, while an earlier result must stay as it was for comparison.
    auto picture = [&] {
        animator->UpdateAnimations();
        return std::vector<uint32_t>(Picture().Pixels(), Picture().Pixels() + Picture().Width() * Picture().Height());
    };
    // Counts the pixels that differ, up to the shorter of the two pictures; a difference in size
    // alone would not be counted.
    auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    };
    struct Case {
        const char* what;
        int forward, back;  // the row's arrow codes
        int part;           // the record's part the step changes
    };
    // Hair colour steps forward with 114 and back with 113 and changes parts[3]; the face uses 124
    // and 123 and changes parts[0].
    const Case cases[] = {{"hair colour", 114, 113, 3}, {"face", 124, 123, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> before = picture();
        // The base for the checks that follow: two draws with nothing changed must match exactly,
        // or a later difference could come from motion and not from the chosen looks.
        EXPECT_EQ(differing(before, picture()), 0) << "a standing figure draws the same";
        // Past the first choice (the figure's standard) to a colour of its own.
        page->GotoState(c.forward);
        page->GotoState(c.forward);
        BodyC* body = s->GetPreviewBody();
        ASSERT_NE(body, nullptr);
        // The table held by the preview's mesh must carry the same part as the golfer's record,
        // which ties the picture on screen to what an accept would save.
        EXPECT_EQ(body->GetMesh()->GetTable().parts[c.part], Golfer()->GetBodyTable()->parts[c.part]);
        const std::vector<uint32_t> after = picture();
        // Asks for more than 40 changed pixels, so a stray difference of a few pixels does not
        // pass as a visible choice.
        EXPECT_GT(differing(before, after), 40) << "the preview shows the choice";
        page->GotoState(c.back);
        page->GotoState(c.back);
        EXPECT_EQ(differing(before, picture()), 0) << "the first choice again";
    }
    const std::vector<uint32_t> male = picture();
    const auto& models = s->GetModels();
    int female = -1;
    for (size_t i = 0; i < models.size(); ++i)
        if (strcasecmp(models[i]->name, "GenericFemale") == 0) female = static_cast<int>(i);
    ASSERT_GE(female, 0);
    // The list wraps, so fewer steps than there are models reach any entry. The assertion ends the
    // loop when the wanted model never comes, which would otherwise run for ever.
    for (size_t step = 0; s->GetCurrentModelIndex() != female; ++step) {
        ASSERT_LT(step, models.size()) << "the next-model button never comes to the female model";
        page->GotoState(108);
    }
    // The body is asked for again after the model steps and its motion stopped again, as at the
    // start, so that the comparison with the male picture shows the build and not a pose.
    BodyC* body = s->GetPreviewBody();
    ASSERT_NE(body, nullptr);
    body->SetUpdatable(nullptr);
    EXPECT_FALSE(body->GetMesh()->IsMale());
    EXPECT_GT(differing(male, picture()), 200) << "the female build";
    // The picture is written only when the environment variable names a folder; an ordinary run
    // leaves no file.
    if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS"))
        EXPECT_TRUE(Picture().SavePng(std::string(keep) + "/editor_preview_female.png"));
}

TEST_F(EditorTest, ClothingStepsWrapAndHatStyleLocksTheCap) {
    CPlayerSettingsShell* s = Edit(nullptr);
    CAppearanceEditorTab* page = s->GetAppearancePage();
    // The member pointer lets one loop read a different value per row. The rows share one shell
    // and run in order: the first takes the shirt from 0 back to 47, and the second needs that 47
    // in order to wrap to 0.
    struct Case {
        int code, steps;
        int (CPlayerSettingsShell::*get)() const;
        int expected;
    };
    const Case cases[] = {
        {105, 1, &CPlayerSettingsShell::GetShirt, 47},  // shirt 0 back: 47
        {106, 1, &CPlayerSettingsShell::GetShirt, 0},   // 47 on: 0
        {109, 1, &CPlayerSettingsShell::GetPants, 16},
        {103, 1, &CPlayerSettingsShell::GetCap, 13},
        {112, 15, &CPlayerSettingsShell::GetShoes, 1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.steps; ++i) page->GotoState(c.code);
        EXPECT_EQ((s->*c.get)(), c.expected) << c.code;
    }
    EXPECT_TRUE(page->IsRowEnabled(CAppearanceEditorTab::kCap));
    page->GotoState(141);
    // A hat style and a cap exclude each other: a non-zero hat part turns the cap row off, and
    // stepping the part back to 0 turns it on again.
    EXPECT_NE(Golfer()->GetBodyTable()->parts[GOLFERBODY_HAT_PART], 0);
    EXPECT_FALSE(page->IsRowEnabled(CAppearanceEditorTab::kCap));
    page->GotoState(142);
    EXPECT_EQ(Golfer()->GetBodyTable()->parts[GOLFERBODY_HAT_PART], 0);
    EXPECT_TRUE(page->IsRowEnabled(CAppearanceEditorTab::kCap));
}

TEST_F(EditorTest, AcceptWritesLooksHandednessAndModelToTheGolfersFile) {
    int shirt0 = 0, pants0 = 0;
    {
        // Takes the starting values from the file before the editor opens. The inner block drops
        // this reference, so only the two numbers are carried on to the comparison at the end.
        auto before = Load(root + "/Players/Alex.plr");
        ASSERT_TRUE(before);
        shirt0 = before->GetPlayer()->GetBodyTable()->shirt;
        pants0 = before->GetPlayer()->GetBodyTable()->pants;
    }
    CPlayerSettingsShell* s = Edit("Alex");
    CAppearanceEditorTab* page = s->GetAppearancePage();
    page->GotoState(108);  // next model
    const std::string model = s->GetModels()[s->GetCurrentModelIndex()]->name;
    // Three steps forward are later expected as shirt0 + 3 with no wrap. That holds while the
    // golfer's shirt in the install is 44 or lower, since the step after 47 goes to 0.
    for (int i = 0; i < 3; ++i) page->GotoState(106);
    page->GotoState(109);
    page->GetHandedness()->SetIndex(1);
    // SetIndex changes only the control; sending the row's code makes the page act on it, and the
    // skeleton of the preview shows the result before anything is saved.
    page->GotoState(CAppearanceEditorTab::kHandedness);
    EXPECT_TRUE(s->GetPreviewBody()->GetSkeleton()->IsLefty());
    EXPECT_FLOAT_EQ(s->GetPreviewBody()->GetSkeleton()->GetOffset().x, 14.4f);
    s->GotoState(29005);
    s->Update();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(PlayerEditSlot::IsSlotOpen(0));
    auto ref = Load(root + "/Players/Alex.plr");
    ASSERT_TRUE(ref);
    CPlayer* p = ref->GetPlayer();
    tagGolferBody* body = p->GetBodyTable();
    EXPECT_EQ(body->shirt, shirt0 + 3) << "three shirts on";
    // Adding 16 modulo 17 is one step back without a negative value: 0 becomes 16, and 5 becomes
    // 21 % 17 = 4.
    EXPECT_EQ(body->pants, (pants0 + 16) % 17) << "one pair of the 17 back";
    EXPECT_TRUE(body->flags & GOLFERBODY_LEFTY);
    EXPECT_TRUE(p->IsLefty());
    EXPECT_EQ(std::string(p->GetModelName()), model);
}

TEST_F(EditorTest, NameIsTrimmedAndMustBeNewAndUsable) {
    struct Case {
        const char* typed;
        UINT box;            // 0: accepted
        const char* stored;  // file name that then exists
    };
    // Spaces are cut before the name is judged, so the blank entry counts as empty and gets box
    // 29329. A name of another golfer gets 29327, and "." or ".." gets 32150, while dots between
    // other characters pass.
    const Case cases[] = {
        {"   ", 29329, nullptr},
        {"Morgan", 29327, nullptr},
        {"  Robin Ash  ", 0, "Robin Ash"},
        {"ALEX", 0, "ALEX"},  // own name in another case
        {"R..J", 0, "R..J"},  // dots inside a name are ordinary
        {"..", 32150, nullptr},
        {".", 32150, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each row, so that the count of one below belongs to this row's accept alone.
        boxes.clear();
        CPlayerSettingsShell* s = Edit("Alex");
        s->GetAppearancePage()->SetNameText(c.typed);
        s->GotoState(29005);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], std::string(GetString(c.box)));
            // A refusal must leave the edit open for another try. The test then cancels with
            // 29001, so the refused name goes nowhere.
            EXPECT_TRUE(PlayerEditSlot::IsSlotOpen(0));
            s->GotoState(29001);
        } else {
            EXPECT_TRUE(boxes.empty());
            // Files are found without regard to case, as on the original system.
            auto saved = Load(root + "/Players/" + c.stored + ".plr");
            // The file is loaded before Update runs, so the accept has to write it during
            // GotoState itself.
            ASSERT_TRUE(saved);
            EXPECT_EQ(std::string(saved->GetPlayer()->GetName()), c.stored);
            // The list must show the new name as well as the file. Find compares case, so for
            // "ALEX" this also proves that the old spelling was replaced.
            EXPECT_EQ(std::string(Find(c.stored) ? Find(c.stored)->GetPlayer()->GetName() : ""), c.stored);
            // Back to the demo name for the next case.
            PlayerEditSlot slot;
            // Renames through the slot alone, without the editor; each row begins with
            // Edit("Alex") and needs that name to exist again.
            slot.Open(Find(c.stored), 0, false);
            slot.GetPlayer()->GetPlayer()->SetName("Alex");
            slot.Commit();
        }
        s->Update();
        app.RemoveAllChildren();
        PlayerEditSlot::ResetAll();
    }
}

// Each row puts one ability file, or none, beside Alex and ticks the computer box. Only a file of
// exactly 79 bytes with valid numbers is taken; in the other rows the values come from the
// golfer's ability level.
TEST_F(EditorTest, SwitchToComputerLoadsTheAbilityFileOrTheLevelDefaults) {
    AIAbilityVal values;
    values.drivingDistance = 250.0f * 36.0f;
    values.drivingAccuracy = 0.61f;
    values.averageScore = 77.25f;
    values.tail = 0x5A;
    std::vector<uint8_t> bytes(sizeof values);
    std::memcpy(bytes.data(), &values, sizeof values);
    std::vector<uint8_t> nan = bytes;
    const float bad = std::numeric_limits<float>::quiet_NaN();
    // Overwrites four bytes inside the block and leaves the length at 79, so this file can be
    // refused only for its content. memcpy is used because offset 46 is not aligned for a float.
    std::memcpy(nan.data() + 46, &bad, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;  // empty: no file
        bool loaded;
    };
    const Case cases[] = {
        {"79 bytes", bytes, true},
        {"no file", {}, false},
        {"78 bytes", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), false},
        {"80 bytes", [&] { auto b = bytes; b.push_back(0); return b; }(), false},
        {"not a number", nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the row before, or the one that came with the install; the "no file"
        // row depends on it. Removing a file that is not there is no error.
        std::filesystem::remove(root + "/Data/Ability/Alex.aia");
        if (!c.file.empty()) Write("Data/Ability/Alex.aia", c.file.data(), c.file.size());
        CPlayerSettingsShell* s = Edit("Alex");
        EXPECT_TRUE(s->GetTabButton(2)->IsDisabled());
        s->GetAppearancePage()->GotoState(CAppearanceEditorTab::kComputerBox);
        CPlayer* golfer = Golfer();
        EXPECT_TRUE(golfer->IsAIGolfer());
        EXPECT_EQ(std::string(golfer->GetName()), "Alex");
        EXPECT_FALSE(s->GetTabButton(2)->IsDisabled());
        // Builds the expected values with the same class the editor uses, from the block or from
        // the level. HasChanged giving false below then means that the editor's values equal them.
        AIAbilityCreator expected;
        if (c.loaded) {
            expected.SetAbility(values);
        } else {
            expected.SetAbility(golfer->GetAbilityLevel(true));
        }
        EXPECT_FALSE(s->GetAbilityCreator()->HasChanged(expected.GetAbility()));
        // The switch also has to bring the handicap into line with the calculated one, whichever
        // source the ability came from.
        EXPECT_EQ(golfer->GetHandicap(), golfer->GetCalHandicap());
        // A damaged file is set aside before a save writes over it.
        const bool damaged = !c.file.empty() && !c.loaded;
        EXPECT_EQ(std::filesystem::exists(root + "/Data/Ability/Alex.aia.bad"), damaged);
        EXPECT_EQ(std::filesystem::exists(root + "/Data/Ability/Alex.aia"), !c.file.empty() && !damaged);
        std::filesystem::remove(root + "/Data/Ability/Alex.aia.bad");
        s->GotoState(29001);
        s->Update();
        app.RemoveAllChildren();
        PlayerEditSlot::ResetAll();
        // Loads the golfers from their files again after the cancel, so the next row starts with
        // Alex as a human, which its check of the disabled tab button needs.
        settings->FlushAvailablePlayers();
        settings->LoadAvailablePlayers();
    }
}

TEST_F(EditorTest, SwitchToHumanTakesOnlyAWholeHumanAbilityFile) {
    HumanAbilityBlock block;
    // A non-zero pattern, so that a block the editor never filled is unlikely to match by chance.
    // The cast to void* tells the compiler that writing raw bytes over the type is intended.
    std::memset(static_cast<void*>(&block), 0x3C, sizeof block);
    // Lays out the block and then a four-byte level, and cuts the given number of bytes off the
    // end. With no cut the file has 322 + 4 = 326 bytes; a cut of 4 removes just the level and
    // leaves the block whole.
    auto file = [&](int32_t level, size_t cut) {
        std::vector<uint8_t> b(sizeof block + 4);
        std::memcpy(b.data(), &block, sizeof block);
        std::memcpy(b.data() + sizeof block, &level, 4);
        b.resize(b.size() - cut);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loaded;
    };
    const Case cases[] = {
        {"326 bytes", file(3, 0), true},
        {"322 bytes", file(3, 4), false},
        {"level 5", file(5, 0), false},
        {"level -1", file(-1, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Data/Ability/Hartley.hal", c.bytes.data(), c.bytes.size());
        CPlayerSettingsShell* s = Edit("Hartley");
        ASSERT_TRUE(Golfer()->IsAIGolfer());
        // Read before the switch, because a refused file must leave the golfer at this level.
        const int levelBefore = Golfer()->GetAbilityLevel(true);
        s->GetAppearancePage()->GotoState(CAppearanceEditorTab::kHumanBox);
        auto* human = dynamic_cast<HumanPlayer*>(Golfer());
        ASSERT_NE(human, nullptr);
        EXPECT_EQ(std::string(human->GetName()), "Hartley");
        EXPECT_TRUE(s->GetTabButton(2)->IsDisabled());
        // Checks both directions at once: a good file must arrive byte for byte, and a refused one
        // must not, not even when its block was whole and only the level was wrong.
        EXPECT_EQ(std::memcmp(human->GetAbilityBlock(), &block, sizeof block) == 0, c.loaded);
        EXPECT_EQ(human->GetAbilityLevel(true), c.loaded ? 3 : levelBefore);
        EXPECT_EQ(std::filesystem::exists(root + "/Data/Ability/Hartley.hal.bad"), !c.loaded);
        std::filesystem::remove(root + "/Data/Ability/Hartley.hal.bad");
        s->GotoState(29001);
        s->Update();
        app.RemoveAllChildren();
        PlayerEditSlot::ResetAll();
        settings->FlushAvailablePlayers();
        settings->LoadAvailablePlayers();
    }
}

TEST_F(EditorTest, AcceptedComputerGolferWritesItsEditedAbility) {
    CPlayerSettingsShell* s = Edit("Alex");
    s->GetAppearancePage()->GotoState(CAppearanceEditorTab::kComputerBox);
    // Sets the value directly in the editor's ability, so the test covers the way from there to
    // the file without the computer page's controls.
    s->GetAbilityCreator()->GetAbility().averageScore = 70.5f;
    s->GotoState(29005);
    s->Update();
    EXPECT_TRUE(boxes.empty());
    std::ifstream f(root + "/Data/Ability/Alex.aia", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    // Fatal on a wrong size, because the copy below reads bytes 62 to 65, where this file keeps
    // the average score.
    ASSERT_EQ(bytes.size(), 79u);
    float score = 0;
    std::memcpy(&score, bytes.data() + 62, 4);
    EXPECT_FLOAT_EQ(score, 70.5f);
    auto ref = Load(root + "/Players/Alex.plr");
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->GetPlayer()->IsAIGolfer());
}

TEST_F(EditorTest, CancelDropsTheEditAndASecondCancelDoesNothing) {
    CPlayerSettingsShell* s = Edit("Alex");
    s->GetAppearancePage()->GotoState(CAppearanceEditorTab::kComputerBox);
    // The first cancel reports that it acted, the second that there was nothing left to do. The
    // computer box had already changed the golfer in the slot, so the file still holding a human
    // shows that the change stayed there.
    EXPECT_TRUE(s->OnCancel());
    EXPECT_FALSE(s->OnCancel());
    auto ref = Load(root + "/Players/Alex.plr");
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->GetPlayer()->IsAIGolfer());
}

TEST_F(EditorTest, NewCareerGolferIsSavedOnlyWithItsCareerFolder) {
    const char* levels[] = {"Amateur.gcf", "Professional.gcf", "Tour.gcf", "Champion.gcf", "Master.gcf"};
    const std::string folder = root + "/Data/Career/Casey";
    // Opens a new golfer with the career flag set and fills in a name, leaving the accept to the
    // caller. Calling it again needs the earlier editor removed first.
    auto open = [&] {
        PlayerEditSlot slot;
        slot.Open(nullptr, 0, true);
        slot.SetReturnState(188);
        auto* s = new CPlayerSettingsShell(&app);
        app.AddChildAndStart(s);
        s->GetAppearancePage()->SetNameText("Casey");
        return s;
    };
    // Level files missing: the box, nothing kept, the screen stays.
    CPlayerSettingsShell* s = open();
    // Kept from before the accept, because the test has to delete this reference itself once the
    // golfer is committed.
    PlayerReference* casey = PlayerEditSlot().SetSlot(0).GetPlayer();
    EXPECT_TRUE(s->IsCareer());
    EXPECT_EQ(s->GetComputerPage(), nullptr);
    EXPECT_NE(s->GetAttributesPage(), nullptr);
    EXPECT_EQ(s->GetAppearancePage()->GetHumanBox(), nullptr);
    // Supplies only one of the five level files, so the copying cannot finish. The checks below
    // then show that no partly filled career folder stays behind.
    Write("Data/Career/Amateur.gcf", "a", 1);
    s->GotoState(29005);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("problem copying"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(std::filesystem::exists(root + "/Data/Career/Casey.plr"));
    EXPECT_TRUE(PlayerEditSlot::IsSlotOpen(0));
    // With every level file: folder, five copies, the golfer saved.
    for (const char* f : levels) Write(std::string("Data/Career/") + f, f, std::strlen(f));
    boxes.clear();
    // Accepts again on the same screen and slot, so a failed accept must leave the editor in a
    // state that can still save.
    s->GotoState(29005);
    s->Update();
    EXPECT_TRUE(boxes.empty());
    for (const char* f : levels) EXPECT_TRUE(std::filesystem::exists(folder + "/" + f)) << f;
    EXPECT_TRUE(std::filesystem::exists(root + "/Data/Career/Casey.plr"));
    EXPECT_FALSE(PlayerEditSlot::IsSlotOpen(0));
    delete casey;  // a committed career golfer is its opener's
    // A second career golfer of a name whose folder exists: refused, not saved.
    app.RemoveAllChildren();
    // Makes the folder alone, with no golfer file beside it, so the refusal can rest only on the
    // folder.
    std::filesystem::create_directories(root + "/Data/Career/Drew");
    s = open();
    s->GetAppearancePage()->SetNameText("Drew");
    s->GotoState(29005);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("already exists"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root + "/Data/Career/Drew.plr"));
    EXPECT_TRUE(PlayerEditSlot::IsSlotOpen(0));
}

// A new golfer keeps the picture the editor shows him, though no arrow was
// clicked: the career list and the round show the same picture. It is the
// generic golfer's picture, not the first golfer's of the folder (Alex's).
TEST_F(EditorTest, ANewGolferKeepsThePictureTheEditorShows) {
    std::filesystem::create_directories(root + "/Data");
    // Copying a directory without options takes the files directly in it and skips its subfolders.
    // The page needs these pictures for its list.
    std::filesystem::copy(std::string(VO_INSTALL_ROOT) + "/Data/Players", root + "/Data/Players");
    for (const char* f : {"Amateur.gcf", "Professional.gcf", "Tour.gcf", "Champion.gcf", "Master.gcf"})
        Write(std::string("Data/Career/") + f, f, std::strlen(f));
    PlayerEditSlot slot;
    slot.Open(nullptr, 0, true);
    slot.SetReturnState(188);
    auto* s = new CPlayerSettingsShell(&app);
    app.AddChildAndStart(s);
    s->GetAppearancePage()->SetNameText("Casey");
    CAppearanceEditorTab* page = s->GetAppearancePage();
    ASSERT_FALSE(page->GetPictureNames().empty());
    // The index is checked before use, since a negative one would turn into a huge value in the
    // cast to size_t below.
    ASSERT_GE(page->GetCurrentPicture(), 0);
    const std::string shown = page->GetPictureNames()[static_cast<size_t>(page->GetCurrentPicture())];
    EXPECT_EQ(shown, "generic_quor_pic.dds");
    ASSERT_NE(page->GetPicture(), nullptr);
    PlayerReference* casey = PlayerEditSlot().SetSlot(0).GetPlayer();
    // The record must name the picture already at this point, before the accept, and not only in
    // the saved file.
    EXPECT_EQ(std::string(casey->GetPlayer()->GetMugShot()), shown);
    s->GotoState(29005);
    s->Update();
    EXPECT_TRUE(boxes.empty());
    delete casey;  // a committed career golfer is its opener's
    auto saved = Load(root + "/Data/Career/Casey.plr");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::string(saved->GetPlayer()->GetMugShot()), shown) << "the saved golfer names the picture shown";
}

TEST_F(EditorTest, ANewCareerGolferWhoseSaveFailsLeavesNoFolderAndItsNameStaysFree) {
    const char* levels[] = {"Amateur.gcf", "Professional.gcf", "Tour.gcf", "Champion.gcf", "Master.gcf"};
    // Empty level files copy even while nothing can be written.
    for (const char* f : levels) Write(std::string("Data/Career/") + f, "", 0);
    const std::string folder = root + "/Data/Career/Casey";
    // Runs a whole attempt, from opening the slot to removing the editor, so that the failed try
    // and the later good one follow exactly the same steps.
    auto accept = [&] {
        PlayerEditSlot slot;
        slot.Open(nullptr, 0, true);
        slot.SetReturnState(188);
        auto* s = new CPlayerSettingsShell(&app);
        app.AddChildAndStart(s);
        s->GetAppearancePage()->SetNameText("Casey");
        s->GotoState(29005);
        s->Update();
        app.RemoveAllChildren();
    };
    {
        // The full disk lasts only for this block; its end restores writing before the second
        // attempt.
        testing_support::ScopedDiskFull full;
        accept();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not be saved"), std::string::npos) << boxes[0];
    EXPECT_FALSE(std::filesystem::exists(root + "/Data/Career/Casey.plr"));
    // A folder left here would block the retry, because a new career golfer is refused when a
    // folder of its name exists.
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder goes with the failed save";
    // The name is free: the next try makes the golfer and its folder.
    boxes.clear();
    accept();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_TRUE(std::filesystem::exists(root + "/Data/Career/Casey.plr"));
    for (const char* f : levels) EXPECT_TRUE(std::filesystem::exists(folder + "/" + f)) << f;
    delete PlayerEditSlot().SetSlot(0).GetPlayer();  // a committed career golfer is its opener's
}

TEST_F(EditorTest, ARenamedGolfersAbilityFilesMoveWithItAndTheOldNameStartsWithout) {
    const std::string ability = root + "/Data/Ability/";
    auto bytes = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), {});
    };
    const std::string aia = bytes(ability + "Alex.aia"), hal = bytes(ability + "Alex.hal");
    // A file that cannot be read gives an empty string, so the sizes are checked first; otherwise
    // the comparisons after the rename could pass with nothing on either side.
    ASSERT_EQ(aia.size(), 79u);
    ASSERT_EQ(hal.size(), 326u);
    // Puts a file in the way under the new name while no golfer called Robin exists. The accept
    // must replace it and not stop at it.
    Write("Data/Ability/Robin.hal", "left by a golfer long gone", 26);
    CPlayerSettingsShell* s = Edit("Alex");
    s->GetAppearancePage()->SetNameText("Robin");
    s->GotoState(29005);
    s->Update();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    app.RemoveAllChildren();
    EXPECT_TRUE(std::filesystem::exists(root + "/Players/Robin.plr"));
    EXPECT_FALSE(std::filesystem::exists(root + "/Players/Alex.plr"));
    EXPECT_EQ(bytes(ability + "Robin.aia"), aia);
    EXPECT_EQ(bytes(ability + "Robin.hal"), hal) << "the golfer's own file replaces one that no golfer owned";
    EXPECT_FALSE(std::filesystem::exists(ability + "Alex.aia"));
    EXPECT_FALSE(std::filesystem::exists(ability + "Alex.hal"));

    // A new golfer of the old name inherits nothing: the computer box gives
    // it its level's defaults.
    PlayerEditSlot::ResetAll();
    s = Edit(nullptr);
    // Sets the name on the record itself, so the computer box looks for Alex's files without the
    // editor's name check or a save coming first.
    Golfer()->SetName("Alex");
    s->GetAppearancePage()->GotoState(CAppearanceEditorTab::kComputerBox);
    AIAbilityCreator defaults;
    defaults.SetAbility(Golfer()->GetAbilityLevel(true));
    // A leftover Alex.aia would have been loaded by the switch. Values equal to the level's
    // defaults show that the renamed golfer's file is really gone from the old name.
    EXPECT_FALSE(s->GetAbilityCreator()->HasChanged(defaults.GetAbility()));
    s->GotoState(29001);
    s->Update();
}

TEST_F(EditorTest, AGolferWhoseAbilityFilesCannotMoveKeepsItsNameAndSaysSo) {
    const std::string ability = root + "/Data/Ability/";
    // Something that is not a file stands where the ".hal" would go.
    std::filesystem::create_directories(ability + "Robin.hal");
    CPlayerSettingsShell* s = Edit("Alex");
    const int shirt = s->GetShirt();
    s->GetAppearancePage()->SetNameText("Robin");
    // Makes a second change besides the name, so the test can tell whether a refused rename throws
    // away the rest of the edit.
    s->GetAppearancePage()->GotoState(105);  // previous shirt
    ASSERT_NE(s->GetShirt(), shirt);
    const int edited = s->GetShirt();
    s->GotoState(29005);
    s->Update();
    ASSERT_EQ(boxes.size(), 1u);
    // The text names the old name first and then the new one, and it is the only box: the accept
    // still saves the golfer.
    EXPECT_EQ(boxes[0], std::string(FormatString(32151, {"Alex", "Robin"})));
    app.RemoveAllChildren();
    EXPECT_FALSE(std::filesystem::exists(root + "/Players/Robin.plr"));
    EXPECT_TRUE(std::filesystem::exists(ability + "Alex.aia")) << "a file moved before the failure went back";
    EXPECT_TRUE(std::filesystem::exists(ability + "Alex.hal"));
    // Neither half of a move may remain: the ".aia" must not stay under Robin when the ".hal"
    // could not follow.
    EXPECT_FALSE(std::filesystem::exists(ability + "Robin.aia"));
    auto saved = Load(root + "/Players/Alex.plr");
    ASSERT_TRUE(saved);
    EXPECT_STREQ(saved->GetPlayer()->GetName(), "Alex");
    EXPECT_EQ(saved->GetPlayer()->GetBodyTable()->shirt, edited) << "the other changes are kept";
    EXPECT_STREQ(Find("Alex") ? Find("Alex")->GetPlayer()->GetName() : "", "Alex");
}

// The name becomes a single file name inside the ability folder. An empty name, one that is only
// "." or "..", or one with a slash, backslash or colon gives an empty path, while dots between
// letters are kept, as in "x..y".
TEST(AbilityFileNames, OnlyOnePathComponentBecomesAFileName) {
    EXPECT_EQ(abilityfiles::PathFor("Alex", ".aia"), "Data\\Ability\\Alex.aia");
    EXPECT_EQ(abilityfiles::PathFor("x..y", ".hal"), "Data\\Ability\\x..y.hal");
    for (const char* bad : {"", ".", "..", "a\\b", "a/b", "c:x"})
        EXPECT_EQ(abilityfiles::PathFor(bad, ".hal"), "") << bad;
}

}  // namespace
