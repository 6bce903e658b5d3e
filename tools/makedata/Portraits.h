// Portraits, the brand logo and the calendar's month pictures.
#pragma once

#include <string>

#include "engine/GolferBody.h"

// Sizes as the screens show them: a portrait fits the golfer panels and the
// name panel of a round, the logo stands where a course's picture goes, a
// month picture beside the calendar's days.
constexpr int kPortraitSide = 112;
constexpr int kLogoWidth = 251, kLogoHeight = 160;
constexpr int kMonthWidth = 184, kMonthHeight = 300;

constexpr const char* kGenericPortrait = "generic_quor_pic.dds";
constexpr const char* kGenericFemalePortrait = "generic_female_pic.dds";
extern const char* const kMonthPictureFiles[12];

// The picture file name (in the players folder) of a golfer's portrait.
std::string PortraitFileName(const std::string& golferName);
// Draws the golfer of the body record into the picture folder, Data/Players/<file>.
bool WriteGolferPortrait(const std::string& root, const tagGolferBody& record, const std::string& file);
// The generic portraits of the male and female builds (first: makes the folder).
bool WriteGenericPortraits(const std::string& root);
// The brand logo and the twelve month pictures (after the course is written).
bool WriteBrandAndMonthPictures(const std::string& root);
