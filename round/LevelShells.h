// The course-level shells of the game modes, chosen by the session when it
// loads a round.
// PLACEHOLDER: each is the placeholder course level for now; the modes'
// own loading, frame and end of round come with their own shells.
#pragma once

#include "round/GameLevelShell.h"

// A plain round.
class RecreationalLevelShell : public GameLevelShell {
public:
    explicit RecreationalLevelShell(SessionShell* session) : GameLevelShell(session) {}
};

// A practice round on the chosen hole.
class PracticeLevelShell : public GameLevelShell {
public:
    explicit PracticeLevelShell(SessionShell* session) : GameLevelShell(session) {}
};

// A shot lesson.
class ShotLessonLevelShell : public GameLevelShell {
public:
    explicit ShotLessonLevelShell(SessionShell* session) : GameLevelShell(session) {}
};

// A tournament round (also the base of the season and Play Now levels).
class TournamentLevelShell : public GameLevelShell {
public:
    explicit TournamentLevelShell(SessionShell* session) : GameLevelShell(session) {}
};

// A round of a season event.
class SeasonLevelShell : public TournamentLevelShell {
public:
    explicit SeasonLevelShell(SessionShell* session) : TournamentLevelShell(session) {}
};

// A Play Now scenario.
class PlayNowLevelShell : public TournamentLevelShell {
public:
    explicit PlayNowLevelShell(SessionShell* session) : TournamentLevelShell(session) {}
};
