// The season, tournament and round the season screens work on, and the
// modes of the schedule and event editors: one record for the whole run,
// read and written through any SeasonSelectionMemory object.
#pragma once

class SeasonSelectionMemory {
public:
    static constexpr int SCHEDULE_NEW_SEASON = 2;
    static constexpr int SCHEDULE_EDIT_SEASON = 3;
    static constexpr int kNewSeason = SCHEDULE_NEW_SEASON;
    static constexpr int kExistingSeason = SCHEDULE_EDIT_SEASON;
    // Tournament edit modes.
    static constexpr int kEditCopy = 3;
    static constexpr int kNewTournament = 4;
    static constexpr int kMaxName = 35;

    SeasonSelectionMemory() = default;
    ~SeasonSelectionMemory() = default;

    int GetScheduleMode() const { return shared.scheduleMode; }
    void SetScheduleMode(int mode) { shared.scheduleMode = mode; }
    int GetTournamentMode() const { return shared.tournamentMode; }
    void SetTournamentMode(int mode) { shared.tournamentMode = mode; }
    void ClearModes() {
        shared.scheduleMode = 0;
        shared.tournamentMode = 0;
    }
    int GetSeason() const { return shared.season; }
    void SelectSeason(int season);
    int GetTournament() const { return shared.tournament; }
    void SetTournament(int t) { shared.tournament = t; }
    int GetOriginalTournament() const { return shared.originalTournament; }
    void SetOriginalTournament(int t) { shared.originalTournament = t; }
    int GetRound() const { return shared.round; }
    void SetRound(int r) { shared.round = r; }
    bool IsModified() const { return shared.modified; }
    void SetModified(bool m) { shared.modified = m; }
    bool HasName() const { return shared.hasName; }
    const char* GetName() const { return shared.name; }
    // Longer texts are cut at 35 characters.
    void SetName(const char* text);

    // Back to the state at program start (tests).
    static void ResetForTest();

private:
    struct State {
        int season = -1;
        int tournament = -1;
        int originalTournament = -1;
        int round = -1;
        int scheduleMode = 0;
        int tournamentMode = 0;
        bool modified = false;
        bool hasName = false;
        char name[kMaxName + 1] = {};
    };
    static State shared;
};
