// The player editor's golfer preview: the body of the current golfer model,
// dressed with the screen's texture numbers, turned for the golfer's hand.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/BodyUpdate.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/Player.h"
#include "engine/Render3D.h"
#include "players/AppearanceTab.h"
#include "players/GolferFigure.h"
#include "players/PlayerSettingsShell.h"

namespace {

constexpr int kBodyOrder = 12;
constexpr int kDetailLevel = 2;
constexpr int kIntroTries = 10;
constexpr int kScriptEvents = 8;
// The body's rotation in radians: a quarter turn for a right-handed golfer, a sixth of a full turn
// the other way for a left-handed one.
constexpr float kRightTurn = 1.5707964f;
constexpr float kLeftTurn = -1.0471976f;
// Both hands stand in the panel's open space right of the body rows, above
// the handedness choice, clear of its field (feet and shadow included).
constexpr float kRightX = 14.4f, kLeftX = 14.4f, kPoseY = -64.4f, kPoseZ = 262.8f;

using golfer_figure::Data;
using golfer_figure::Textures;

// Steps a number around the range 0 to count - 1; count must be positive. C++ keeps the sign of a
// remainder, so count is added before the second one: value 0, step -1, count 5 gives -1, then 4.
unsigned short Wrap(int value, int step, int count) {
    return static_cast<unsigned short>(((value + step) % count + count) % count);
}

std::string Lower(const char* s) {
    std::string l = s ? s : "";
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return l;
}

}  // namespace

// Null while no model is chosen (a negative index) or when the index lies past the list, so
// callers have to check.
CPlayerSettingsShell::GolferModel* CPlayerSettingsShell::Current() const {
    return currentModel >= 0 && currentModel < static_cast<int>(models.size()) ? models[currentModel] : nullptr;
}

void CPlayerSettingsShell::SetViewer() {
    golfer_figure::SetViewer(GetRenderer());
}

// The same scale goes to the golfer and to the preview's skeleton, so the two agree. It depends on
// both the body table and the model's name, and so is worked out again after each load or reload.
void CPlayerSettingsShell::ApplyScale(GolferModel* model) {
    tagGolferBody* body = BodyTable();
    if (!previewBody || !model) return;
    const float scale = MixMatchGolfer::Instance().GetModelScale(body, model->name);
    if (CPlayer* golfer = GetGolfer()) golfer->SetModelScale(scale);
    previewBody->GetSkeleton()->ScaleLocal(scale);
}

// Makes the current model's body the preview. A model seen before reuses the body kept in its
// entry; a new one gets its script, body and textures loaded. The old preview is taken off the
// screen first, and the new one is not started here: SetPreviewHandedness does that.
BodyC* CPlayerSettingsShell::LoadGolferModel() {
    if (models.empty()) return nullptr;  // nothing registered: no preview
    if (currentModel < 0) currentModel = 0;
    GolferModel* model = Current();
    tagGolferBody* body = BodyTable();
    if (previewBody) RemoveAnimation(previewBody);
    if (body) {
        // The test has to look for "female", because "male" is also found inside that word.
        // Setting one flag clears the other, so the table never leaves here with both.
        if (Lower(model->name).find("female") != std::string::npos) {
            body->flags = (body->flags | GOLFERBODY_FEMALE) & ~GOLFERBODY_MALE;
        } else {
            body->flags = (body->flags | GOLFERBODY_MALE) & ~GOLFERBODY_FEMALE;
        }
    }
    CGolferData* data = Data();
    if (model->body) {
        previewBody = model->body;
        // Arm and leg numbers belong to the model and are sent again on each switch. The clothes
        // numbers belong to the screen and carry over from model to model.
        ApplyArmTexture(static_cast<unsigned short>(model->armTexture));
        ApplyLegTexture(static_cast<unsigned short>(model->legTexture));
        script.Select(model->name);
        if (body && data) body->golferId = static_cast<uint8_t>(data->GetGolferIdEx(model->name));
    } else {
        script.Select(-1);
        script.LoadGolferScript(model->name);
        script.EnableEvents(kScriptEvents);
        int id = data ? data->GetGolferId(model->name) : -1;
        tagGolferBody local;
        // Create needs a table even when the screen has none, so a temporary one carries the id.
        // Without golfer data the id is -1, which the byte stores as 255.
        if (!body) body = &local;
        body->golferId = static_cast<uint8_t>(id);
        previewBody = golfer_figure::Create(*body, kBodyOrder, kDetailLevel);
        // The model's entry still has no body here, so the next call tries to create it again.
        if (!previewBody) return nullptr;
        model->armTexture = static_cast<int16_t>(data ? data->GetArmTexture(id) : 0);
        model->legTexture = static_cast<int16_t>(data ? data->GetLegTexture(id) : 0);
        ApplyArmTexture(static_cast<unsigned short>(model->armTexture));
        ApplyLegTexture(static_cast<unsigned short>(model->legTexture));
        ApplyShirtTexture(static_cast<unsigned short>(shirt));
        ApplyPantsTexture(static_cast<unsigned short>(pants));
        ApplyCapTexture(static_cast<unsigned short>(cap));
        ApplyShoesTexture(static_cast<unsigned short>(shoes));
    }
    ApplyScale(model);
    SetViewer();
    model->body = previewBody;
    currentModelName = model->name;
    // The two generic models get their mesh loaded again from the table. previewBody is set by
    // now, so ReloadGolferModel cannot call back into this method and loop.
    if (strcasecmp(model->name, "GenericMale") == 0 || strcasecmp(model->name, "GenericFemale") == 0)
        return ReloadGolferModel();
    return previewBody;
}

