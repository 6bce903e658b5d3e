// The cut of the overhead map to the shape of its hole: closed outlines
// traced around the hole line and the tees, drawn into an outline texture,
// then used row by row as a mask of the map's 1-bit alpha.
#pragma once

#include <vector>

class CachableTextureC;

class OverheadOutline {
public:
    struct Extent {
        int left = 10000;  // smallest and largest outline x in screen pixels
        int right = -10000;
    };

    // Bend of the curves by par: 4 gives 12, 5 gives 9, any other 15.
    static int BendForPar(unsigned par);
    // Indexes (increasing) of the hole-line points kept: the last always,
    // then from n - 2 down to 2 each point more than 25 pixels from the last
    // one kept. Empty for no points.
    static std::vector<int> ThinHoleLine(const std::vector<int>& xs, const std::vector<int>& ys);
    // One closed outline of 2n + 2 curves around the polyline of n points
    // (a: half-width along it, b: bend, c: half-width at the start), sampled
    // and drawn into the outline texture; the extent takes the samples times
    // scale. False (nothing drawn) for n outside 1..49 or short arrays.
    static bool DrawCorridor(CachableTextureC*& outline, const int* xs, const int* ys, int n, int a, int b, int c,
                             float scale, Extent* extent);
    // Opaque strictly between the first and the last outline pixel of each
    // row, the pixel left of the last one dark grey, all else transparent.
    // False, both textures unchanged, when either is missing or their sizes differ.
    static bool MaskMap(CachableTextureC* outline, CachableTextureC* overhead);
    // A transparent pixel with an opaque one within 3 rows above and within
    // 3 rows below in its column becomes opaque (in place, top to bottom).
    static bool FillMaskGaps(CachableTextureC* overhead);

    static constexpr int kSamples = 201;
    static constexpr int kMaxPoints = 49;  // 2n + 2 curves fit the path
};
