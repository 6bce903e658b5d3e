// The bitmap library stand-in: each bitmap id is drawn on demand from a small
// table of looks and sizes.
#include "engine/ImageRes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "engine/TextRes.h"
#include "platform/framebuffer.h"

namespace {

constexpr int kDefaultSide = 64;
constexpr int kMaxSide = 4096;

HINSTANCE BitmapModule() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x20000000)); }

struct Entry {
    int width;
    int height;
    imageres::Look look;
    std::string label;
    int labelPx = 0;  // the label's font height; 0: from the picture's height
};

using imageres::Look;

// Sizes the screens rely on.
std::map<unsigned short, Entry> BuiltIn() {
    std::map<unsigned short, Entry> t;
    for (unsigned short id : {1002, 1017, 11131, 11135}) t[id] = {1024, 768, Look::Background, ""};
    t[11144] = {380, 180, Look::Panel, ""};  // message box picture
    t[11147] = {380, 180, Look::Panel, ""};  // message box background
    // Message box buttons: dark-blue labels, orange under the pointer on the
    // same face, orange on the pressed one.
    t[11145] = {75, 19, Look::ButtonWhite, ""};
    t[11146] = {75, 19, Look::ButtonDeep, ""};
    t[11134] = {296, 20, Look::Bar, ""};  // load progress bar
    t[12960] = {123, 40, Look::Panel, ""};  // tooltip frame
    // Scorecard (800 x 600 sizes) and side-bet summary (1024 x 768 sizes).
    t[12100] = {750, 490, Look::Panel, ""};
    t[12101] = {8, 20, Look::ButtonUp, ""};
    t[12131] = {8, 20, Look::ButtonUp, ""};
    // The results cards' buttons: as the message box's.
    t[12132] = {100, 24, Look::ButtonWhite, ""};
    t[12133] = {100, 24, Look::ButtonDeep, ""};
    t[13210] = {400, 436, Look::Panel, ""};
    t[12130] = {400, 400, Look::Panel, ""};  // leaderboard
    t[13200] = {450, 450, Look::Panel, ""};  // skills results card
    // Network lobby.
    t[2741] = {522, 22, Look::Panel, ""};  // heading band (drawn at 1.09)
    t[2744] = {262, 200, Look::Panel, ""};  // list frames (1.075)
    t[2745] = {416, 26, Look::Panel, ""};  // chat edit frame
    t[2746] = {436, 116, Look::Panel, ""};  // chat frame (1.29)
    // Tab strip (first, second tab open): light, from the top of the screen,
    // under the black title and the red and blue tab labels.
    t[2750] = {760, 68, Look::Tabs, ""};
    t[2751] = {760, 68, Look::Tabs, ""};
    t[2771] = {760, 496, Look::Panel, ""};  // tab panel
    t[2773] = {720, 260, Look::Panel, ""};  // news and help frame
    t[2753] = {12, 208, Look::Bar, ""};  // scroll tracks
    t[2754] = {12, 140, Look::Bar, ""};
    t[2758] = {160, 24, Look::ButtonDown, ""};  // command buttons
    t[2759] = {160, 24, Look::ButtonDark, ""};
    t[2762] = {160, 40, Look::ButtonDown, ""};  // Start
    t[2763] = {160, 40, Look::ButtonDark, ""};
    t[2764] = {18, 18, Look::ButtonDown, ""};  // recipient list drop field (the closed list)
    t[2765] = {18, 18, Look::ButtonUp, ""};
    t[2766] = {104, 40, Look::Panel, ""};  // recipient list frame
    t[2767] = {16, 16, Look::Icon, "-"};
    t[2768] = {16, 16, Look::Icon, "+"};
    t[2769] = {10, 14, Look::Icon, "*"};  // tree list markers
    t[2770] = {10, 14, Look::Icon, "o"};
    // Scroll-bar arrows and thumbs (up picture, then down picture).
    t[1034] = {12, 12, Look::ButtonUp, "^"};
    t[1035] = {12, 12, Look::ButtonDown, "^"};
    t[1036] = {12, 12, Look::ButtonUp, "v"};
    t[1037] = {12, 12, Look::ButtonDown, "v"};
    t[1042] = {12, 12, Look::ButtonUp, ""};
    t[1043] = {12, 12, Look::ButtonDown, ""};
    t[2131] = {8, 20, Look::ButtonUp, ""};
    t[2132] = {8, 20, Look::ButtonDown, ""};
    // Game setup rules, side games and course settings: check boxes, drop
    // lists, field backs, weather icons and the course screen's buttons.
    t[1032] = {17, 17, Look::ButtonDown, "x"};
    t[1033] = {17, 17, Look::ButtonUp, ""};
    // The drop lists' labels are white and gold, lit or not: dark faces.
    t[1498] = {110, 27, Look::ButtonDarkLit, ""};
    t[1499] = {110, 27, Look::ButtonDark, ""};
    t[1261] = {97, 125, Look::Background, ""};  // open list frame: dark under white lines
    t[1501] = {110, 24, Look::Panel, ""};
    t[1502] = {140, 52, Look::Panel, ""};
    t[1489] = {64, 232, Look::Panel, ""};
    t[1490] = {282, 80, Look::Panel, ""};
    t[1503] = {182, 232, Look::Panel, ""};  // behind the side games' names
    t[1504] = {326, 68, Look::Panel, ""};   // behind the standard rules' labels
    t[1505] = {326, 264, Look::Panel, ""};  // behind the skins rules' labels and lines
    t[1506] = {326, 152, Look::Panel, ""};  // behind the skills rules' labels and lines
    // The course screen's side pictures: a light panel (92-708 by 135-535)
    // under the heading, the list, the weather buttons and the condition
    // lines, and the Readme button's column on it, ending above the
    // conditions; the Readme button has a light face under its dark-blue
    // label.
    t[1520] = {616, 400, Look::Panel, ""};
    t[1521] = {104, 290, Look::Panel, ""};
    t[1522] = {17, 132, Look::Panel, ""};
    t[1523] = {78, 51, Look::Panel, ""};
    t[1524] = {78, 51, Look::ButtonDown, ""};
    t[1258] = {107, 36, Look::ButtonUp, "OK"};
    t[1259] = {107, 36, Look::ButtonDown, "OK"};
    for (unsigned short id : {1512, 1513, 1514, 1516, 1517, 1518}) t[id] = {24, 24, Look::Icon, ""};
    // HUD panels (1024 x 768 sizes), the height arrows and the 16 wind
    // arrows (the direction the wind blows, 0 = away from the camera).
    t[11999] = {228, 39, Look::Panel, ""};
    t[12001] = {358, 113, Look::Panel, ""};
    t[12002] = {48, 36, Look::ButtonUp, "M"};
    t[12009] = {16, 16, Look::Icon, "^"};
    t[12010] = {16, 16, Look::Icon, "v"};
    t[12970] = {109, 32, Look::Panel, ""};
    t[12974] = {114, 36, Look::Panel, ""};
    // Club panel: the closed look (background and the four club pictures),
    // the open rack (background, three shelves) and one icon per club, each
    // followed by its highlighted picture.
    t[12000] = {95, 39, Look::Panel, ""};
    t[12012] = {30, 26, Look::Icon, "DR"};
    t[12013] = {30, 26, Look::Icon, "W"};
    t[12014] = {30, 26, Look::Icon, "I"};
    t[12015] = {30, 26, Look::Icon, "P"};
    t[12900] = {307, 139, Look::Panel, ""};
    t[12901] = {230, 18, Look::Bar, ""};
    t[12902] = {220, 16, Look::Bar, ""};
    t[12903] = {250, 14, Look::Bar, ""};
    static const char* const kClubs[21] = {"Dr", "2W", "3W", "4W", "5W", "7W", "Hy", "9W", "1i", "2i", "3i",
                                           "4i", "5i", "6i", "7i", "8i", "9i", "PW", "SW", "LW", "Pt"};
    // Icons are narrower than their hit widths so that neighbours on a
    // shelf do not hide each other's labels.
    for (unsigned short i = 0; i < 21; ++i) {
        t[static_cast<unsigned short>(12904 + 2 * i)] = {34, 30, Look::Icon, kClubs[i]};
        t[static_cast<unsigned short>(12905 + 2 * i)] = {34, 30, Look::ButtonDown, kClubs[i]};
    }
    // Shot setup panel: track, knob, background, shot-type name (lit, plain).
    t[12020] = {107, 16, Look::Bar, ""};
    t[12021] = {16, 15, Look::ButtonUp, ""};
    t[12023] = {444, 40, Look::Panel, ""};
    t[12024] = {121, 24, Look::ButtonDown, ""};
    t[12025] = {121, 24, Look::Panel, ""};
    // Golfer selection: the two panel halves, add and remove arrows, the
    // create button, the panel buttons, list track and the kind icons.
    t[1553] = {512, 400, Look::Panel, ""};
    t[1554] = {84, 400, Look::Panel, ""};
    t[1571] = {54, 24, Look::ButtonUp, ">>"};
    t[1572] = {54, 24, Look::ButtonDown, ">>"};
    t[1573] = {54, 24, Look::ButtonUp, "<<"};
    t[1574] = {54, 24, Look::ButtonDown, "<<"};
    // Its push buttons (create, and the panel's four) carry dark-blue
    // labels, dark red when lit, as the trophy case's record book button
    // on the same faces: light faces.
    t[1558] = {61, 47, Look::ButtonUp, ""};
    t[1559] = {61, 47, Look::ButtonDown, ""};
    t[1562] = {141, 27, Look::ButtonUp, ""};
    t[1563] = {141, 27, Look::ButtonDown, ""};
    t[1575] = {12, 139, Look::Bar, ""};
    t[1581] = {16, 16, Look::Icon, "C"};
    t[1582] = {16, 16, Look::Icon, "H"};
    static const char* const kWind[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                          "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    for (unsigned short i = 0; i < 16; ++i) t[static_cast<unsigned short>(12975 + i)] = {40, 16, Look::Icon, kWind[i]};
    // Game setup screen: the panel behind the list and pages (left and
    // right parts), the tab strips, the page frame and the page picture.
    t[1481] = {512, 400, Look::Background, ""};
    t[1482] = {106, 400, Look::Background, ""};
    t[1485] = {340, 26, Look::Strip, ""};
    // The event editor's tab strips (first, second tab open).
    t[2652] = {220, 32, Look::Strip, ""};
    t[2653] = {220, 32, Look::Strip, ""};
    t[1486] = {340, 26, Look::Strip, ""};
    t[1487] = {340, 26, Look::Strip, ""};
    t[1488] = {340, 315, Look::Background, ""};
    t[1492] = {336, 105, Look::Background, ""};
    // The season list's frame, drawn at 1.19 from (373, 246): light under the
    // list's dark-blue and red lines and its scroll bar, to above the buttons.
    t[1491] = {256, 107, Look::Panel, ""};
    // The schedule editor's panel under its heading, list and buttons.
    t[2626] = {560, 370, Look::Panel, ""};
    // Drop-down lists (drop button down, up; frame of the open list) and
    // check boxes (down, up).
    t[1496] = {207, 27, Look::ButtonDarkLit, ""};
    t[1497] = {207, 27, Look::ButtonDark, ""};
    t[1260] = {207, 140, Look::Background, ""};
    // The boxes of a group (one of them chosen) mark the chosen one as the
    // check boxes do, on a dark page and on a light one alike.
    t[1030] = {17, 17, Look::ButtonDown, "x"};
    t[1031] = {17, 17, Look::ButtonUp, ""};
    // Forward and back screens: background tiles, title bands, drifting
    // strips and the standard forward (1046/1047) and back (1048/1049) buttons.
    t[1060] = {512, 512, Look::Background, ""};
    t[1061] = {256, 512, Look::Background, ""};
    t[1062] = {32, 512, Look::Background, ""};
    t[1063] = {512, 88, Look::Background, ""};
    t[1064] = {256, 88, Look::Background, ""};
    t[1065] = {32, 88, Look::Background, ""};
    t[1066] = {512, 140, Look::Background, ""};
    t[1067] = {256, 140, Look::Background, ""};
    t[1068] = {32, 140, Look::Background, ""};
    for (unsigned short i = 0; i < 5; ++i) {
        t[static_cast<unsigned short>(1050 + i)] = {256, 6, Look::Bar, ""};
        t[static_cast<unsigned short>(1055 + i)] = {256, 6, Look::Bar, ""};
    }
    // The strips of the golfer selection, the player editor, the season
    // schedule and event editors, the course settings and Play Now (five
    // forward, five back).
    for (unsigned short base : {1079, 1084, 1089, 1094, 1099, 1104, 1119, 1124, 1188, 1193})
        for (unsigned short i = 0; i < 5; ++i) t[static_cast<unsigned short>(base + i)] = {256, 6, Look::Bar, ""};
    t[1046] = {73, 36, Look::ButtonUp, "Next"};
    t[1047] = {73, 36, Look::ButtonDown, "Next"};
    t[1048] = {78, 36, Look::ButtonUp, "Back"};
    t[1049] = {78, 36, Look::ButtonDown, "Back"};
    // Multiplayer forms: sign-in, LAN finder, chat line, search and
    // buddies dialogs, create game and create room (strips, panels, fields,
    // buttons normal then lit, list tracks and drop-down lists).
    for (unsigned short i = 0; i < 5; ++i) {
        t[static_cast<unsigned short>(1149 + i)] = {256, 6, Look::Bar, ""};
        t[static_cast<unsigned short>(1154 + i)] = {256, 6, Look::Bar, ""};
    }
    // Sign-in: the header (its dark top half under the white title, the
    // light lower half under the black LAN and Direct IP labels) and the
    // light field backs under the dark-blue typed texts (the name's reaches
    // down under the black Join and Host labels).
    t[2716] = {340, 92, Look::Form, ""};
    t[2711] = {200, 62, Look::Panel, ""};
    t[2717] = {83, 36, Look::ButtonUp, "Next"};
    t[2718] = {83, 36, Look::ButtonDown, "Next"};
    t[2551] = {330, 36, Look::Panel, ""};
    t[2552] = {84, 28, Look::ButtonUp, ""};
    t[2553] = {84, 28, Look::ButtonDown, ""};
    t[2554] = {73, 36, Look::ButtonUp, "Join"};
    t[2555] = {73, 36, Look::ButtonDown, "Join"};
    t[11149] = {500, 32, Look::Panel, ""};
    t[2742] = {320, 120, Look::Panel, ""};
    t[2743] = {440, 290, Look::Panel, ""};
    t[2756] = {120, 28, Look::ButtonDark, ""};
    t[2757] = {120, 28, Look::ButtonDown, ""};
    t[2760] = {100, 26, Look::ButtonDark, ""};
    t[2761] = {100, 26, Look::ButtonDown, ""};
    t[2720] = {420, 260, Look::Panel, ""};
    t[2721] = {190, 22, Look::ButtonDown, ""};
    t[2722] = {190, 22, Look::ButtonUp, ""};
    t[2723] = {190, 110, Look::Background, ""};
    t[2730] = {400, 240, Look::Panel, ""};
    for (unsigned short id : {2556, 2755}) t[id] = {12, 12, Look::ButtonUp, ""};
    // Network waiting screens: the waiting panels.
    t[2772] = {400, 262, Look::Panel, ""};
    t[11132] = {94, 56, Look::Ring, ""};
    // Save dialogs: panel, list track, push buttons (up, pressed).
    t[2001] = {500, 300, Look::Background, ""};
    t[2004] = {12, 140, Look::Bar, ""};
    // The common push button (up, pressed) of forms and dialogs.
    t[2724] = {77, 23, Look::Panel, ""};  // its buttons have dark labels
    t[2725] = {77, 23, Look::ButtonDown, ""};
    // Record book: strips, header pictures, tab pictures, the forward
    // button (up, lit), list track, page buttons, replay separator and the
    // pictures beside the file pages.
    for (unsigned short i = 0; i < 5; ++i) {
        t[static_cast<unsigned short>(1109 + i)] = {256, 6, Look::Bar, ""};
        t[static_cast<unsigned short>(1114 + i)] = {256, 6, Look::Bar, ""};
    }
    // The header band behind the title: left part from x 40, right part from x 600.
    t[12149] = {560, 40, Look::Background, ""};
    t[12150] = {160, 40, Look::Background, ""};
    for (unsigned short id : {12152, 12153, 12154, 12155, 12156}) t[id] = {616, 34, Look::Strip, ""};
    t[12159] = {107, 36, Look::ButtonUp, "Done"};
    t[12160] = {107, 36, Look::ButtonDown, "Done"};
    t[12161] = {12, 230, Look::Bar, ""};
    // The saved games page's Delete and Resume: white labels, gold when lit.
    t[12164] = {110, 27, Look::ButtonDark, ""};
    t[12165] = {110, 27, Look::ButtonDarkLit, ""};
    t[12180] = {260, 2, Look::Bar, ""};
    t[12184] = {300, 290, Look::Background, ""};
    t[12185] = {316, 290, Look::Background, ""};
    // Statistics pages: list track, golfer and season drop buttons (down,
    // up) with their open-list frames, and the panels behind the pages.
    t[12162] = {12, 230, Look::Bar, ""};
    t[12166] = {18, 18, Look::ButtonDown, "v"};
    t[12167] = {18, 18, Look::ButtonDark, "v"};
    t[12168] = {250, 250, Look::Panel, ""};
    t[12171] = {18, 18, Look::ButtonDown, "v"};
    t[12172] = {18, 18, Look::ButtonDark, "v"};
    t[12173] = {200, 200, Look::Panel, ""};
    for (unsigned short id = 12174; id <= 12179; ++id) t[id] = {170, 254, Look::Background, ""};
    for (unsigned short id = 12181; id <= 12183; ++id) t[id] = {452, 254, Look::Background, ""};
    t[12186] = {300, 290, Look::Background, ""};
    t[12187] = {316, 290, Look::Background, ""};
    t[12188] = {308, 254, Look::Background, ""};
    t[12189] = {308, 254, Look::Background, ""};
    // Mini score: panel and the page arrows (lit, then normal).
    t[12035] = {295, 100, Look::Panel, ""};
    t[1790] = {10, 11, Look::ButtonDown, "<"};
    t[1791] = {10, 11, Look::ButtonUp, "<"};
    t[1792] = {10, 11, Look::ButtonDown, ">"};
    t[1793] = {10, 11, Look::ButtonUp, ">"};
    // Swing feedback: panel, the swing circle, the club-face markers (wood,
    // iron, other) and the two stroke arrows (pointing down, 91 long).
    t[12550] = {458, 204, Look::Panel, ""};
    t[12554] = {26, 48, Look::Ring, ""};
    t[12551] = {30, 8, Look::Bar, ""};
    t[12552] = {24, 14, Look::Bar, ""};
    t[12553] = {20, 6, Look::Bar, ""};
    t[12564] = {5, 91, Look::Bar, ""};
    t[12565] = {5, 91, Look::ButtonUp, ""};
    // Swing feedback help: backdrop, button (down, up) and list track.
    t[12580] = {662, 436, Look::Panel, ""};
    // Team shot choice: the panel and its two buttons (down, up).
    t[12191] = {470, 185, Look::Panel, ""};
    t[12192] = {121, 21, Look::ButtonDown, ""};
    t[12193] = {121, 21, Look::ButtonUp, ""};
    // Shot clock (800 x 600 sizes): the panel, the digits 0..9 of the long
    // style (12501..12510) and of the short style (12514..12523), the two
    // marker pictures and the two separators.
    t[12500] = {96, 66, Look::Panel, ""};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (unsigned short i = 0; i < 10; ++i) {
        t[static_cast<unsigned short>(12501 + i)] = {12, 18, Look::Icon, kDigits[i]};
        t[static_cast<unsigned short>(12514 + i)] = {12, 18, Look::ButtonDown, kDigits[i]};
    }
    t[12511] = {12, 12, Look::Dot, ""};
    t[12512] = {12, 12, Look::Ring, ""};
    t[12513] = {6, 18, Look::Icon, ":"};
    t[12524] = {6, 18, Look::ButtonDown, ":"};
    t[12581] = {75, 19, Look::ButtonDown, ""};
    t[12582] = {75, 19, Look::ButtonUp, ""};
    t[12583] = {12, 12, Look::ButtonUp, ""};
    // Main menu: the software background, the tiles of the moving
    // background, the banner, the strips, the panel behind the buttons, the
    // name band and the buttons (normal, then highlighted).
    t[1006] = {1024, 768, Look::Background, ""};
    for (unsigned short i = 0; i < 6; ++i) {
        const int w = i % 3 == 0 ? 512 : 256;
        t[static_cast<unsigned short>(1436 + i)] = {w, i < 3 ? 512 : 256, Look::Background, ""};
    }
    t[1022] = {84, 22, Look::Bar, ""};
    for (unsigned short i = 0; i < 7; ++i) t[static_cast<unsigned short>(1023 + i)] = {256, 38, Look::Background, ""};
    t[1007] = {412, 340, Look::Panel, ""};
    t[1008] = {800, 72, Look::Background, "Brakmoor Demo"};
    static const struct {
        unsigned short id;
        int width, height;
        const char* label;
    } kMenuButtons[] = {{1415, 207, 30, "Career"},       {1417, 151, 39, "Game Setup"},
                        {1432, 306, 39, "Online Play"},  {1421, 204, 39, "Record Book"},
                        {1423, 124, 39, "Options"},      {1434, 218, 39, "Sign In"},
                        {1425, 293, 39, "Promotions"},   {1429, 58, 25, "Quit"}};
    // The menu's entries (all but Quit) share one font, whatever their height.
    for (const auto& b : kMenuButtons) {
        const int px = b.id == 1429 ? 0 : 39 * 6 / 10;
        t[b.id] = {b.width, b.height, Look::ButtonUp, b.label, px};
        t[static_cast<unsigned short>(b.id + 1)] = {b.width, b.height, Look::ButtonDown, b.label, px};
    }
    // The overhead map: its info panel, the ball marker and the four player markers.
    t[12992] = {164, 72, Look::Panel, ""};
    t[12994] = {6, 6, Look::Dot, ""};
    for (unsigned short id = 12995; id <= 12998; ++id) t[id] = {5, 5, Look::Dot, ""};
    // The caddie book: the open book (notes, tips), button frames, page arrows,
    // the tip icon, the hole pictures and the notes map's stand-in.
    t[12350] = {760, 500, Look::Panel, ""};
    t[12351] = {760, 500, Look::Panel, ""};
    t[12321] = {102, 19, Look::ButtonDown, ""};
    t[12322] = {102, 19, Look::Panel, ""};  // light under the dark-blue labels
    t[12324] = {32, 32, Look::ButtonUp, ">"};
    t[12325] = {32, 32, Look::ButtonDown, ">"};
    t[12326] = {32, 32, Look::ButtonUp, "<"};
    t[12327] = {32, 32, Look::ButtonDown, "<"};
    t[12330] = {22, 16, Look::Icon, ">"};
    for (unsigned short id = 12331; id <= 12348; ++id)
        t[id] = {120, 140, Look::Panel, "Hole " + std::to_string(id - 12330)};
    t[1495] = {256, 256, Look::Panel, ""};
    // The camera view editor: panel, arrow pads (pressed ones, then the pad at
    // rest), speed track, list drop buttons and frame, button frames.
    t[12200] = {600, 230, Look::Headed, ""};  // black title, white labels
    const char* const turnPad[4] = {"<", "^", ">", "v"};
    for (int k = 0; k < 4; ++k) t[static_cast<unsigned short>(12203 + k)] = {100, 90, Look::ButtonDown, turnPad[k]};
    t[12207] = {100, 90, Look::ButtonUp, "< ^ v >"};
    t[12208] = {40, 90, Look::ButtonDown, "^"};
    t[12209] = {40, 90, Look::ButtonDown, "v"};
    t[12210] = {40, 90, Look::ButtonUp, "^ v"};
    const char* const movePad[4] = {"<", ">", "^", "v"};
    for (int k = 0; k < 4; ++k) t[static_cast<unsigned short>(12211 + k)] = {95, 100, Look::ButtonDown, movePad[k]};
    t[12215] = {95, 100, Look::ButtonUp, "< ^ v >"};
    t[12216] = {114, 19, Look::Bar, ""};
    t[12217] = {16, 16, Look::ButtonDown, "v"};
    t[12218] = {16, 16, Look::ButtonUp, "v"};
    t[12219] = {128, 24, Look::Panel, ""};
    t[12220] = {102, 19, Look::ButtonDown, ""};
    t[12221] = {102, 19, Look::ButtonUp, ""};
    t[12222] = {62, 19, Look::ButtonDown, ""};
    t[12223] = {62, 19, Look::ButtonUp, ""};
    // Title, legal notice, movie backdrop, exit splash and the credits' closing picture.
    t[1003] = {800, 600, Look::Background, "Brakmoor Demo"};
    t[1004] = {800, 600, Look::Panel, "Brakmoor Demo (c) Quorline. All rights reserved. Demonstration edition."};
    t[1005] = {800, 600, Look::Background, ""};
    t[2790] = {800, 600, Look::Background, "Thank you for playing the Brakmoor Demo"};
    t[2779] = {800, 600, Look::Background, "Brakmoor Demo"};
    // Promotional screens and credits: background tiles and drifting strips.
    t[1159] = {512, 512, Look::Background, ""};
    t[1160] = {256, 512, Look::Background, ""};
    t[1161] = {32, 512, Look::Background, ""};
    t[1162] = {512, 88, Look::Background, ""};
    t[1163] = {256, 88, Look::Background, ""};
    t[1164] = {32, 88, Look::Background, ""};
    // The light sheet under the credit lines and the credits' header.
    t[2780] = {800, 490, Look::Panel, ""};
    for (unsigned short i = 0; i < 5; ++i) {
        for (unsigned short base : {1139, 1144, 1165, 1170}) t[static_cast<unsigned short>(base + i)] = {256, 6, Look::Bar, ""};
    }
    // Promotional hub and advert buttons (lit, then normal).
    t[1267] = {220, 160, Look::ButtonDown, "More Games"};
    t[1266] = {220, 160, Look::ButtonUp, "More Games"};
    t[1269] = {220, 160, Look::ButtonDown, "Credits"};
    t[1268] = {220, 160, Look::ButtonUp, "Credits"};
    t[1282] = {220, 160, Look::ButtonDown, "Advert D"};
    t[1281] = {220, 160, Look::ButtonUp, "Advert D"};
    t[1288] = {220, 160, Look::ButtonDown, "Advert A"};
    t[1287] = {220, 160, Look::ButtonUp, "Advert A"};
    // First-time hint panel and its buttons (lit, then normal).
    // The buttons' labels are dark blue, red under the pointer: light faces.
    t[1764] = {330, 250, Look::Panel, ""};
    t[1768] = {98, 23, Look::ButtonDown, ""};
    t[1767] = {98, 23, Look::Panel, ""};
    t[1766] = {67, 23, Look::ButtonDown, ""};
    t[1765] = {67, 23, Look::Panel, ""};
    // Options screen: strips, the frame halves, the page headers, the
    // Defaults button, the standard OK and Cancel, drop lists, the slider
    // track and the in-game push buttons (down, up).
    for (unsigned short i = 0; i < 5; ++i) {
        t[static_cast<unsigned short>(1129 + i)] = {256, 6, Look::Bar, ""};
        t[static_cast<unsigned short>(1134 + i)] = {256, 6, Look::Bar, ""};
    }
    t[2099] = {512, 370, Look::Panel, ""};
    t[2100] = {88, 370, Look::Panel, ""};
    for (unsigned short id : {2101, 2102, 2103, 2104}) t[id] = {576, 30, Look::Strip, ""};
    // The Defaults button and the closed drop lists carry dark labels: light faces.
    t[2108] = {107, 22, Look::Panel, ""};
    t[2109] = {107, 22, Look::ButtonDown, ""};
    // The standard OK and Cancel start at y 567: 33 high, they end at the
    // screen's bottom.
    t[2111] = {43, 33, Look::ButtonUp, "OK"};
    t[2112] = {43, 33, Look::ButtonDown, "OK"};
    t[2113] = {108, 33, Look::ButtonUp, "Cancel"};
    t[2114] = {108, 33, Look::ButtonDown, "Cancel"};
    for (unsigned short base : {2120, 2140}) {
        t[base] = {150, 24, Look::Panel, ""};
        t[static_cast<unsigned short>(base + 1)] = {150, 24, Look::Panel, ""};  // pointed at, or open
        t[static_cast<unsigned short>(base + 2)] = {140, 90, Look::Panel, ""};
    }
    t[2130] = {140, 6, Look::Bar, ""};
    // Player editor: the panel (left and right parts, from (100, 151)) and
    // the page behind each tab (left and right parts, from (111, 190) and
    // (623, 190)); the pages are painted by PaintEditorPage.
    t[1623] = {512, 380, Look::Background, ""};
    t[1624] = {96, 380, Look::Background, ""};
    for (unsigned short i = 0; i < 4; ++i) {
        t[static_cast<unsigned short>(1628 + i)] = {512, 330, Look::Background, ""};
        t[static_cast<unsigned short>(1632 + i)] = {74, 330, Look::Background, ""};
    }
    // Player editor tabs: equipment lists (drop down, up, frame), the buy
    // and suggest buttons, the chip-club list, the purchase popup (picture,
    // offer list, close and buy) and the randomise button.
    // The drop lists' lines are dark blue (red when chosen): light faces,
    // pointed at or not, and light frames.
    t[1625] = {190, 25, Look::Panel, ""};
    t[1626] = {190, 25, Look::Panel, ""};
    t[1627] = {190, 60, Look::Panel, ""};
    // The buy, suggest and randomise buttons' labels are dark blue, orange
    // when lit: a light face, and a dark one while pressed.
    t[1636] = {124, 21, Look::Panel, ""};
    t[1637] = {124, 21, Look::Strip, ""};
    t[1620] = {85, 25, Look::Panel, ""};
    t[1621] = {85, 25, Look::Strip, ""};
    t[1617] = {73, 25, Look::Panel, ""};
    t[1618] = {73, 25, Look::Panel, ""};
    t[1622] = {73, 200, Look::Panel, ""};
    t[1794] = {340, 140, Look::Panel, ""};
    // The offer list as the equipment lists; the close and buy buttons as
    // the suggest button.
    t[1900] = {237, 24, Look::Panel, ""};
    t[1901] = {237, 24, Look::Panel, ""};
    t[1902] = {237, 196, Look::Panel, ""};
    t[1903] = {64, 21, Look::Panel, ""};
    t[1904] = {64, 21, Look::Strip, ""};
    t[1905] = {128, 21, Look::Panel, ""};
    t[1906] = {128, 21, Look::Strip, ""};
    t[1801] = {153, 23, Look::Panel, ""};
    t[1802] = {153, 23, Look::Strip, ""};
    // Play Now: the scenario panel (also the result card), the scenario
    // arrows and the result card's button.
    t[1641] = {520, 300, Look::Panel, ""};
    t[1642] = {24, 24, Look::ButtonUp, "<"};
    t[1643] = {24, 24, Look::ButtonDown, "<"};
    t[1644] = {24, 24, Look::ButtonUp, ">"};
    t[1645] = {24, 24, Look::ButtonDown, ">"};
    t[12070] = {107, 36, Look::ButtonUp, "Continue"};
    t[12071] = {107, 36, Look::ButtonDown, "Continue"};
    // Career screens: strips and title bands, golfer choice panel and
    // buttons, career menu tiles and buttons, calendar days, event icons
    // and marks, event and new-level popups.
    for (unsigned short i = 0; i < 5; ++i) {
        t[static_cast<unsigned short>(1175 + i)] = {256, 6, Look::Bar, ""};
        t[static_cast<unsigned short>(1180 + i)] = {256, 6, Look::Bar, ""};
    }
    t[1185] = {512, 140, Look::Background, ""};
    t[1186] = {256, 140, Look::Background, ""};
    t[1187] = {32, 140, Look::Background, ""};
    // The golfer choice's create and delete buttons carry white labels.
    t[1254] = {117, 23, Look::ButtonDark, ""};
    t[1255] = {117, 23, Look::ButtonDarkLit, ""};
    t[1256] = {12, 67, Look::Bar, ""};
    t[1257] = {388, 300, Look::Panel, ""};
    t[1443] = {512, 512, Look::Background, ""};
    t[1444] = {256, 512, Look::Background, ""};
    t[1445] = {32, 512, Look::Background, ""};
    t[1446] = {512, 88, Look::Background, ""};
    t[1447] = {256, 88, Look::Background, ""};
    t[1448] = {32, 88, Look::Background, ""};
    t[1009] = {800, 60, Look::Background, ""};
    t[1010] = {800, 40, Look::Background, ""};
    const struct {
        unsigned short id;
        int width;
        const char* label;
    } menu[] = {{1224, 275, "Calendar"}, {1226, 216, "Lessons"}, {1228, 204, "Edit Golfer"},
                {1230, 255, "Practice"}, {1232, 293, "Trophy Case"}};
    for (const auto& b : menu) {
        t[b.id] = {b.width, 39, Look::ButtonUp, b.label};
        t[static_cast<unsigned short>(b.id + 1)] = {b.width, 39, Look::ButtonDown, b.label};
    }
    t[1650] = {65, 65, Look::ButtonUp, ""};
    t[1651] = {65, 65, Look::ButtonDown, ""};
    t[1652] = {86, 40, Look::ButtonUp, ""};
    t[1653] = {86, 40, Look::ButtonDown, ""};
    // The calendar's heading band, drawn from (30, 129) and (542, 129): light
    // under the black title and purse and the dark-red month.
    t[1654] = {512, 40, Look::Panel, ""};
    t[1655] = {228, 40, Look::Panel, ""};
    t[1672] = {338, 316, Look::Panel, ""};
    t[1673] = {94, 23, Look::ButtonUp, ""};
    t[1674] = {94, 23, Look::ButtonDown, ""};
    t[1675] = {66, 23, Look::ButtonUp, ""};
    t[1676] = {66, 23, Look::ButtonDown, ""};
    const struct {
        unsigned short id;
        const char* label;
    } icons[] = {{1810, "W"},  {1811, "PC"}, {1812, "GS"}, {1813, "BB"}, {1814, "AS"}, {1815, "OK"},
                 {1816, "X"},  {1817, "SC"}, {1818, "MP"}, {1819, "F"},  {1820, "BBB"}, {1821, "N"},
                 {1822, "SO"}, {1823, "SK"}, {1824, "$"},  {1825, "SF"}, {1826, "SP"}};
    for (const auto& i : icons) t[i.id] = {30, 20, Look::Icon, i.label};
    // Trophy case: strips, the career panel, the shelf, the trophies
    // (normal, then lit), their pictures, the career-passed picture; the
    // challenge panel, its buttons (normal, lit) and the wager frame.
    for (unsigned short i = 0; i < 5; ++i) {
        t[static_cast<unsigned short>(1198 + i)] = {256, 6, Look::Bar, ""};
        t[static_cast<unsigned short>(1203 + i)] = {256, 6, Look::Bar, ""};
    }
    t[1685] = {276, 230, Look::Panel, ""};
    t[1769] = {380, 420, Look::Panel, ""};
    for (int k = 0; k < 19; ++k) {
        const std::string number = std::to_string(k + 1);
        t[static_cast<unsigned short>(1686 + 2 * k)] = {49, 48, Look::ButtonUp, number};
        t[static_cast<unsigned short>(1687 + 2 * k)] = {49, 48, Look::ButtonDown, number};
        t[static_cast<unsigned short>(1724 + k)] = {80, 80, Look::Panel, "#" + number};
    }
    t[1770] = {592, 420, Look::Panel, "Career Complete"};
    t[12573] = {73, 24, Look::Panel, ""};
    // Career lessons: the shop's panel, list buttons and Take Lesson; the
    // lesson panels, their buttons, page arrows and the swing picture.
    t[1677] = {430, 260, Look::Panel, ""};
    t[1678] = {181, 24, Look::ButtonDown, ""};
    t[1679] = {181, 24, Look::ButtonUp, ""};
    t[1680] = {175, 36, Look::ButtonUp, "Take Lesson"};
    t[1681] = {175, 36, Look::ButtonDown, "Take Lesson"};
    t[12570] = {428, 298, Look::Panel, ""};
    t[12571] = {67, 23, Look::ButtonUp, ""};
    t[12572] = {67, 23, Look::ButtonDown, ""};
    t[12574] = {97, 23, Look::ButtonUp, ""};
    t[12575] = {97, 23, Look::ButtonDown, ""};
    t[12576] = {180, 120, Look::Panel, "Click Swing"};
    t[1786] = {29, 29, Look::ButtonUp, "<"};
    t[1787] = {29, 29, Look::ButtonDown, "<"};
    t[1788] = {29, 29, Look::ButtonUp, ">"};
    t[1789] = {29, 29, Look::ButtonDown, ">"};
    return t;
}

struct Table {
    std::mutex lock;
    std::map<unsigned short, Entry> entries = BuiltIn();
};

Table& TheTable() {
    static Table t;
    return t;
}

uint32_t Shade(uint32_t c, int delta) {
    auto ch = [&](int shift) {
        int v = static_cast<int>((c >> shift) & 0xFF) + delta;
        return static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

void Bevel(platform::FrameBuffer& fb, const RECT& r, uint32_t light, uint32_t dark) {
    RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
    fb.Fill(&top, light);
    fb.Fill(&left, light);
    fb.Fill(&bottom, dark);
    fb.Fill(&right, dark);
}

// An arrow button's mark: a solid triangle, pointing up or down, that stays
// a triangle when the picture is drawn small.
void Arrow(platform::FrameBuffer& fb, bool up, uint32_t colour) {
    const int side = std::min(fb.Width(), fb.Height());
    const int half = std::max(2, side * 3 / 10);  // half the base
    const int rows = half;
    const int cx = fb.Width() / 2, top = (fb.Height() - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int w = up ? i : rows - 1 - i;  // half width of this row
        RECT row{cx - w - 1, top + i, cx + w + 1, top + i + 1};
        fb.Fill(&row, colour);
    }
}

void Label(platform::FrameBuffer& fb, const std::string& text, uint32_t colour, int px = 0) {
    if (text.empty()) return;
    if (text == "^" || text == "v") {
        Arrow(fb, text == "^", colour);
        return;
    }
    RECT r = fb.Bounds();
    InflateRect(&r, -2, -1);
    platform::FontSpec font;
    font.height = std::clamp(px > 0 ? std::min(px, fb.Height() - 2) : fb.Height() * 6 / 10, 8, 24);
    font.bold = true;
    // A label wider than the picture is set smaller.
    int w = 0, h = 0;
    while (font.height > 8 && platform::MeasureText(text.c_str(), static_cast<int>(text.size()), font, &w, &h) &&
           w > r.right - r.left)
        --font.height;
    fb.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font, colour);
}

// The player editor's pages. The tab labels (dark blue, red when on) sit on
// a light band at the top. The appearance page (1628, 1632), whose texts are
// black and dark blue, is light throughout, with white fields under the name
// and the handedness. The equipment, computer ability and attributes pages
// are dark under their white texts; the band ends short of the attributes
// page's white price line, and the computer ability page has white fields
// under its dark-blue values. Rectangles are on the screen: the left part
// (512 x 330) is drawn from x 111, the right part (74 x 330) from x 623,
// both from y 190; a picture asked for at another size is scaled to it.
void PaintEditorPage(platform::FrameBuffer& fb, unsigned short id) {
    const int page = id >= 1632 ? id - 4 : id;
    const int left = id >= 1632 ? 623 : 111;
    const double sx = fb.Width() / (id >= 1632 ? 74.0 : 512.0), sy = fb.Height() / 330.0;
    auto onPage = [&](int x0, int y0, int x1, int y1) {
        auto x = [&](int v) { return static_cast<LONG>(std::lround((v - left) * sx)); };
        auto y = [&](int v) { return static_cast<LONG>(std::lround((v - 190) * sy)); };
        return RECT{x(x0), y(y0), x(x1), y(y1)};
    };
    RECT all = fb.Bounds();
    const bool appearance = page == 1628;
    if (appearance) {
        fb.FillGradient(all, 0xFFEEF2E6, 0xFFCCD8C4);
    } else {
        // Both parts of a page in the tone of its left part.
        const int tone = page % 7 * 6 - 18;
        fb.FillGradient(all, Shade(0xFF2E6B3C, tone), Shade(0xFF0C2A16, tone));
    }
    const int bandEnd = appearance ? 697 : 460;
    RECT tabs = onPage(111, 190, bandEnd, 216);
    fb.FillGradient(tabs, 0xFFF4F6EE, 0xFFDCE4D4);
    RECT rule = onPage(111, 216, bandEnd, 217);
    fb.Fill(&rule, 0xFF24452D);
    auto field = [&](RECT r) {
        fb.Fill(&r, 0xFFFFFFFF);
        fb.FrameRect(r, 0xFF8FB39A);
    };
    if (appearance) {
        field(onPage(228, 231, 398, 255));
        field(onPage(519, 502, 683, 520));
    } else if (page == 1630) {
        for (int top : {287, 319, 351, 383}) {
            field(onPage(283, top, 339, top + 21));
            field(onPage(580, top, 635, top + 21));
        }
    }
}

// The save dialogs' panel (500 x 300): the name field's frame, from (124, 50)
// to (482, 74), dark under its white typed name, so that an empty field shows.
void PaintSaveField(platform::FrameBuffer& fb) {
    const double sx = fb.Width() / 500.0, sy = fb.Height() / 300.0;
    RECT field{static_cast<LONG>(std::lround(122 * sx)), static_cast<LONG>(std::lround(50 * sy)),
               static_cast<LONG>(std::lround(482 * sx)), static_cast<LONG>(std::lround(74 * sy))};
    fb.Fill(&field, 0xFF08160E);
    fb.FrameRect(field, 0xFF8FB39A);
}

// The create-game form's panel (420 x 260): the game name's field, from
// (165, 64) to (400, 88), light under its dark typed name.
void PaintGameNameField(platform::FrameBuffer& fb) {
    const double sx = fb.Width() / 420.0, sy = fb.Height() / 260.0;
    RECT field{static_cast<LONG>(std::lround(165 * sx)), static_cast<LONG>(std::lround(64 * sy)),
               static_cast<LONG>(std::lround(400 * sx)), static_cast<LONG>(std::lround(88 * sy))};
    fb.FillGradient(field, 0xFFFFFFFF, 0xFFE8EEE4);
    fb.FrameRect(field, 0xFF24452D);
}

void Paint(platform::FrameBuffer& fb, unsigned short id, const Entry& e) {
    if (id >= 1628 && id <= 1635) {
        PaintEditorPage(fb, id);
        return;
    }
    if (id == 2001) {
        Paint(fb, 0, e);
        PaintSaveField(fb);
        return;
    }
    if (id == 2720) {
        Paint(fb, 0, e);
        PaintGameNameField(fb);
        return;
    }
    if (id == 2711 && fb.Height() > 34) {
        // The sign-in name field (its top 26 rows) and, apart from it, the
        // light strip under the Join and Host labels.
        const int split = fb.Height() * 26 / 62;
        RECT field{0, 0, fb.Width(), split}, strip{0, split + 4, fb.Width(), fb.Height()};
        RECT gap{0, split, fb.Width(), split + 4};
        fb.Fill(nullptr, 0);
        fb.FillGradient(field, 0xFFFFFFFF, 0xFFE8EEE4);
        fb.FrameRect(field, 0xFF24452D);
        fb.FillGradient(strip, 0xFFEEF2E6, 0xFFC9D6C0);
        (void)gap;
        return;
    }
    RECT all = fb.Bounds();
    // A slight change of tone per id keeps neighbouring pictures apart.
    int tone = static_cast<int>(id % 7) * 6 - 18;
    switch (e.look) {
        case Look::Background: {
            fb.FillGradient(all, Shade(0xFF2E6B3C, tone), Shade(0xFF0C2A16, tone));
            // A faint line across full-screen backdrops only: on the smaller
            // pictures screens put their texts where it would run.
            if (fb.Width() >= 800 && fb.Height() >= 600) {
                RECT band{0, fb.Height() * 2 / 3, fb.Width(), fb.Height() * 2 / 3 + std::max(1, fb.Height() / 96)};
                fb.FillBlend(band, 0x40FFFFFF);
            }
            // Full-screen backdrops and the bottom band of the forward and
            // back screens (1063-1065, 512 to 600) have a light strip along
            // the bottom: the screens put their status line and the version
            // there in dark text.
            // The career menu's bottom tiles (1446-1448) are such a band too.
            const bool bottomBand = (id >= 1063 && id <= 1065) || (id >= 1446 && id <= 1448);
            if (bottomBand || (fb.Width() >= 800 && fb.Height() >= 600)) {
                RECT foot{0, bottomBand ? 60 : fb.Height() * 23 / 25, fb.Width(), fb.Height()};
                fb.FillGradient(foot, 0xFFE4ECDE, 0xFFC4D4BE);
            }
            Label(fb, e.label, 0xFFE8F0E8);
            break;
        }
        case Look::Panel: {
            // Light, so that the black texts screens put on panels read well.
            // The halves of Who's Playing's panel (1553 | 1554) and of the
            // options' frame (2099 | 2100) join into one: the same tone and
            // no frame where they meet (the game list's caption and the
            // options' boxes run across the joint).
            const bool left = id == 1553 || id == 2099, right = id == 1554 || id == 2100;
            const int t = left || right ? 0 : tone;
            fb.FillGradient(all, Shade(0xFFEEF2E6, t / 3), Shade(0xFFC9D6C0, t));
            RECT outer = all;
            if (left) outer.right += 2;
            if (right) outer.left -= 2;
            fb.FrameRect(outer, 0xFF24452D);
            if (fb.Width() > 4 && fb.Height() > 4) {
                RECT inner = outer;
                InflateRect(&inner, -1, -1);
                fb.FrameRect(inner, 0xFF8FB39A);
            }
            Label(fb, e.label, 0xFF000000);
            break;
        }
        case Look::ButtonUp:
            // Most buttons carry a dark-blue or black label at rest, dark
            // red when lit: a light face.
            fb.FillGradient(all, 0xFFF4F7FB, 0xFFCDD8E6);
            Bevel(fb, all, 0xFFFFFFFF, 0xFF4A6080);
            Label(fb, e.label, 0xFF0A2A66, e.labelPx);
            break;
        case Look::ButtonDark:
            // Dark enough at the top for white and gold labels.
            fb.FillGradient(all, 0xFF33609A, 0xFF1C3E6C);
            Bevel(fb, all, 0xFFB8D0F0, 0xFF10243C);
            Label(fb, e.label, 0xFFFFFFFF);
            break;
        case Look::ButtonDarkLit:
            // Brighter than the dark button, with a gold rim, yet dark enough
            // for its white and gold labels.
            fb.FillGradient(all, 0xFF2A58B0, 0xFF1A3C80);
            Bevel(fb, all, 0xFFFFD060, 0xFFFFD060);
            Label(fb, e.label, 0xFFFFFFFF);
            break;
        case Look::ButtonWhite:
            // Orange (210, 105, 0) reads at 3.6:1 on white, the most any face
            // that also carries a dark label gives it.
            fb.FillGradient(all, 0xFFFFFFFF, 0xFFF2F5F8);
            Bevel(fb, all, 0xFFFFFFFF, 0xFF4A6080);
            Label(fb, e.label, 0xFF0A2A66, e.labelPx);
            break;
        case Look::ButtonDeep:
            // Dark navy: orange reads at 4.5:1 or more.
            fb.FillGradient(all, 0xFF0E1A30, 0xFF060C18);
            Bevel(fb, all, 0xFF020408, 0xFF8090B0);
            Label(fb, e.label, 0xFFFFFFFF, e.labelPx);
            break;
        case Look::Headed: {
            // A light band under a black heading (the top sixth), dark below
            // under white labels.
            fb.FillGradient(all, 0xFF1E3A28, 0xFF0A1A10);
            RECT head{0, 0, fb.Width(), fb.Height() / 6};
            fb.FillGradient(head, 0xFFEEF2E6, 0xFFD4DECC);
            fb.FrameRect(all, 0xFF8FB39A);
            break;
        }
        case Look::ButtonDown:
            // Light amber: pressed and lit faces carry dark-blue, black and
            // dark-red labels too.
            fb.FillGradient(all, 0xFFFFE8B0, 0xFFF0C468);
            Bevel(fb, all, 0xFF603808, 0xFFFFE0A0);
            Label(fb, e.label, 0xFF000000, e.labelPx);
            break;
        case Look::Form: {
            // A dark heading band over the top half, a light panel below.
            fb.FillGradient(all, Shade(0xFFEEF2E6, tone / 3), Shade(0xFFC9D6C0, tone));
            RECT head{0, 0, fb.Width(), fb.Height() / 2};
            fb.FillGradient(head, Shade(0xFF2E6B3C, tone), Shade(0xFF0C2A16, tone));
            fb.FrameRect(all, 0xFF24452D);
            break;
        }
        case Look::Tabs: {
            // A light strip with its open tab (the first for 2750, the
            // second for 2751; 160 x 24 tabs 166 apart from (10, 42)) white
            // and framed. Both strips share one tone: only the open tab changes.
            fb.FillGradient(all, 0xFFEEF2E6, 0xFFC9D6C0);
            fb.FrameRect(all, 0xFF24452D);
            const int open = id == 2751 ? 1 : 0;
            RECT tab{10 + 166 * open, 42, 10 + 166 * open + 160, 66};
            fb.Fill(&tab, 0xFFFFFFFF);
            fb.FrameRect(tab, 0xFF24452D);
            break;
        }
        case Look::Strip:
            fb.FillGradient(all, 0xFF1A241E, 0xFF0A100C);
            fb.FrameRect(all, 0xFF24452D);
            break;
        case Look::Bar:
            fb.FillGradient(all, 0xFFFFD860, 0xFFD08A10);
            fb.FrameRect(all, 0xFF704000);
            break;
        case Look::Ring: {
            fb.Fill(nullptr, 0x00000000);
            const double rx = fb.Width() / 2.0, ry = fb.Height() / 2.0;
            for (int y = 0; y < fb.Height(); ++y)
                for (int x = 0; x < fb.Width(); ++x) {
                    const double u = (x + 0.5 - rx) / rx, v = (y + 0.5 - ry) / ry;
                    const double d = u * u + v * v;
                    if (d <= 1.0 && d >= 0.7) fb.SetPixel(x, y, 0xFF24452D);
                }
            break;
        }
        case Look::Dot: {
            // The ball white, the players' markers in four colours.
            static const uint32_t kDots[] = {0xFFFFFFFF, 0xFFE02020, 0xFF2060F0, 0xFFF0D020, 0xFFE040E0};
            const uint32_t fill = id >= 12994 && id <= 12998 ? kDots[id - 12994] : 0xFFFFFFFF;
            fb.Fill(nullptr, 0);
            const float r = std::min(fb.Width(), fb.Height()) / 2.0f;
            for (int y = 0; y < fb.Height(); ++y)
                for (int x = 0; x < fb.Width(); ++x) {
                    const float dx = x + 0.5f - fb.Width() / 2.0f, dy = y + 0.5f - fb.Height() / 2.0f;
                    const float d2 = dx * dx + dy * dy;
                    if (d2 <= r * r) fb.SetPixel(x, y, d2 <= (r - 1.0f) * (r - 1.0f) ? fill : 0xFF101010u);
                }
            break;
        }
        case Look::Icon:
            fb.Fill(nullptr, 0xFFE0E0E0);
            fb.FrameRect(all, 0xFF303030);
            Label(fb, e.label, 0xFF000000);
            break;
    }
}

}  // namespace

HINSTANCE GetBmpInstance() { return BitmapModule(); }

namespace imageres {

bool HoldsBitmaps(HINSTANCE module) { return !module || module == BitmapModule() || module == GetTxtInstance(); }

bool IsNamed(unsigned short id) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.entries.count(id) != 0;
}

bool FindBitmap(unsigned short id, BitmapLook* look) {
    if (id == 0) return false;
    Table& t = TheTable();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.entries.find(id);
    if (look) {
        if (it == t.entries.end()) {
            *look = BitmapLook{kDefaultSide, kDefaultSide, Look::Panel, nullptr};
        } else {
            *look = BitmapLook{it->second.width, it->second.height, it->second.look,
                               it->second.label.empty() ? nullptr : it->second.label.c_str()};
        }
    }
    return true;
}

void DefineBitmap(unsigned short id, const BitmapLook& look) {
    if (id == 0) return;
    Table& t = TheTable();
    std::lock_guard<std::mutex> hold(t.lock);
    t.entries[id] = Entry{std::clamp(look.width, 1, kMaxSide), std::clamp(look.height, 1, kMaxSide), look.look,
                          look.label ? look.label : ""};
}

bool LoadBitmap(HINSTANCE module, unsigned short id, platform::FrameBuffer* out, int width, int height) {
    if (!out || id == 0 || !HoldsBitmaps(module)) return false;
    Entry e{kDefaultSide, kDefaultSide, Look::Panel, ""};
    {
        Table& t = TheTable();
        std::lock_guard<std::mutex> hold(t.lock);
        auto it = t.entries.find(id);
        if (it != t.entries.end()) e = it->second;
    }
    if (width > 0 && height > 0) {
        e.width = std::min(width, kMaxSide);
        e.height = std::min(height, kMaxSide);
    }
    platform::FrameBuffer fb;
    if (!fb.Resize(e.width, e.height)) return false;
    Paint(fb, id, e);
    *out = std::move(fb);
    return true;
}

}  // namespace imageres