// Loads the mesh again into the existing body after the table has changed, keeping the body object
// and the model's entry. Without a preview it falls back to a full load. Like that load, it takes
// the body off the screen and leaves starting it to a later step.
BodyC* CPlayerSettingsShell::ReloadGolferModel() {
    if (!previewBody) return LoadGolferModel();
    if (currentModel < 0) currentModel = 0;
    GolferModel* model = Current();
    if (!model) return previewBody;
    RemoveAnimation(previewBody);
    script.Select(model->name);
    script.EnableEvents(kScriptEvents);
    CGolferData* data = Data();
    tagGolferBody* body = BodyTable();
    tagGolferBody local;
    if (!body) body = &local;
    body->golferId = static_cast<uint8_t>(data ? data->GetGolferIdEx(model->name) : -1);
    previewBody->SetDetailLevel(kDetailLevel, true);
    previewBody->GetMesh()->LoadBody(*body, true);
    previewBody->SetSortOrder(kBodyOrder);
    ApplyScale(model);
    // Looked up by the id stored in the table above, so this has to come after that assignment.
    model->armTexture = static_cast<int16_t>(data ? data->GetArmTexture(body->golferId) : 0);
    model->legTexture = static_cast<int16_t>(data ? data->GetLegTexture(body->golferId) : 0);
    ApplyArmTexture(static_cast<unsigned short>(model->armTexture));
    ApplyLegTexture(static_cast<unsigned short>(model->legTexture));
    ApplyShirtTexture(static_cast<unsigned short>(shirt));
    ApplyPantsTexture(static_cast<unsigned short>(pants));
    ApplyCapTexture(static_cast<unsigned short>(cap));
    ApplyShoesTexture(static_cast<unsigned short>(shoes));
    SetViewer();
    return previewBody;
}

// The lighter update for changes of face or hair: the textures are made anew while the mesh stays
// loaded and the body stays on the screen. The arm number is read again after UpdateTextures has
// run on the table, and then stored in the model's entry.
void CPlayerSettingsShell::RefreshGolferTextures() {
    tagGolferBody* body = BodyTable();
    CGolferData* data = Data();
    if (body && data && previewBody) data->UpdateTextures(*body, previewBody->GetTextureLevel());
    // The face and hair colour the preview's textures are made from.
    if (body && previewBody) previewBody->GetMesh()->UpdateLook(*body);
    ApplyShirtTexture(static_cast<unsigned short>(shirt));
    ApplyPantsTexture(static_cast<unsigned short>(pants));
    ApplyCapTexture(static_cast<unsigned short>(cap));
    ApplyShoesTexture(static_cast<unsigned short>(shoes));
    if (currentModel < 0 && !models.empty()) currentModel = 0;
    GolferModel* model = Current();
    if (model && body && data) model->armTexture = static_cast<int16_t>(data->GetArmTexture(body->golferId));
    if (model) ApplyArmTexture(static_cast<unsigned short>(model->armTexture));
    if (previewBody) previewBody->TouchAnim();
}

// Asks the script once for an intro motion. A negative response means it gave none, and the body
// then keeps the motion it has.
void CPlayerSettingsShell::GiveIntroMotion() {
    if (!previewBody) return;
    script.GolferIntroMotion(GetGolfer());
    const int response = script.GetLastResponse();
    if (response >= 0) previewBody->SetUpdatable(new BodyMotion(previewBody, response, false));
}

