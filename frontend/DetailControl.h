// The in-game detail controller: two detail levels moved up or down from the
// measured frame rate, written into the render settings, and the budget of
// golfer bodies drawn and moving. Pure state, fed one frame at a time, so the
// phase machine can be driven by scripted frame rates.
#pragma once

#include <cstdint>
#include <vector>

class CRenderSettings;

// One row of the level table.
struct DetailLevel {
    int transitionLevel;
    unsigned treeTransition;  // TreeLODTransition2 = 720 x transition level
    int clipLevel;
    unsigned patchClip;  // PatchClipDistance = 14400 + 2520 x clip level
    int animatedTrees;
    int movingGolfers;
    int rainLod;
};
extern const DetailLevel kDetailLevels[6];

// What the engine reported for one frame.
struct DetailFrame {
    float rate = 0.0f;     // average frames per second
    int hole = 0;          // hole number of the watched group
    int players = 0;       // players of the viewed game
    bool hasView = false;  // camera 0 with an attachment and a target
    int attachmentKind = 0;
    int targetKind = 0;
};

// What the controller changes outside the render settings.
struct DetailEffects {
    bool flagChanged = false;  // WavingFlag switched
};

class DetailController {
public:
    // Kinds 7 to 10 of the attachment or the target make a special view.
    static bool IsSpecialKind(int kind) { return kind >= 7 && kind <= 10; }
    static int HighRate(int t);     // T + 7T/18, rounded
    static int SpecialRate(int t);  // 18 + (T - 18) x 4 / 17, toward zero

    // A new game: the next frame starts from the loaded-game values.
    void GameLoaded() { gameLoaded = true; }
    // Runs only while the settings' UseAutoSettings holds.
    DetailEffects Adjust(const DetailFrame& frame, CRenderSettings* rs);

    int levelA = 3;
    int levelB = 2;
    bool rainAllowed = true;
    int currentHole = -1;
    double holeSum = 0.0;
    double holeCount = 0.0;
    float windowSum = 0.0f;
    int32_t windowFrames = 0;
    int32_t phase = 0;
    int attachmentKind = 0;
    int targetKind = 0;
    float specialAverage = 0.0f;
    float generalAverage = 0.0f;
    bool gameLoaded = false;

private:
    void Apply(int t, CRenderSettings* rs) const;
};

// One player as the golfer budget sees it.
struct GolferEntry {
    int player = 0;
    bool hasBody = false;
    bool hiddenByRule = false;  // quitter or cut
    int score = 0;
};

// Score of a body: in view (direction within acos 0.8 of the view) counts
// 20000, nearness 10800 - distance, a lone human's own golfer 10000, the
// current player 20000, a quitter -900000.
int GolferScore(bool inView, float distance, bool loneHumansGolfer, bool currentPlayer, bool quitter);

struct GolferDecision {
    int player = 0;
    bool hide = false;
    bool canMove = false;
};

// Sorts (unless an overlay is open) highest score first, keeping equal
// scores in player order, and decides each body's Hide and CanMove.
std::vector<GolferDecision> BudgetGolfers(std::vector<GolferEntry> entries, unsigned workingVisible,
                                          unsigned movingGolfers, bool overlayOpen);
