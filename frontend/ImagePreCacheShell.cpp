// The image pre-cache.
#include "frontend/ImagePreCacheShell.h"

#include <initializer_list>
#include <utility>

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/Texture.h"

namespace {

// Single ids and inclusive ranges.
using Range = std::pair<int, int>;

// Both ends of a range are included, so {1260, 1261} adds two ids. Ids keep the order written
// here, which is also the order they are loaded in, and each must fit in 16 signed bits.
void Append(std::vector<int16_t>& list, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        for (int id = r.first; id <= r.second; ++id) list.push_back(static_cast<int16_t>(id));
}

}  // namespace

// Clears both lists before filling them, so starting again does not double them. The lists
// overlap: 1260 and 1261 are in both, and are requested and counted twice if both lists run
// through.
void ImagePreCacheShell::Start() {
    CGolfShell::Start();
    common.clear();
    semiCommon.clear();
    Append(common, {{1260, 1261}, {1030, 1037}, {1046, 1049}, {1060, 1068}, {1185, 1187}, {1022, 1029},
                    {1480, 1481}, {1485, 1487}, {1491, 1492}, {1519, 1520}, {1522, 1524}, {1551, 1551},
                    {1553, 1553}, {1558, 1559}, {1562, 1563}, {1601, 1601}, {1623, 1623}, {1628, 1631},
                    {12149, 12149}, {12152, 12154}, {12156, 12156}, {2099, 2099}, {2716, 2716},
                    {2551, 2551}, {1415, 1418}, {1420, 1426}, {1428, 1435}});
    Append(semiCommon,
           {{1042, 1043}, {1050, 1059}, {1066, 1207}, {1222, 1233}, {1254, 1261}, {1483, 1484}, {1493, 1499},
            {1501, 1502}, {1512, 1514}, {1516, 1518}, {1571, 1575}, {1617, 1618}, {1620, 1622}, {1625, 1627},
            {1636, 1637}, {1648, 1655}, {1660, 1681}, {1685, 1723}, {1764, 1769}, {1782, 1785}, {1801, 1802},
            {1900, 1906}, {2101, 2101}, {2103, 2104}, {2108, 2109}, {2111, 2111}, {2113, 2113}, {2120, 2122},
            {2130, 2130}, {2140, 2142}, {2552, 2554}, {2556, 2556}, {2711, 2711}, {2714, 2715}, {2717, 2717},
            {2720, 2725}, {2730, 2733}, {2742, 2742}, {2753, 2754}, {2758, 2766}, {12155, 12155},
            {12161, 12168}, {12171, 12179}});
    cursor = 0;
    commonDone = false;
    semiLogged = false;
    loaded = 0;
    startTime = GetAccurateTickCount();
}

// Counts requests, not successes: the count rises even when there is no texture cache.
void ImagePreCacheShell::LoadOne(int16_t id) {
    if (TextureCacheC* cache = GetTextureCache()) cache->GetTexture(id, nullptr, 0);
    ++loaded;
}

// Requests at most one image a call, to spread the loading over frames.
bool ImagePreCacheShell::Update() {
    bool load = true;
    if (!commonDone && cursor >= common.size()) {
        commonDone = true;
        cursor = 0;
        TypedDebugStrings::GetInstance()->Log(DEBUG_UNSPECIFIED, "Doing PreCache of common took: %d\n",
                                              static_cast<int>(GetAccurateTickCount() - startTime));
    } else if (commonDone && cursor >= semiCommon.size()) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_UNSPECIFIED, "Doing PreCache of semi-common took: %d\n",
                                              static_cast<int>(GetAccurateTickCount() - startTime));
        load = false;
    }
    if (load) {
        // Chosen after the switch above, so the call that finds the common list used up already
        // loads the first semi-common image.
        const std::vector<int16_t>& list = commonDone ? semiCommon : common;
        if (cursor < list.size()) LoadOne(list[cursor++]);
    }
    return CGolfShell::Update();
}

// Blocks until the rest of the common list is loaded. Semi-common images not yet reached are
// dropped. If the last common image was loaded but no Update has noticed, the loop does nothing
// and only the flag and cursor change.
int ImagePreCacheShell::End() {
    if (!commonDone) {
        // A separate start time, so the first message below measures only this catch-up while the
        // second covers the time since Start.
        const DWORD begin = GetAccurateTickCount();
        while (cursor < common.size()) LoadOne(common[cursor++]);
        commonDone = true;
        cursor = 0;
        TypedDebugStrings::GetInstance()->Log(DEBUG_UNSPECIFIED, "Finishing PreCache of common took: %d\n",
                                              static_cast<int>(GetAccurateTickCount() - begin));
    }
    TypedDebugStrings::GetInstance()->Log(DEBUG_UNSPECIFIED, "Quitting precache... took: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - startTime));
    return CGolfShell::End();
}