// Turns and places the preview for the hand and starts it on the screen. Callers use it after a
// load or reload, since both take the body off.
void CPlayerSettingsShell::SetPreviewHandedness(bool leftHanded) {
    if (!previewBody) return;
    SkeletonC* skeleton = previewBody->GetSkeleton();
    skeleton->SetLefty(leftHanded);
    previewBody->SetRotation(leftHanded ? kLeftTurn : kRightTurn);
    skeleton->OffsetGlobal(leftHanded ? kLeftX : kRightX, kPoseY, kPoseZ);
    StartAnimation(previewBody);
    // One request may yield no motion, so the script is asked up to ten times and the first
    // response that is not negative is used. If all ten fail, the body stands with the motion it
    // had.
    for (int i = 0; i < kIntroTries; ++i) {
        script.GolferIntroMotion(GetGolfer());
        const int response = script.GetLastResponse();
        if (response >= 0) {
            previewBody->SetUpdatable(new BodyMotion(previewBody, response, false));
            break;
        }
    }
    if (CGolferTextureManager* t = Textures()) t->SetRightHanded(!leftHanded);
    previewBody->TouchAnim();
}

// The number is stored even without a texture manager or preview, so that a later load can apply
// it. The pants, cap and shoes versions work the same way.
void CPlayerSettingsShell::ApplyShirtTexture(unsigned short t) {
    shirt = t;
    if (CGolferTextureManager* m = Textures()) m->SetShirtTexture(t);
    if (previewBody) previewBody->TouchAnim();
}
void CPlayerSettingsShell::ApplyPantsTexture(unsigned short t) {
    pants = t;
    if (CGolferTextureManager* m = Textures()) m->SetPantsTexture(t);
    if (previewBody) previewBody->TouchAnim();
}
// The glove from the body table goes along with the arm number, because the manager takes both in
// one call.
void CPlayerSettingsShell::ApplyArmTexture(unsigned short t) {
    arm = t;
    tagGolferBody* body = BodyTable();
    if (CGolferTextureManager* m = Textures()) m->SetArmTexture(t, body ? body->glove : 0);
}
void CPlayerSettingsShell::ApplyLegTexture(unsigned short t) {
    leg = t;
    if (CGolferTextureManager* m = Textures()) m->SetLegTexture(t);
}
void CPlayerSettingsShell::ApplyCapTexture(unsigned short t) {
    cap = t;
    if (CGolferTextureManager* m = Textures()) m->SetCapTexture(t);
    if (previewBody) previewBody->TouchAnim();
}
void CPlayerSettingsShell::ApplyShoesTexture(unsigned short t) {
    shoes = t;
    if (CGolferTextureManager* m = Textures()) m->SetShoesTexture(t);
    if (previewBody) previewBody->TouchAnim();
}

// Moves to a neighbouring model, wrapping at both ends: with 3 models, index 0 and step -1 give (0
// - 1 + 3) % 3 = 2. An index not yet chosen counts as 0. Adding n once is enough for the steps of
// 1 and -1 used here.
BodyC* CPlayerSettingsShell::ChangeModel(int step) {
    if (models.empty()) return previewBody;
    const int n = static_cast<int>(models.size());
    currentModel = ((currentModel < 0 ? 0 : currentModel) + step + n) % n;
    if (tagGolferBody* body = BodyTable()) {
        // The old model's choices must not carry over to the new one. This has to come before
        // LoadGolferModel, which writes the sex flags into the table.
        std::memset(static_cast<void*>(body), 0, 20);
        std::memset(body->parts, 0, sizeof body->parts);
    }
    BodyC* shown = LoadGolferModel();
    // Face hair and body style can be changed for male models that are not stock golfers. The mesh
    // is asked after the load, so the answer is for the new model.
    const bool custom = previewBody && previewBody->GetMesh()->IsMale() && !IsStockModel();
    if (appearancePage) {
        appearancePage->EnableFaceHairRow(custom);
        appearancePage->EnableBodyRow(custom);
    }
    return shown;
}

BodyC* CPlayerSettingsShell::NextGolferModel() { return ChangeModel(1); }
BodyC* CPlayerSettingsShell::PreviousGolferModel() { return ChangeModel(-1); }

// A body style changes the table's mesh choice, so the mesh is reloaded rather than the textures
// refreshed.
BodyC* CPlayerSettingsShell::NextBodyStyle() {
    MixMatchGolfer::Instance().NextBody(BodyTable());
    return ReloadGolferModel();
}
BodyC* CPlayerSettingsShell::PreviousBodyStyle() {
    MixMatchGolfer::Instance().PrevBody(BodyTable());
    return ReloadGolferModel();
}

BodyC* CPlayerSettingsShell::NextHat() {
    MixMatchGolfer::Instance().NextHatStyle(BodyTable());
    tagGolferBody* body = BodyTable();
    // The cap texture row is usable while the hat part is 0, and is switched off for the other hat
    // styles.
    if (appearancePage) appearancePage->EnableCapRow(body && body->parts[GOLFERBODY_HAT_PART] == 0);
    return ReloadGolferModel();
}
BodyC* CPlayerSettingsShell::PreviousHat() {
    MixMatchGolfer::Instance().PrevHatStyle(BodyTable());
    tagGolferBody* body = BodyTable();
    if (appearancePage) appearancePage->EnableCapRow(body && body->parts[GOLFERBODY_HAT_PART] == 0);
    return ReloadGolferModel();
}

BodyC* CPlayerSettingsShell::NextFace() {
    tagGolferBody* body = BodyTable();
    MixMatchGolfer::Instance().NewFace(body, 1);
    // A female golfer's new face needs the mesh loaded again; for the others a texture refresh is
    // enough.
    if (body && (body->flags & GOLFERBODY_FEMALE)) return ReloadGolferModel();
    RefreshGolferTextures();
    return previewBody;
}
BodyC* CPlayerSettingsShell::PreviousFace() {
    tagGolferBody* body = BodyTable();
    MixMatchGolfer::Instance().NewFace(body, 0);
    if (body && (body->flags & GOLFERBODY_FEMALE)) return ReloadGolferModel();
    RefreshGolferTextures();
    return previewBody;
}

// Face hair and hair colour change the table and then the textures, so the body needs no reload
// and keeps its place and motion.
void CPlayerSettingsShell::NextFaceHair() {
    MixMatchGolfer::Instance().NewFaceHair(BodyTable(), 1);
    RefreshGolferTextures();
}
void CPlayerSettingsShell::PreviousFaceHair() {
    MixMatchGolfer::Instance().NewFaceHair(BodyTable(), 0);
    RefreshGolferTextures();
}
void CPlayerSettingsShell::NextHairColor() {
    MixMatchGolfer::Instance().NewHairColor(BodyTable(), 1);
    RefreshGolferTextures();
}
void CPlayerSettingsShell::PreviousHairColor() {
    MixMatchGolfer::Instance().NewHairColor(BodyTable(), 0);
    RefreshGolferTextures();
}
void CPlayerSettingsShell::NextGlove() {
    MixMatchGolfer::Instance().NewGlove(BodyTable(), 1);
    // The arm number itself is unchanged; applying it again passes the table's new glove to the
    // texture manager.
    ApplyArmTexture(static_cast<unsigned short>(arm));
}
void CPlayerSettingsShell::PreviousGlove() {
    MixMatchGolfer::Instance().NewGlove(BodyTable(), 0);
    ApplyArmTexture(static_cast<unsigned short>(arm));
}

// The clothes steps start from the stored number, and the Apply method stores the wrapped result,
// so repeated steps go round the whole range.
void CPlayerSettingsShell::NextShirtTexture() { ApplyShirtTexture(Wrap(shirt, 1, kShirts)); }
void CPlayerSettingsShell::PreviousShirtTexture() { ApplyShirtTexture(Wrap(shirt, -1, kShirts)); }
void CPlayerSettingsShell::NextPantsTexture() { ApplyPantsTexture(Wrap(pants, 1, kPants)); }
void CPlayerSettingsShell::PreviousPantsTexture() { ApplyPantsTexture(Wrap(pants, -1, kPants)); }
void CPlayerSettingsShell::NextCapTexture() { ApplyCapTexture(Wrap(cap, 1, kCaps)); }
void CPlayerSettingsShell::PreviousCapTexture() { ApplyCapTexture(Wrap(cap, -1, kCaps)); }
void CPlayerSettingsShell::NextShoesTexture() { ApplyShoesTexture(Wrap(shoes, 1, kShoes)); }
void CPlayerSettingsShell::PreviousShoesTexture() { ApplyShoesTexture(Wrap(shoes, -1, kShoes)); }

// No current model counts as stock, which keeps the face hair and body rows switched off in
// ChangeModel.
bool CPlayerSettingsShell::IsStockModel() const {
    GolferModel* model = Current();
    return !model || MixMatchGolfer::Instance().IsStockGolfer(model->name);
}
